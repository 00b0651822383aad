#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// An old lamp: steady most of the time, then for a moment it stutters between dim and bright, now and
// then going out altogether. Its pattern is its own (from the game clock and the lamp's place), so the
// shared random draws that lay out a level stay the same whatever the lamps do.
class FlickeringLight : public engine::Component {
    ENGINE_COMPONENT(FlickeringLight)
  public:
    engine::Ref<engine::Light> lamp;  // the light on the same object when not set
    float flickerDepth = 0.7f;        // how far a stutter may dim the lamp, 0..1
    float changesPerSecond = 14;      // how quickly a stutter changes the light
    float secondsBetween = 4;         // steady spells last about this long
    float stutterSeconds = 0.6f;

    // The share of its steady intensity the lamp gives at a time on the game clock, 0..1.
    float Brightness(double clock) const;

    void OnStarted() override;
    void OnFrame() override;
    static void Describe(engine::Describer<FlickeringLight>& d);

  private:
    float steadyIntensity_ = 1;
    unsigned seed_ = 0;
};
