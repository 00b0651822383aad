#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/SoundEmitter.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
AudioSystem* current = nullptr;
}

AudioSystem::AudioSystem(World& world, std::unique_ptr<SoundDevice> device)
    : world_(world), device_(std::move(device)), previous_(current) {
    current = this;
    world_.AddSystem(this);
}

AudioSystem::~AudioSystem() {
    world_.RemoveSystem(this);
    current = previous_;
}

AudioSystem* AudioSystem::Current() {
    return current;
}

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
