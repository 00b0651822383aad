/*
 * Registers the enabled listener with the sound system and keeps the global volume. The volume
 * lives in the device when there is one; otherwise a variable here holds it, and the two are not
 * copied into each other.
 */
#include "engine/audio/SoundListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SoundListener)

namespace {
float volumeWithoutDevice = 1.0f;  // kept when no sound system runs, so the value still reads back
}

void SoundListener::Describe(Describer<SoundListener>& d) {
    d.Property("volume", &SoundListener::Volume, &SoundListener::SetVolume);
}

void SoundListener::SetVolume(float volume) {
    if (AudioSystem* audio = AudioSystem::Current())
        audio->Device().SetListenerVolume(volume);
    else
        volumeWithoutDevice = volume;
}

float SoundListener::Volume() {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->Device().ListenerVolume() : volumeWithoutDevice;
}

void SoundListener::OnEnabled() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->SetListener(this);
}

void SoundListener::OnDisabled() {
    // If another listener was enabled since, it stays in place when this one goes off.
    if (AudioSystem* audio = AudioSystem::Current(); audio && audio->Listener() == this)
        audio->SetListener(nullptr);
}

}  // namespace engine
