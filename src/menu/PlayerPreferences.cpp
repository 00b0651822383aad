/*
 * Reads stored settings and pushes them into the sound, caption and graphics systems. Each Apply
 * method rereads its keys or takes a level, so it can be repeated after any change, while
 * ApplyAtStart lets the full set through once per run. The look getters only read, falling back to
 * defaults when a key is absent.
 */
#include "menu/PlayerPreferences.h"

#include "engine/audio/SoundCaptions.h"
#include "engine/audio/SoundChannels.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/StoredSettings.h"
#include "engine/render/GraphicsQuality.h"

using engine::StoredSettings;

namespace {
// One row for each shadow level, with the level as its index, so reordering the rows would change
// what stored numbers mean.
struct ShadowLevel {
    engine::ShadowQuality quality;  // by cascades: none, two, four
    float distance;
};
constexpr ShadowLevel kShadowLevels[] = {
    {engine::ShadowQuality::Off, 0}, {engine::ShadowQuality::Low, 75}, {engine::ShadowQuality::High, 500}};
// Mip levels skipped 2, 1, 0: quarter, half and full resolution.
constexpr int kTextureDivisors[] = {4, 2, 1};
}  // namespace

void PlayerPreferences::ApplyAll() {
    ApplySound();
    ApplyCaptions();
    ApplyBrightness();
    // Until the player chooses, the picture stays at the engine's own default quality.
    if (StoredSettings::HasKey(kShadows)) ApplyShadows(StoredSettings::GetInt(kShadows, 0));
    if (StoredSettings::HasKey(kTextures)) ApplyTextures(StoredSettings::GetInt(kTextures, 0));
}

void PlayerPreferences::ApplyAtStart() {
    if (appliedAtStart_) return;
    // Static, so it outlasts any one menu scene.
    appliedAtStart_ = true;
    ApplyAll();
}

void PlayerPreferences::ApplySound() {
    // A mute sends 0 to the channel but leaves the stored volume alone, so unmuting brings back
    // the old level.
    float music = IsOn(kMuteMusic, false) ? 0 : StoredSettings::GetFloat(kMusicVolume, kDefaultVolume);
    float effects = IsOn(kMuteEffects, false) ? 0 : StoredSettings::GetFloat(kEffectsVolume, kDefaultVolume);
    engine::SoundChannels::SetMusic(music);
    engine::SoundChannels::SetEffects(effects);
    // An absent switch counts as 1, so sound is on by default; a stored value other than 1
    // silences the listener.
    engine::SoundListener::SetVolume(StoredSettings::GetInt(kSound, 1) == 1 ? 1.0f : 0.0f);
}

void PlayerPreferences::ApplyCaptions() {
    engine::SoundCaptions::SetEnabled(IsOn(kCaptions, false));
}

void PlayerPreferences::ApplyBrightness() {
    engine::GraphicsQuality::SetBrightness(StoredSettings::GetFloat(kBrightness, kDefaultBrightness));
}

bool PlayerPreferences::ApplyShadows(int level) {
    // The level indexes a table of three rows, so it is checked before use: 1 gives Low at
    // distance 75, while 3 changes nothing.
    if (level < 0 || level > 2) return false;
    engine::GraphicsQuality::SetShadows(kShadowLevels[level].quality, kShadowLevels[level].distance);
    return true;
}

bool PlayerPreferences::ApplyTextures(int level) {
    if (level < 0 || level > 2) return false;
    engine::GraphicsQuality::SetTextureDivisor(kTextureDivisors[level]);
    return true;
}

bool PlayerPreferences::IsOn(const char* key, bool whenAbsent) {
    // whenAbsent matters only for a missing key: a stored 2 reads as off even when whenAbsent is
    // true.
    return StoredSettings::HasKey(key) ? StoredSettings::GetInt(key, 0) == 1 : whenAbsent;
}

float PlayerPreferences::SensitivityX() {
    return StoredSettings::GetFloat(kSensitivityX, kDefaultAxisSensitivity);
}

float PlayerPreferences::SensitivityY() {
    return StoredSettings::GetFloat(kSensitivityY, kDefaultAxisSensitivity);
}

float PlayerPreferences::Smoothing() {
    return StoredSettings::GetFloat(kSmoothing, kDefaultSmoothing);
}

bool PlayerPreferences::InvertedLook() {
    return IsOn(kInverted, false);
}
