#pragma once
#include <memory>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/physics/CharacterBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

class FP_Controller;

// The player's footsteps: one step sound for every stride the body walks on the ground, a clip picked
// at random each time and played over whatever the player's sound emitter plays. Running lengthens
// the stride less than it quickens the pace, so steps come quicker. Silent in the air, standing still
// and while switched off (the camera switches it off when the player dies).
class FP_Footsteps : public engine::Component {
    ENGINE_COMPONENT(FP_Footsteps)
  public:
    std::vector<std::shared_ptr<const engine::SoundClip>> footstepClips;
    float strideLength = 1.6f;     // ground covered between two steps while walking, units
    float runStrideLength = 2.2f;  // the same while running
    float volume = 1;              // of each step, relative to the emitter's volume

    void OnEnabled() override;
    void OnStarted() override;
    void OnPhysics() override;
    static void Describe(engine::Describer<FP_Footsteps>& d);

  private:
    void PlayStep();

    engine::Ref<engine::CharacterBody> body;
    engine::Ref<FP_Controller> playerController;
    engine::Ref<engine::SoundEmitter> audioSource;
    glm::vec3 lastPosition{0};
    float distanceWalked = 0;  // since the last step
};
