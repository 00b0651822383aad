/*
 * Marks the emitter beside it as music, then reapplies the stored sound settings, which reach both
 * channels and the listener, not this emitter alone.
 */
#include "menu/CheckMusicVolume.h"

#include "engine/audio/SoundEmitter.h"
#include "menu/PlayerPreferences.h"

ENGINE_REGISTER_COMPONENT(CheckMusicVolume)

void CheckMusicVolume::Describe(engine::Describer<CheckMusicVolume>& d) {
    d.Operation("UpdateVolume", &CheckMusicVolume::UpdateVolume);
}

void CheckMusicVolume::OnStarted() {
    UpdateVolume();
}

void CheckMusicVolume::UpdateVolume() {
    // Without an emitter the settings are still reapplied.
    if (auto* emitter = GetComponent<engine::SoundEmitter>()) emitter->music = true;
    PlayerPreferences::ApplySound();
}
