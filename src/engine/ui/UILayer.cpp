#include "engine/ui/UILayer.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UILayer)

void UILayer::Describe(Describer<UILayer>& d) {
    d.Field("sortingOrder", &UILayer::sortingOrder)
        .Field("referenceResolution", &UILayer::referenceResolution)
        .Field("scaleWithScreen", &UILayer::scaleWithScreen);
}

float UILayer::Scale() const {
    if (!scaleWithScreen || referenceResolution.y <= 0) return 1.0f;
    // Matching the height, unless the screen is narrower than the reference (a phone held upright):
    // then the width, so the layout is never cut at the sides and the extra height goes to the anchors.
    float byHeight = static_cast<float>(Screen::Height()) / referenceResolution.y;
    if (referenceResolution.x <= 0) return byHeight;
    return std::min(byHeight, static_cast<float>(Screen::Width()) / referenceResolution.x);
}

std::vector<UILayer*>& UILayer::Live() {
    static std::vector<UILayer*> live;
    return live;
}

void UILayer::OnEnabled() {
    Live().push_back(this);
}
void UILayer::OnDisabled() {
    std::erase(Live(), this);
}

const std::vector<UILayer*>& UILayer::Sorted() {
    auto& live = Live();
    // Asked every frame, and the order changes rarely (a fade moving its layer): an insertion sort of an
    // almost sorted list, in place and stable, costs a pass and allocates nothing.
    for (std::size_t i = 1; i < live.size(); ++i)
        for (std::size_t j = i; j > 0 && live[j - 1]->sortingOrder > live[j]->sortingOrder; --j)
            std::swap(live[j - 1], live[j]);
    return live;
}

}  // namespace engine
