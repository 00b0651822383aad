#pragma once
#include <glm/vec3.hpp>
#include <memory>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundVoice.h"

namespace engine {

// The game's one sound output. A voice is one emitter's sound: a clip played from the start, looped
// or not, plus any number of one-shots fired over it. A voice is flat (heard the same everywhere) or
// positional (placed in the world, panned and quieter with distance from the listener).
// Calls naming a destroyed voice are logged and do nothing.
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;

    virtual SoundVoice CreateVoice() = 0;
    virtual void DestroyVoice(SoundVoice voice) = 0;

    // Changing the clip stops what the voice plays; an empty clip makes the voice silent.
    virtual void SetClip(SoundVoice voice, std::shared_ptr<const SoundClip> clip) = 0;
    virtual void Play(SoundVoice voice) = 0;
    // Plays the clip once on a temporary source with the voice's settings, its volume scaled by
    // volumeScale; it overlaps the voice's own clip and other one-shots and does not count as playing.
    virtual void PlayOneShot(SoundVoice voice, std::shared_ptr<const SoundClip> clip, float volumeScale) = 0;
    // Stops the voice's clip and its one-shots.
    virtual void Stop(SoundVoice voice) = 0;
    // Whether the voice's own clip is playing; a voice held by PauseAll still counts as playing.
    virtual bool IsPlaying(SoundVoice voice) const = 0;

    virtual void SetVolume(SoundVoice voice, float volume) = 0;
    // Playback speed: 2 plays an octave up in half the time. Negative pitches count as 0.
    virtual void SetPitch(SoundVoice voice, float pitch) = 0;
    virtual void SetLoop(SoundVoice voice, bool loop) = 0;
    virtual void SetPositional(SoundVoice voice, bool positional) = 0;
    virtual void SetPosition(SoundVoice voice, const glm::vec3& position) = 0;

    virtual void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) = 0;
    // The volume of everything the game plays, 0 to mute it.
    virtual void SetListenerVolume(float volume) = 0;
    virtual float ListenerVolume() const = 0;

    // Holds every sound where it is, for when the application loses focus, and lets it go on.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;

    // Once per frame with the frame's unscaled length in seconds: frees finished one-shots and
    // advances the clock of a device that plays silently.
    virtual void Update(float unscaledDeltaTime) = 0;
};

}  // namespace engine
