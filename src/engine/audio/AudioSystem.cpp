/*
 * Drives the sound device once per frame: its clock moves before the frame's work, and the
 * listener and the registered emitters are passed on after it, so the device gets the places where
 * the objects ended up.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/SoundEmitter.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {}

AudioSystem::AudioSystem(World& world, std::unique_ptr<SoundDevice> device)
    : FrameSystem(world, FramePhase::Sound), world_(world), device_(std::move(device)) {}

AudioSystem::~AudioSystem() = default;

// A second Add of the same emitter changes nothing, so it is synced once per frame.
void AudioSystem::Add(SoundEmitter& emitter) {
    if (std::find(emitters_.begin(), emitters_.end(), &emitter) == emitters_.end())
        emitters_.push_back(&emitter);
}

void AudioSystem::Remove(SoundEmitter& emitter) {
    std::erase(emitters_, &emitter);
}

void AudioSystem::BeforeFrame() {
    device_->Update(Time::UnscaledDeltaTime());
}

void AudioSystem::AfterFrame() {
    if (listener_) {
        SceneObject& o = listener_->Owner();
        device_->SetListener(o.Position(), o.Forward(), o.Up());
    }
    for (SoundEmitter* e : emitters_) e->Sync();
}

}  // namespace engine
