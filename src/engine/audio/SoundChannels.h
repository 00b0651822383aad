#pragma once
#include <string>
#include <string_view>

namespace engine {

// The player's two volumes, music and effects, over every emitter of the game: an emitter is heard at
// its own volume times the volume of its channel. Both start at 1.
class SoundChannels {
  public:
    static float Music() { return music_; }
    static float Effects() { return effects_; }
    // Held within 0..1.
    static void SetMusic(float volume);
    static void SetEffects(float volume);
    static void Reset();

  private:
    static inline float music_ = 1, effects_ = 1;
};

}  // namespace engine
