/*
 * Opens an OpenAL Soft loopback device and pulls its mix into memory; the opener has to run, by
 * way of the sound device's creation, before Render can return samples.
 */
#include "engine/audio/openal/OpenALLoopback.h"

#include <AL/alc.h>
#include <AL/alext.h>

namespace engine {

OpenALSoundDevice::Opener OpenALLoopback::Opener() {
    return [this]() -> OpenALSoundDevice::Output {
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        device_ = open ? open(nullptr) : nullptr;
        return {device_,
                {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                 ALC_FREQUENCY, sampleRate_, ALC_HRTF_SOFT, ALC_FALSE}};
    };
}

std::vector<std::int16_t> OpenALLoopback::Render(int frames) {
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!device_ || !render || frames <= 0) return {};
    // Each frame holds a left and a right sample, so 100 frames need 200 values; render is told
    // frames, not samples.
    std::vector<std::int16_t> mix(static_cast<std::size_t>(frames) * 2);
    render(static_cast<ALCdevice*>(device_), mix.data(), frames);
    return mix;
}

}  // namespace engine
