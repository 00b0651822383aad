#pragma once
#include <memory>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// The level's distant noises: after a long first wait, one noise at a time from a random list, each
// from a random place (the emitter moves there first, so a positional emitter is heard from it), with a
// random pause after each.
class RandomBackgroundNoise : public engine::Component {
    ENGINE_COMPONENT(RandomBackgroundNoise)
  public:
    std::vector<std::shared_ptr<const engine::SoundClip>> backgroundNoises;
    float minDelay = 5;
    float maxDelay = 15;
    float initialDelayMin = 10;
    float initialDelayMax = 30;
    std::vector<engine::Ref<engine::SceneObject>> soundOrigins;

    void OnStarted() override;
    static void Describe(engine::Describer<RandomBackgroundNoise>& d);

  private:
    engine::Routine PlayRandomNoiseWithInitialDelay();

    engine::Ref<engine::SoundEmitter> audioSource;
};
