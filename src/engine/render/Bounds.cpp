/*
 * Decides what can be skipped when drawing, using tests that may keep something unseen. Boxes grow
 * point by point and are carried into world space, where they are tested against a view's planes
 * or a light's reach. FogEnd separately turns fog settings into a viewing distance.
 */
#include "engine/render/Bounds.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

namespace engine {

void Bounds::Add(const glm::vec3& point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
}

Bounds Bounds::Transformed(const glm::mat4& model) const {
    // An empty box has its minimum above its maximum; transforming it would yield a meaningless
    // box no longer sure to read as empty.
    if (Empty()) return *this;
    glm::vec3 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    glm::vec3 worldCentre = glm::vec3(model * glm::vec4(centre, 1));
    glm::vec3 worldHalf(0);
    // Absolute values add up each axis's greatest reach. A half size of (1, 1, 1) turned 45
    // degrees about z becomes about (1.41, 1.41, 1).
    for (int column = 0; column < 3; ++column) worldHalf += glm::abs(glm::vec3(model[column])) * half[column];
    return {worldCentre - worldHalf, worldCentre + worldHalf};
}

float Bounds::SquaredDistanceTo(const glm::vec3& point) const {
    // At most one of the two differences is positive per axis. With max.x = 2, a point at x = 5
    // lies 3 outside and contributes 9.
    glm::vec3 outside = glm::max(glm::max(min - point, point - max), glm::vec3(0));
    return glm::dot(outside, outside);
}

Frustum::Frustum(const glm::mat4& m) {
    // Each plane of the clip volume (-w <= x, y, z <= w) as a plane in world space.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            glm::vec4 plane;
            // Adds or subtracts a matrix row and the w row, so points inside give zero or more.
            // The planes are not normalised; only the sign of a result has meaning.
            for (int column = 0; column < 4; ++column)
                plane[column] = m[column][3] + (side ? -m[column][axis] : m[column][axis]);
            planes_[axis * 2 + side] = plane;
        }
    }
}

bool Frustum::MayContain(const Bounds& box) const {
    for (const glm::vec4& plane : planes_) {
        // The corner furthest along the plane's normal.
        glm::vec3 corner(plane.x >= 0 ? box.max.x : box.min.x, plane.y >= 0 ? box.max.y : box.min.y,
                         plane.z >= 0 ? box.max.z : box.min.z);
        // If even this corner is behind the plane, the whole box is.
        if (glm::dot(glm::vec3(plane), corner) + plane.w < 0) return false;
    }
    return true;
}

bool LightReaches(const RenderLight& light, const Bounds& box) {
    if (light.type == LightType::Directional) return true;
    float range = std::max(light.range, 1e-3f);
    if (box.SquaredDistanceTo(light.position) >= range * range) return false;
    // A spot with no direction has no cone to test and is treated as a point light.
    if (light.type != LightType::Spot || glm::length(light.direction) <= 0) return true;
    // The cone against the sphere around the box.
    glm::vec3 centre = (box.min + box.max) * 0.5f;
    float radius = glm::length(box.max - box.min) * 0.5f;
    glm::vec3 axis = glm::normalize(light.direction), toCentre = centre - light.position;
    float along = glm::dot(toCentre, axis);
    float across = glm::length(toCentre - along * axis);
    float halfAngle = glm::radians(std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
    // The left side is how far the centre lies outside the cone's surface, negative within. At a
    // half angle of 30 degrees, 8 across and 10 along gives about 1.93, so a radius of 2 is
    // reached.
    return across * std::cos(halfAngle) - along * std::sin(halfAngle) <= radius;
}

float FogEnd(const Fog& fog) {
    // exp(-x) falls under a thousandth at x = 6.9.
    constexpr float kHidden = 6.91f;
    switch (fog.mode) {
        case FogMode::Linear:
            return std::max(fog.end, fog.start);
        case FogMode::Exponential:
            return fog.density > 0 ? kHidden / fog.density : std::numeric_limits<float>::infinity();
        case FogMode::ExponentialSquared:
            // The exponent is squared in this mode, hence the root: density 0.05 ends at about
            // 52.6, against 138.2 for plain exponential fog.
            return fog.density > 0 ? std::sqrt(kHidden) / fog.density
                                   : std::numeric_limits<float>::infinity();
        default:
            return std::numeric_limits<float>::infinity();
    }
}

}  // namespace engine
