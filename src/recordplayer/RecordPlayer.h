#pragma once
#include <memory>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// The record player that takes the CDs: once active, its tone arm "arm" swings onto the record in one
// second while the disc "teller" speeds up, and the record plays once.
class RecordPlayer : public engine::Component {
    ENGINE_COMPONENT(RecordPlayer)
  public:
    enum Mode { kIdle = 0, kStarting = 1, kPlaying = 2, kStopping = 3 };
    static constexpr float kArmOnRecord = 30;       // degrees
    static constexpr float kArmSpeed = 30;          // degrees per second
    static constexpr float kDiscAcceleration = 80;  // degrees per second squared

    bool recordPlayerActive = false;
    std::shared_ptr<const engine::SoundClip> recordAudioClip;
    engine::Ref<engine::SoundEmitter> audioSource;
    engine::Ref<engine::SceneObject> disc, arm;
    int mode = kIdle;
    float armAngle = 0, discAngle = 0, discSpeed = 0;

    bool IsPlaying() const { return audioSource && audioSource->IsPlaying(); }

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    static void Describe(engine::Describer<RecordPlayer>& d);

  private:
    void Step(float dt);
    void Stop(float dt);
};
