#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

// Turns a recipe into samples: every note of every layer through its oscillator, filters, envelope and
// wobbles, mixed and then scaled so that the loudest sample sits at the recipe's peak.
class SoundSynth {
  public:
    static std::vector<std::int16_t> Render(const SoundRecipe& recipe);
};

}  // namespace engine
