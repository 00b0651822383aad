#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The words for the game's sound cues, for players who cannot hear them: each emitter that has a
// caption announces it here when it plays, and whatever shows captions listens. Announcements are
// dropped while captions are off, which they are until the player's setting switches them on.
class SoundCaptions {
  public:
    using Listener = std::function<void(std::string_view caption)>;

    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool on) { enabled_ = on; }
    // One listener at a time; an empty one stops listening. Returns the one it replaces.
    static Listener SetListener(Listener listener);
    static void Announce(std::string_view caption);

  private:
    static inline bool enabled_ = false;
    static Listener& Current();
};

}  // namespace engine
