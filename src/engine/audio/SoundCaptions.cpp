/*
 * Passes captions to the one listener while captions are on; the listener is a static inside
 * Current, built on first use.
 */
#include "engine/audio/SoundCaptions.h"

#include <utility>

namespace engine {

SoundCaptions::Listener& SoundCaptions::Current() {
    static Listener listener;
    return listener;
}

SoundCaptions::Listener SoundCaptions::SetListener(Listener listener) {
    return std::exchange(Current(), std::move(listener));
}

void SoundCaptions::Announce(std::string_view caption) {
    if (enabled_ && !caption.empty() && Current()) Current()(caption);
}

}  // namespace engine
