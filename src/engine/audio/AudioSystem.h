#pragma once
#include <memory>
#include <vector>

#include "engine/audio/SoundDevice.h"
#include "engine/core/CurrentInstance.h"
#include "engine/scene/FrameSystem.h"

namespace engine {

class World;
class SoundEmitter;
class SoundListener;

// Sound in the frame: owns the sound device (silent in headless runs), moves its clock at the start of
// each frame, and after the frame's work places the listener on its object and the positional
// emitters on theirs, and passes on settings the game changed.
class AudioSystem : public FrameSystem {
  public:
    AudioSystem(World& world, std::unique_ptr<SoundDevice> device);
    ~AudioSystem() override;
    static AudioSystem* Current() { return CurrentInstance<AudioSystem>::Get(); }

    SoundDevice& Device() { return *device_; }
    void Add(SoundEmitter& emitter);
    void Remove(SoundEmitter& emitter);
    void SetListener(SoundListener* listener) { listener_ = listener; }
    SoundListener* Listener() const { return listener_; }

    void BeforeFrame() override;
    void AfterFrame() override;

  private:
    World& world_;
    std::unique_ptr<SoundDevice> device_;
    std::vector<SoundEmitter*> emitters_;
    SoundListener* listener_ = nullptr;
    CurrentInstance<AudioSystem> current_{this};  // the last member
};

}  // namespace engine
