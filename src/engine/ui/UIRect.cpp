/*
 * Turns anchors, pivot and layout sizes into screen pixels. Rect recurses up through parent
 * rectangles and stores nothing, so a moved parent or resized screen counts at the next call. The
 * pivot point and local coordinates are derived from that result.
 */
#include "engine/ui/UIRect.h"

#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UILayer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIRect)

void UIRect::Describe(Describer<UIRect>& d) {
    d.Field("anchorMin", &UIRect::anchorMin)
        .Field("anchorMax", &UIRect::anchorMax)
        .Field("pivot", &UIRect::pivot)
        .Field("anchoredPosition", &UIRect::anchoredPosition)
        .Field("sizeDelta", &UIRect::sizeDelta);
}

UILayer* UIRect::Layer() const {
    return Owner().GetComponentInParent<UILayer>();
}

ScreenRect UIRect::Rect() const {
    ScreenRect parent{{0, 0}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
    // Only the direct parent is asked: if it has no UIRect, the whole screen is used.
    if (SceneObject* up = Owner().Parent())
        if (auto* parentRect = up->GetComponent<UIRect>()) parent = parentRect->Rect();
    float scale = LayerScale();
    glm::vec2 size = parent.Size();
    glm::vec2 lo = parent.min + size * anchorMin;
    glm::vec2 hi = parent.min + size * anchorMax;
    // With default values under a 1280 by 720 parent at the origin and scale 1, both anchors fall
    // on (640, 360), the extent is 100 by 100 and min is (590, 310).
    glm::vec2 extent = (hi - lo) + sizeDelta * scale;
    glm::vec2 anchorPivot = lo + (hi - lo) * pivot;
    glm::vec2 min = anchorPivot + anchoredPosition * scale - extent * pivot;
    return {min, min + extent};
}

float UIRect::LayerScale() const {
    UILayer* layer = Layer();
    return layer ? layer->Scale() : 1.0f;
}

glm::vec2 UIRect::PivotPoint() const {
    ScreenRect r = Rect();
    return r.min + r.Size() * pivot;
}

glm::vec2 UIRect::ScreenToLocal(const glm::vec2& screenPoint) const {
    return (screenPoint - PivotPoint()) / LayerScale();
}

void UIRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

}  // namespace engine
