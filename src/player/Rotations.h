#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// The rotation arithmetic the player's turns share.
namespace rotations {

// Degrees between two rotations: 0 when they are as good as equal (absolute dot above 0.999999).
float Angle(const glm::quat& a, const glm::quat& b);

// From `from` toward `to` by at most maxDegrees, reaching `to` exactly when it is nearer than that.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Spherical interpolation by a fraction clamped to [0, 1].
glm::quat Slerp(const glm::quat& from, const glm::quat& to, float fraction);

// The rotation whose forward (+Z) points along the direction, with its up as near world up as it can
// be. A zero direction gives the identity.
glm::quat LookRotation(const glm::vec3& direction);

}  // namespace rotations
