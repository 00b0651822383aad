#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// The shards of a burst bottle: thrown off with random speeds, gone after a minute.
class BrokenBottle : public engine::Component {
    ENGINE_COMPONENT(BrokenBottle)
  public:
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    float velMultiplier = 2;
    float timeBeforeDestroying = 60;

    void RandomVelocities();
    void OnStarted() override;
    static void Describe(engine::Describer<BrokenBottle>& d);
};
