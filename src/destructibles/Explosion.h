#pragma once
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// A radial burst, set off by whoever starts its routine: after the delay it breaks every box within
// its radius and pushes every rigid body there.
class Explosion : public engine::Component {
    ENGINE_COMPONENT(Explosion)
  public:
    float radius = 0, power = 0, delay = 0;

    engine::Routine Explode();
    static void Describe(engine::Describer<Explosion>& d);

  private:
    void Burst();
};
