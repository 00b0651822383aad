#pragma once
#include <cstdint>

namespace engine {

// A voice of the sound device, held by value. A voice that has been destroyed keeps its old handle
// but no longer matches the slot, whose generation has moved on; the default handle names no voice.
struct SoundVoice {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    explicit operator bool() const { return generation != 0; }
    bool operator==(const SoundVoice&) const = default;
};

}  // namespace engine
