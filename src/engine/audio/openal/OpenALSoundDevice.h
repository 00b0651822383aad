#pragma once
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/SoundDevice.h"
#include "engine/audio/VoiceSlots.h"

namespace engine {

// The sound device on OpenAL Soft. Each voice is an OpenAL source; a one-shot borrows a spare source
// until it ends. A clip's samples go up to OpenAL once, the first time it plays, and every voice shares
// them. Positional voices fade with distance: full volume within 1.5 m, then inversely with
// distance down to what they have at 30 m.
class OpenALSoundDevice : public SoundDevice {
  public:
    static constexpr float kReferenceDistance = 1.5f, kMaxDistance = 30;

    // What a device is opened on: an ALCdevice (kept opaque so that this header needs no OpenAL
    // headers) and the attributes its context needs; a null device when there is none.
    struct Output {
        void* device = nullptr;
        std::vector<int> contextAttributes;
    };
    using Opener = std::function<Output()>;
    static Output OpenSystemOutput();

    // With no output to be had, warns once and returns the silent device: the game goes on, unheard.
    static std::unique_ptr<SoundDevice> Create(const Opener& open = OpenSystemOutput);
    ~OpenALSoundDevice() override;
    OpenALSoundDevice(const OpenALSoundDevice&) = delete;
    OpenALSoundDevice& operator=(const OpenALSoundDevice&) = delete;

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
    void PauseAll() override;
    void ResumeAll() override;
    void Update(float unscaledDeltaTime) override;

  private:
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const SoundClip> clip;
        float volume = 1, pitch = 1;
        bool positional = false;
        glm::vec3 position{0};
    };
    struct OneShot {
        unsigned source;
        SoundVoice voice;
        std::shared_ptr<const SoundClip> clip;  // keeps its samples alive while it plays
        float volumeScale;
    };
    struct Buffer {
        std::weak_ptr<const SoundClip> clip;
        unsigned name;
    };

    OpenALSoundDevice(void* device, void* context);
    unsigned BufferFor(const std::shared_ptr<const SoundClip>& clip);
    unsigned TakeSource();
    void ReleaseSource(unsigned source);
    void StartSource(unsigned source);
    void Place(unsigned source, const Voice& voice) const;
    void StopOneShots(SoundVoice voice);
    template <class Visit>
    void ForEachOneShot(SoundVoice voice, Visit visit);

    void* device_;
    void* context_;
    VoiceSlots<Voice> voices_;
    std::vector<OneShot> oneShots_;
    std::vector<unsigned> spareSources_;
    std::unordered_map<const SoundClip*, Buffer> buffers_;
    std::vector<unsigned> pausedSources_;
    bool paused_ = false;
    float listenerVolume_ = 1;
};

}  // namespace engine
