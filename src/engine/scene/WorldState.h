#pragma once
#include <cstdint>
#include <string>

namespace engine {

class World;

// The state of the running game as one text and its hash, for proving that a seed and a script give
// the same game every time: every object (inactive ones too, in scene order, the objects kept across
// loads last) with its name, tag, layer, active flag and local transform, then every component with
// every described field, records' fields included. Numbers are rounded to kPrecision, so the last bits
// of float arithmetic, which differ between compilers and optimisation levels, do not show.
class WorldState {
  public:
    static constexpr double kPrecision = 1e-3;

    static std::string Text(const World& world);
    // FNV-1a of the text.
    static std::uint64_t Hash(const World& world);
    // Sixteen hexadecimal digits.
    static std::string HashText(const World& world);
};

}  // namespace engine
