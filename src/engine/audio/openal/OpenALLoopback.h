#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/openal/OpenALSoundDevice.h"

namespace engine {

// An OpenAL output that mixes into memory, on demand, instead of into the speakers: what the sound
// device really makes can be rendered and measured.
class OpenALLoopback {
  public:
    explicit OpenALLoopback(int sampleRate = 44100) : sampleRate_(sampleRate) {}

    // For OpenALSoundDevice::Create, which takes the opened device over and closes it when it ends.
    OpenALSoundDevice::Opener Opener();
    // The next frames of the mix as 16-bit stereo, left and right interleaved. Only while the sound
    // device made on it lives; empty when it could not be opened.
    std::vector<std::int16_t> Render(int frames);
    int SampleRate() const { return sampleRate_; }

  private:
    int sampleRate_;
    void* device_ = nullptr;
};

}  // namespace engine
