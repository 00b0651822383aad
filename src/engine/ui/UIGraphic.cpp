#include "engine/ui/UIGraphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIImage)
ENGINE_REGISTER_COMPONENT(UIText)

void UIGraphic::Describe(Describer<UIGraphic>& d) {
    d.Field("color", &UIGraphic::color).Field("touchTarget", &UIGraphic::touchTarget);
}

void UIText::Describe(Describer<UIText>& d) {
    d.Inherit<UIGraphic>()
        .Field("text", &UIText::text)
        .Field("fontSize", &UIText::fontSize)
        .Field("alignment", &UIText::alignment);
}

float UIGraphic::EffectiveAlpha() const {
    float alpha = color.a;
    for (SceneObject* o = &Owner(); o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
    return alpha;
}

}  // namespace engine
