/*
 * Clears the music flag of the emitter beside it and reapplies the stored sound settings, at start
 * and on request.
 */
#include "menu/CheckSFXVolume.h"

#include "engine/audio/SoundChannels.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "menu/PlayerPreferences.h"

ENGINE_REGISTER_COMPONENT(CheckSFXVolume)

void CheckSFXVolume::Describe(engine::Describer<CheckSFXVolume>& d) {
    d.Operation("UpdateVolume", &CheckSFXVolume::UpdateVolume);
}

void CheckSFXVolume::OnStarted() {
    UpdateVolume();
    // Logged after UpdateVolume, so the stored volume and mute have already been handed to the
    // channel.
    engine::Log::Info("SFXVolume: " + engine::ToText(engine::SoundChannels::Effects()));
}

void CheckSFXVolume::UpdateVolume() {
    if (auto* emitter = GetComponent<engine::SoundEmitter>()) emitter->music = false;
    PlayerPreferences::ApplySound();
}
