/*
 * Turns a scene object's place and rotation into the renderer's camera, and converts points
 * between game screen space and the world. Each projection builds a new RenderCamera and reads the
 * screen size at the call, so it follows the object and a resized window without any cached
 * matrix. Enabling and disabling keep the shared list that All and Main read.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/render/LiveComponents.h"
#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera)

namespace {
glm::vec2 ScreenSize() {
    return {float(Screen::Width()), float(Screen::Height())};
}

// Game screen points have y up from the bottom; the renderer's pixels have y down from the top.
glm::vec2 FlipY(glm::vec2 point) {
    // The flip undoes itself, so it serves both directions: on a screen 600 high, 150 becomes 450
    // and 450 becomes 150.
    return {point.x, float(Screen::Height()) - point.y};
}
}  // namespace

void Camera::Describe(Describer<Camera>& d) {
    d.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearPlane", &Camera::nearPlane)
        .Field("farPlane", &Camera::farPlane)
        .Field("clearColour", &Camera::clearColour);
}

void Camera::OnEnabled() {
    LiveComponents<Camera>::Add(*this);
}

void Camera::OnDisabled() {
    LiveComponents<Camera>::Remove(*this);
}

const std::vector<Camera*>& Camera::All() {
    return LiveComponents<Camera>::All();
}

Camera* Camera::Main() {
    const auto& cameras = All();
    // With several tagged cameras, the one nearest the front of the list wins.
    for (Camera* camera : cameras)
        if (camera->Owner().Tag() == kMainTag) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

RenderCamera Camera::ToRenderCamera() const {
    RenderCamera camera;
    const SceneObject& object = Owner();
    // Position and turn only: a scaled object does not stretch what its camera sees.
    camera.view =
        glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * ViewMatrix(object.Position(), object.Rotation());
    camera.mirrored = true;
    camera.fieldOfView = fieldOfView;
    camera.nearPlane = nearPlane;
    camera.farPlane = farPlane;
    return camera;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 pixel = WorldToScreen(ToRenderCamera(), ScreenSize(), world);
    return {FlipY(pixel), pixel.z};
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec3 point = WorldToScreenPoint(world);
    // Depth is not divided and stays in metres.
    return {glm::vec2(point) / ScreenSize(), point.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    return ScreenToWorld(ToRenderCamera(), ScreenSize(), {FlipY(screenPoint), screenPoint.z});
}

Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    // Without the engine prefix, the name would find this method instead of the free function.
    return engine::ScreenPointToRay(ToRenderCamera(), ScreenSize(), FlipY(screenPoint));
}

}  // namespace engine
