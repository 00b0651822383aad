#pragma once
#include <memory>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/TypeRegistry.h"

// A bottle that bursts a fixed time after it is switched on: a broken bottle takes its place and the
// whole one is switched off. Switched off before its time, it does not burst.
class Bottle : public engine::Component {
    ENGINE_COMPONENT(Bottle)
  public:
    std::shared_ptr<const engine::Template> brokenBottleTemplate;
    float tiempoExplota = 2;

    engine::Routine HaceExplotar();
    void Explode();

    void OnEnabled() override;
    static void Describe(engine::Describer<Bottle>& d);
};
