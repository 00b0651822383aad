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
    return static_cast<float>(Screen::Height()) / referenceResolution.y;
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
    // The order changes rarely (a fade moving its layer); a stable insertion sort on a sorted list is cheap.
    std::stable_sort(live.begin(), live.end(),
                     [](UILayer* a, UILayer* b) { return a->sortingOrder < b->sortingOrder; });
    return live;
}

}  // namespace engine
