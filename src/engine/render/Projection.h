#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/RenderFrame.h"

namespace engine {

// The camera's geometry without any drawing: usable with no window (headless runs, tests, picking).
// `screen` is the drawable size in pixels; screen points are pixels from the top-left corner.

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, -1};  // unit length
};

// World to camera for a camera placed at `position` and turned by `rotation` (looking down its -Z).
glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation);
glm::mat4 ProjectionMatrix(const RenderCamera& camera, glm::vec2 screen);
glm::vec3 CameraPosition(const RenderCamera& camera);
glm::vec3 CameraForward(const RenderCamera& camera);

// x, y: the pixel the point lands on; z: its distance in front of the camera along the view
// direction, negative behind it (x and y are then meaningless).
glm::vec3 WorldToScreen(const RenderCamera& camera, glm::vec2 screen, const glm::vec3& world);
// The inverse: the world point seen at pixel (x, y), z metres in front of the camera.
glm::vec3 ScreenToWorld(const RenderCamera& camera, glm::vec2 screen, const glm::vec3& point);
// From the camera's near plane through the pixel.
Ray ScreenPointToRay(const RenderCamera& camera, glm::vec2 screen, glm::vec2 pixel);

}  // namespace engine
