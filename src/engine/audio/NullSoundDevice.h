#pragma once
#include "engine/audio/SoundDevice.h"
#include "engine/audio/VoiceSlots.h"

namespace engine {

// Plays nothing, but keeps time as if it did: a voice plays for its clip's length divided by its
// pitch, counted in the unscaled seconds that Update is given, forever when it loops. Headless runs,
// tests and a machine without sound use it. Settings that only change what is heard are checked for
// a live voice and otherwise dropped.
class NullSoundDevice : public SoundDevice {
  public:
    SoundVoice CreateVoice() override;
    void DestroyVoice(SoundVoice voice) override;
    void SetClip(SoundVoice voice, std::shared_ptr<const SoundClip> clip) override;
    void Play(SoundVoice voice) override;
    void PlayOneShot(SoundVoice voice, std::shared_ptr<const SoundClip> clip, float volumeScale) override;
    void Stop(SoundVoice voice) override;
    bool IsPlaying(SoundVoice voice) const override;
    void SetVolume(SoundVoice voice, float volume) override;
    void SetPitch(SoundVoice voice, float pitch) override;
    void SetLoop(SoundVoice voice, bool loop) override;
    void SetPositional(SoundVoice voice, bool positional) override;
    void SetPosition(SoundVoice voice, const glm::vec3& position) override;
    void SetListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) override;
    void SetListenerVolume(float volume) override;
    float ListenerVolume() const override { return listenerVolume_; }
    void PauseAll() override { paused_ = true; }
    void ResumeAll() override { paused_ = false; }
    void Update(float unscaledDeltaTime) override;

  private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        float pitch = 1;
        bool loop = false, playing = false;
        // The play position, in seconds of the clip, was fixedPosition at fixedClock; pitch and loop
        // changes fix it anew, so the clock alone tells where the voice is.
        double fixedPosition = 0, fixedClock = 0;
    };

    double Position(const Voice& voice) const;
    void FixPosition(Voice& voice);

    VoiceSlots<Voice> voices_;
    double clock_ = 0;
    bool paused_ = false;
    float listenerVolume_ = 1;
};

}  // namespace engine
