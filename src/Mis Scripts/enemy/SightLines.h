#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

// The lines of sight from the player's camera to what the enemies watch for, each cast once and
// shared: ten enemies watching the same targets from the same eye ask the physics once a target, not
// ten times. An answer lasts the frame and only while nothing a cast could meet has changed, so the
// sharing changes no answer.
class SightLines {
  public:
    // Whether a collider on the mask's layers lies between the eye and the place.
    static bool Blocked(const glm::vec3& eye, const glm::vec3& place, std::uint32_t obstacleMask);
};
