/*
 * Keeps the play state of voices against one clock that only Update moves. Play, SetPitch and
 * SetLoop record a position and the clock at that moment, and IsPlaying works out the present
 * position from the pair instead of counting per voice. A call that names a voice looks it up
 * first, and when none is found it changes nothing.
 */
#include "engine/audio/NullSoundDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoundVoice NullSoundDevice::CreateVoice() {
    return voices_.Add({});
}

void NullSoundDevice::DestroyVoice(SoundVoice voice) {
    if (voices_.Find(voice, "DestroyVoice")) voices_.Remove(voice);
}

// Giving the clip already set returns early, so a playing voice goes on; a different one stops it
// until the next Play.
void NullSoundDevice::SetClip(SoundVoice handle, std::shared_ptr<const SoundClip> clip) {
    Voice* voice = voices_.Find(handle, "SetClip");
    if (!voice || voice->clip == clip) return;
    voice->clip = std::move(clip);
    voice->playing = false;
}

void NullSoundDevice::Play(SoundVoice handle) {
    Voice* voice = voices_.Find(handle, "Play");
    if (!voice) return;
    voice->playing = voice->clip != nullptr;
    voice->fixedPosition = 0;
    voice->fixedClock = clock_;
}

void NullSoundDevice::PlayOneShot(SoundVoice handle, std::shared_ptr<const SoundClip>, float) {
    voices_.Find(handle, "PlayOneShot");  // a one-shot is not heard and counts for nothing
}

void NullSoundDevice::Stop(SoundVoice handle) {
    if (Voice* voice = voices_.Find(handle, "Stop")) voice->playing = false;
}

// Nothing clears playing when a clip runs out; its end is found here by comparing the position
// with the length. A clip of length 0 does not count as playing, looped or not.
bool NullSoundDevice::IsPlaying(SoundVoice handle) const {
    const Voice* voice = voices_.Find(handle, "IsPlaying");
    if (!voice || !voice->playing) return false;
    float length = voice->clip->Length();
    return length > 0 && (voice->loop || Position(*voice) < length);
}

void NullSoundDevice::SetVolume(SoundVoice handle, float) {
    voices_.Find(handle, "SetVolume");
}

void NullSoundDevice::SetPitch(SoundVoice handle, float pitch) {
    Voice* voice = voices_.Find(handle, "SetPitch");
    if (!voice) return;
    FixPosition(*voice);
    voice->pitch = std::max(pitch, 0.0f);
}

void NullSoundDevice::SetLoop(SoundVoice handle, bool loop) {
    Voice* voice = voices_.Find(handle, "SetLoop");
    if (!voice) return;
    FixPosition(*voice);
    voice->loop = loop;
}

void NullSoundDevice::SetPositional(SoundVoice handle, bool) {
    voices_.Find(handle, "SetPositional");
}

void NullSoundDevice::SetPosition(SoundVoice handle, const glm::vec3&) {
    voices_.Find(handle, "SetPosition");
}

void NullSoundDevice::SetListener(const glm::vec3&, const glm::vec3&, const glm::vec3&) {}

void NullSoundDevice::SetListenerVolume(float volume) {
    listenerVolume_ = std::max(volume, 0.0f);
}

void NullSoundDevice::Update(float unscaledDeltaTime) {
    if (!paused_ && unscaledDeltaTime > 0) clock_ += unscaledDeltaTime;
}

double NullSoundDevice::Position(const Voice& voice) const {
    return voice.fixedPosition + (clock_ - voice.fixedClock) * voice.pitch;
}

// Must run before pitch or loop changes, or the new value would apply to time already played. At
// pitch 2, 3 s after Play, the position is fixed at 6; in a looping 4 s clip fmod makes it 2.
void NullSoundDevice::FixPosition(Voice& voice) {
    double position = Position(voice);
    // A looping voice is somewhere inside its clip, however many rounds it has played.
    if (voice.loop && voice.clip && voice.clip->Length() > 0)
        position = std::fmod(position, voice.clip->Length());
    voice.fixedPosition = position;
    voice.fixedClock = clock_;
}

}  // namespace engine
