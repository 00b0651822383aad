/*
 * Converts between screen points, points on a layer's plane and a rectangle's own space, using the
 * pivot point and layer scale that UIRect supplies.
 */
#include "engine/ui/LayerSpace.h"

#include "engine/ui/UIRect.h"

namespace engine {

bool LayerSpace::ScreenToWorld(const UIRect& rect, glm::vec2 screenPoint, glm::vec3& worldPoint) {
    if (!rect.Layer()) return false;
    worldPoint = {screenPoint, 0};
    return true;
}

bool LayerSpace::ScreenToLocal(const UIRect& rect, glm::vec2 screenPoint, glm::vec2& localPoint) {
    if (!rect.Layer()) return false;
    localPoint = rect.ScreenToLocal(screenPoint);
    return true;
}

bool LayerSpace::LocalToWorld(const UIRect& rect, glm::vec2 localPoint, glm::vec3& worldPoint) {
    if (!rect.Layer()) return false;
    // With the pivot at (100, 50) and a scale of 2, local (10, 5) becomes (120, 60, 0).
    worldPoint = {rect.PivotPoint() + localPoint * rect.LayerScale(), 0};
    return true;
}

bool LayerSpace::PlacePivotAt(UIRect& rect, const glm::vec3& worldPoint) {
    if (!rect.Layer()) return false;
    // The pivot moves on the screen by the layer's scale for every unit of anchored position.
    rect.anchoredPosition += (glm::vec2(worldPoint) - rect.PivotPoint()) / rect.LayerScale();
    return true;
}

}  // namespace engine
