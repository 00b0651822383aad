#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/Projection.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// The player's eye: draws the world as seen from its object, looking along the object's +Z with its
// +Y up. Its projections work with no window (the screen is then the headless one), so game code can
// ask what a camera sees in any run. Screen points are pixels from the bottom-left corner, y up, as
// everywhere in game code.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
  public:
    static constexpr const char* kMainTag = "MainCamera";

    float fieldOfView = 60;  // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 200;
    glm::vec4 clearColour{0, 0, 0, 1};  // what shows where nothing is drawn

    // The enabled camera on an object tagged "MainCamera", else the first enabled camera; null when
    // there is none.
    static Camera* Main();
    // The enabled cameras, in the order they were switched on.
    static const std::vector<Camera*>& All();

    // x, y: the screen pixel the point lands on; z: metres in front of the camera along its view,
    // negative behind it (x and y then mean nothing).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The same with x and y from 0 to 1 across the screen.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // The world point seen at the screen pixel (x, y), z metres in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    // From the near plane through the screen pixel, into the world.
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;

    // The camera as the renderer takes it. Its world is of the other handedness and its cameras look
    // down their -Z: the view reflects Z in camera space, so the frame is marked mirrored.
    RenderCamera ToRenderCamera() const;

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(Describer<Camera>& d);
};

}  // namespace engine
