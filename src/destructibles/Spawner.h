#pragma once
#include <memory>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

// Drops a copy of its template at (0, 10, 0) once a second for as long as it exists.
class Spawner : public engine::Component {
    ENGINE_COMPONENT(Spawner)
  public:
    std::shared_ptr<const engine::Template> spawned;

    engine::Routine Spawn();
    void OnStarted() override;
    static void Describe(engine::Describer<Spawner>& d) {
        d.Field("spawned", &Spawner::spawned).Operation("Spawn", &Spawner::Spawn);
    }
};
