/*
 * Turns its object by frame time, so 100 degrees per second over 0.02 seconds adds 2 degrees.
 */
#include "items/RotateItem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(RotateItem)

void RotateItem::OnFrame() {
    float degrees = rotationSpeed * engine::Time::DeltaTime();
    auto& o = Owner();
    // Multiplying on the right keeps the axis in the object's own frame.
    o.SetLocalRotation(o.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}
