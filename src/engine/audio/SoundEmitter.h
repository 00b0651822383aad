#pragma once
#include <memory>
#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundVoice.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// A source of sound on a scene object: plays its clip from the start, or one-shots over it. Flat
// sounds are heard the same everywhere; positional ones from where the object is. A played clip
// counts as playing for its length (divided by the pitch) in unscaled time, also in headless runs.
// Switching the emitter or its object off stops it. It is heard at its volume times the player's music
// or effects volume, and a caption, when it has one, is announced each time it plays.
class SoundEmitter : public Component {
    ENGINE_COMPONENT(SoundEmitter)
  public:
    std::shared_ptr<const SoundClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnEnable = false;
    bool positional = false;
    bool music = false;  // on the music volume; else on the effects volume
    // The words shown for it while captions are on ("[a door creaks]"); empty: its clip's own.
    std::string caption;

    void Play();
    void PlayOneShot(std::shared_ptr<const SoundClip> oneShot);
    void PlayOneShot(std::shared_ptr<const SoundClip> oneShot, float volumeScale);
    void Stop();
    bool IsPlaying() const;

    // Passes the fields to the device when the game changed them; once per frame.
    void Sync();

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    static void Describe(Describer<SoundEmitter>& d);

  private:
    bool EnsureVoice();
    SoundVoice voice_;
    std::shared_ptr<const SoundClip> voiceClip_;
    float voiceVolume_ = -1, voicePitch_ = -1;
    bool voiceLoop_ = false, voicePositional_ = false;
};

}  // namespace engine
