#include "engine/render/Projection.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
constexpr float kLandscapeAspect = 16.0f / 9.0f;
constexpr float kWidestUprightFov = 100;  // degrees, vertical

float Aspect(glm::vec2 screen) {
    return screen.y > 0 ? std::max(screen.x, 1.0f) / screen.y : 1.0f;
}
}  // namespace

glm::mat4 ViewMatrix(const glm::vec3& position, const glm::quat& rotation) {
    return glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1), -position);
}

glm::mat4 ProjectionMatrix(const RenderCamera& camera, glm::vec2 screen) {
    float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    float aspect = Aspect(screen);
    // A screen narrower than the game's landscape (a phone held upright) opens its view upwards and
    // downwards towards the landscape's width rather than showing a slice of its middle, up to a
    // height past which the picture would bend like a fisheye lens.
    if (aspect < kLandscapeAspect)
        fov = std::max(fov, std::min(2 * std::atan(std::tan(fov / 2) * kLandscapeAspect / aspect),
                                     glm::radians(kWidestUprightFov)));
    float nearPlane = std::max(camera.nearPlane, 1e-4f);
    float farPlane = std::max(camera.farPlane, nearPlane * 1.001f);
    return glm::perspective(fov, aspect, nearPlane, farPlane);
}

glm::vec3 CameraPosition(const RenderCamera& camera) {
    return glm::vec3(glm::inverse(camera.view)[3]);
}

glm::vec3 CameraForward(const RenderCamera& camera) {
    return -glm::normalize(glm::vec3(glm::inverse(camera.view)[2]));
}

glm::vec3 WorldToScreen(const RenderCamera& camera, glm::vec2 screen, const glm::vec3& world) {
    glm::vec4 viewPoint = camera.view * glm::vec4(world, 1);
    glm::vec4 clip = ProjectionMatrix(camera, screen) * viewPoint;
    float depth = -viewPoint.z;
    if (clip.w == 0) return {0, 0, depth};
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y, depth};
}

glm::vec3 ScreenToWorld(const RenderCamera& camera, glm::vec2 screen, const glm::vec3& point) {
    glm::mat4 projection = ProjectionMatrix(camera, screen);
    glm::vec2 ndc{point.x / std::max(screen.x, 1.0f) * 2 - 1, 1 - point.y / std::max(screen.y, 1.0f) * 2};
    // At distance z in front, view-space x = ndc.x * z / P[0][0] and y = ndc.y * z / P[1][1].
    glm::vec4 viewPoint{ndc.x * point.z / projection[0][0], ndc.y * point.z / projection[1][1], -point.z, 1};
    return glm::vec3(glm::inverse(camera.view) * viewPoint);
}

Ray ScreenPointToRay(const RenderCamera& camera, glm::vec2 screen, glm::vec2 pixel) {
    float nearPlane = std::max(camera.nearPlane, 1e-4f);
    glm::vec3 start = ScreenToWorld(camera, screen, {pixel, nearPlane});
    glm::vec3 further = ScreenToWorld(camera, screen, {pixel, nearPlane + 1});
    return {start, glm::normalize(further - start)};
}

}  // namespace engine
