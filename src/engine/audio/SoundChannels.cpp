/*
 * Stores the player's two volumes after limiting them.
 */
#include "engine/audio/SoundChannels.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// 1.7 becomes 1 and -2 becomes 0; NaN or infinity gives full volume.
float Held(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

void SoundChannels::SetMusic(float volume) {
    music_ = Held(volume);
}

void SoundChannels::SetEffects(float volume) {
    effects_ = Held(volume);
}

void SoundChannels::Reset() {
    music_ = effects_ = 1;
}

}  // namespace engine
