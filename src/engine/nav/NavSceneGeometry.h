#pragma once
#include <cstdint>
#include <functional>

#include "engine/nav/NavMesh.h"

namespace engine {

class SceneObject;
class World;

// The still solid colliders of the active objects, as triangles in world space: what a navigation mesh
// is made from. Bodies that move (rigid bodies, character bodies) and trigger volumes are left out.
// `markOf` may claim a collider's object (a rigid body's too) for a mark: it then leaves the solid
// geometry, and its bounds, widened by `margin` across and reaching down to the floor, mark the ground
// with the flag returned.
NavGeometry NavSceneGeometry(const World& world,
                             const std::function<std::uint16_t(const SceneObject&)>& markOf, float margin);

}  // namespace engine
