#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class UILayer;

// A rectangle of screen: where on its parent rectangle (or the screen) it is anchored, its pivot, its
// position from the anchors and its size beyond them, in the layer's layout units.
struct ScreenRect {
    glm::vec2 min{0}, max{0};
    bool Contains(const glm::vec2& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Size() const { return max - min; }
};

class UIRect : public Component {
    ENGINE_COMPONENT(UIRect)
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    // In screen pixels (origin bottom-left).
    ScreenRect Rect() const;
    UILayer* Layer() const;
    // Pixels per layout unit of its layer (1 when it is on none).
    float LayerScale() const;
    // Where its pivot lies on the screen, in pixels.
    glm::vec2 PivotPoint() const;
    // A screen point in this rectangle's own space: pivot at the origin, layout units.
    glm::vec2 ScreenToLocal(const glm::vec2& screenPoint) const;
    void Stretch();  // anchors (0, 0) to (1, 1), no size beyond them

    static void Describe(Describer<UIRect>& d);
};

}  // namespace engine
