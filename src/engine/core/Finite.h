#pragma once
#include <cmath>
#include <glm/vec3.hpp>

namespace engine {

// No coordinate infinite or not a number: what bad data gives, refused before it reaches a body or a
// picture.
inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace engine
