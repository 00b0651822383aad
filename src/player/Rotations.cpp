/*
 * Measures, limits and builds rotations held as unit quaternions, with RotateTowards turning
 * Angle's degrees into a slerp fraction.
 */
#include "player/Rotations.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace rotations {

namespace {
constexpr float kSameRotationDot = 0.999999f;
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from taking
    // acos out of its domain.
    float dot = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return dot > kSameRotationDot ? 0.0f : glm::degrees(2 * std::acos(dot));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    // With maxDegrees at 0 or more, an angle of 0 returns here and is never divided by. For 90
    // degrees and a limit of 30 the fraction is 1/3.
    if (angle <= maxDegrees) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

glm::quat Slerp(const glm::quat& from, const glm::quat& to, float fraction) {
    return glm::slerp(from, to, std::clamp(fraction, 0.0f, 1.0f));
}

glm::quat LookRotation(const glm::vec3& direction) {
    float length = glm::length(direction);
    if (!(length > 1e-6f)) return glm::quat(1, 0, 0, 0);
    glm::vec3 forward = direction / length;
    // Straight up or down, world up names no side: the side is taken from world forward instead.
    glm::vec3 up = std::abs(forward.y) > 0.9999f ? glm::vec3(0, 0, -forward.y) : glm::vec3(0, 1, 0);
    glm::vec3 right = glm::normalize(glm::cross(up, forward));
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
}

}  // namespace rotations
