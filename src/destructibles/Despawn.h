#pragma once
#include <memory>
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// On a debris root: plays the break sound when the debris appears and removes a share of its pieces
// later, after a time or once the player is far enough away. The root itself always stays.
class Despawn : public engine::Component {
    ENGINE_COMPONENT(Despawn)
  public:
    static constexpr float kDistanceGrace = 5;    // seconds before the distance is first measured
    static constexpr float kDistancePoll = 0.5f;  // seconds between two measures

    int despawnPercentage = 0;
    float despawnTime = 0;
    float distanceFromPlayer = 0;
    engine::Ref<engine::SceneObject> player;
    std::shared_ptr<const engine::SoundClip> clip;
    float volume = 0, volumeVariation = 0, pitchVariation = 0;
    engine::Ref<engine::SoundEmitter> audioSource;
    float despawnTimeOverride = 10;

    void SetVariables(int despawnPercentage, float despawnTime, float distanceFromPlayer,
                      engine::Ref<engine::SceneObject> player, std::shared_ptr<const engine::SoundClip> clip,
                      float volume, float volumeVariation, float pitchVariation);
    void BeginRoutine(std::string mode);
    void DespawnDebris();

    void OnStarted() override;
    static void Describe(engine::Describer<Despawn>& d);

  private:
    engine::Routine TimedDespawn();
    engine::Routine DistanceDespawn();
};
