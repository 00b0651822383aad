/*
 * Links an emitter's public fields to a voice on the sound device. The voice is created at the
 * first play, and the voice members remember what the device was last told, so Sync sends only the
 * changes; the position goes out each time for a positional emitter. Without a running AudioSystem
 * no call reaches a device and IsPlaying is false.
 */
#include "engine/audio/SoundEmitter.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundCaptions.h"
#include "engine/audio/SoundChannels.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SoundEmitter)

void SoundEmitter::Describe(Describer<SoundEmitter>& d) {
    d.Field("clip", &SoundEmitter::clip)
        .Field("volume", &SoundEmitter::volume)
        .Field("pitch", &SoundEmitter::pitch)
        .Field("loop", &SoundEmitter::loop)
        .Field("playOnEnable", &SoundEmitter::playOnEnable)
        .Field("positional", &SoundEmitter::positional)
        .Field("music", &SoundEmitter::music)
        .Field("caption", &SoundEmitter::caption)
        .Operation("Play", &SoundEmitter::Play)
        .Operation("Stop", &SoundEmitter::Stop)
        .Operation("IsPlaying", &SoundEmitter::IsPlaying)
        .Operation("PlayOneShot", static_cast<void (SoundEmitter::*)(std::shared_ptr<const SoundClip>)>(
                                      &SoundEmitter::PlayOneShot))
        .Operation("PlayOneShot",
                   static_cast<void (SoundEmitter::*)(std::shared_ptr<const SoundClip>, float)>(
                       &SoundEmitter::PlayOneShot));
}

// Syncs before the caller plays, so the device already holds the current clip; sent afterwards, a
// changed clip would stop the sound just started.
bool SoundEmitter::EnsureVoice() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio) return false;
    if (!voice_) voice_ = audio->Device().CreateVoice();
    Sync();
    return static_cast<bool>(voice_);
}

void SoundEmitter::Sync() {
    AudioSystem* audio = AudioSystem::Current();
    if (!audio || !voice_) return;
    SoundDevice& device = audio->Device();
    if (voiceClip_ != clip) device.SetClip(voice_, voiceClip_ = clip);
    // At volume 0.5 with the music channel at 0.4 the device gets 0.2. Comparing the product means
    // a change to the player's volume is passed on too, though no field of the emitter changed.
    float heard = volume * (music ? SoundChannels::Music() : SoundChannels::Effects());
    if (voiceVolume_ != heard) device.SetVolume(voice_, voiceVolume_ = heard);
    if (voicePitch_ != pitch) device.SetPitch(voice_, voicePitch_ = pitch);
    if (voiceLoop_ != loop) device.SetLoop(voice_, voiceLoop_ = loop);
    if (voicePositional_ != positional) device.SetPositional(voice_, voicePositional_ = positional);
    if (positional) device.SetPosition(voice_, Owner().Position());
}

void SoundEmitter::Play() {
    if (!IsActiveAndEnabled() || !clip || !EnsureVoice()) return;
    AudioSystem::Current()->Device().Play(voice_);
    SoundCaptions::Announce(caption.empty() ? clip->Caption() : caption);
}

void SoundEmitter::PlayOneShot(std::shared_ptr<const SoundClip> oneShot) {
    PlayOneShot(std::move(oneShot), 1.0f);
}

void SoundEmitter::PlayOneShot(std::shared_ptr<const SoundClip> oneShot, float volumeScale) {
    if (!IsActiveAndEnabled() || !oneShot || !EnsureVoice()) return;
    // Announced before the clip is moved into the device call, since oneShot is empty after the
    // move.
    SoundCaptions::Announce(caption.empty() ? oneShot->Caption() : caption);
    AudioSystem::Current()->Device().PlayOneShot(voice_, std::move(oneShot), volumeScale);
}

void SoundEmitter::Stop() {
    if (AudioSystem* audio = AudioSystem::Current(); audio && voice_) audio->Device().Stop(voice_);
}

bool SoundEmitter::IsPlaying() const {
    AudioSystem* audio = AudioSystem::Current();
    return audio && voice_ && audio->Device().IsPlaying(voice_);
}

void SoundEmitter::OnEnabled() {
    if (AudioSystem* audio = AudioSystem::Current()) audio->Add(*this);
    if (playOnEnable) Play();
}

// The voice is kept while the emitter is off; OnDestroyed gives it back.
void SoundEmitter::OnDisabled() {
    Stop();
    if (AudioSystem* audio = AudioSystem::Current()) audio->Remove(*this);
}

void SoundEmitter::OnDestroyed() {
    // The handle is cleared even without a sound system, so later calls find no voice to use.
    if (AudioSystem* audio = AudioSystem::Current(); audio && voice_) audio->Device().DestroyVoice(voice_);
    voice_ = {};
}

}  // namespace engine
