#pragma once
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Finite.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// An axis-aligned box in world space; empty until a point is added.
struct Bounds {
    glm::vec3 min{1e30f}, max{-1e30f};

    void Add(const glm::vec3& point);
    bool Empty() const { return min.x > max.x; }
    // The box around this one carried by `model` (a local box to world).
    Bounds Transformed(const glm::mat4& model) const;
    float SquaredDistanceTo(const glm::vec3& point) const;  // 0 inside
};

// What a camera or a light's view can see: the six planes of a view-projection's volume.
class Frustum {
  public:
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one of the planes (a few boxes near the corners are
    // let through though unseen, which costs a draw and changes no pixel).
    bool MayContain(const Bounds& box) const;

  private:
    std::array<glm::vec4, 6> planes_;
};

// Whether a point or spot light can give any light to something in the box: inside the range, and
// for a spot inside its cone. Directional lights reach everything.
bool LightReaches(const RenderLight& light, const Bounds& box);

// How far from the camera the fog hides everything (to under a thousandth of the surface's colour);
// unlimited with no fog.
float FogEnd(const Fog& fog);

}  // namespace engine
