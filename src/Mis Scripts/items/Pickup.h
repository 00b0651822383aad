#pragma once
#include <memory>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class PlayerItemHandler;

// What the three pickups share: the player walks into the trigger volume, the pickup is counted once,
// vanishes, plays its sound and is destroyed when the sound has played to its end.
class Pickup : public engine::Component {
  public:
    std::shared_ptr<const engine::SoundClip> collectSound;
    engine::Ref<engine::SoundEmitter> audioSource;
    bool isCollected = false;

    void PlayCollectSound();

    void OnStarted() override;
    void OnVolumeEntered(const engine::Ref<engine::Collider>& other) override;
    static void Describe(engine::Describer<Pickup>& d);

  protected:
    virtual void Count(PlayerItemHandler& handler) = 0;
    // The pickup's line on the HUD, shown after it is counted.
    static void Announce(const char* message);
};
