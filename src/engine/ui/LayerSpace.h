#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class UIRect;

// Where screen points fall on the UI layers. Every layer is drawn over the whole screen, so its plane
// is the screen itself: a world point on it is in screen pixels (origin bottom-left) with z = 0, and no
// camera is needed to convert. Each conversion fails (returns false and leaves its result alone) for a
// rectangle that is on no UI layer.
class LayerSpace {
  public:
    // The point under a screen point on the plane of the rectangle's layer.
    static bool ScreenToWorld(const UIRect& rect, glm::vec2 screenPoint, glm::vec3& worldPoint);
    // A screen point in the rectangle's own space (pivot at the origin, layout units).
    static bool ScreenToLocal(const UIRect& rect, glm::vec2 screenPoint, glm::vec2& localPoint);
    // A point of the rectangle's own space on its layer's plane.
    static bool LocalToWorld(const UIRect& rect, glm::vec2 localPoint, glm::vec3& worldPoint);
    // Moves the rectangle, through its anchored position, so that its pivot lies on the world point.
    static bool PlacePivotAt(UIRect& rect, const glm::vec3& worldPoint);
};

}  // namespace engine
