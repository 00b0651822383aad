#include "engine/ui/UIGraphic.h"

#include <vector>

#include "engine/core/Strings.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIImage)
ENGINE_REGISTER_COMPONENT(UIText)

void UIGraphic::Describe(Describer<UIGraphic>& d) {
    d.Field("color", &UIGraphic::color).Field("touchTarget", &UIGraphic::touchTarget);
}

namespace {
// The live texts that show a key, told when the language changes.
std::vector<UIText*>& KeyedTexts() {
    static std::vector<UIText*> texts;
    static const int listener = Strings::AddListener([] {
        for (UIText* t : texts) t->text = Strings::Text(t->key);
    });
    (void)listener;
    return texts;
}
}  // namespace

void UIText::OnEnabled() {
    if (key.empty()) return;
    text = Strings::Text(key);
    KeyedTexts().push_back(this);
}

void UIText::OnDisabled() {
    std::erase(KeyedTexts(), this);
}

void UIText::Describe(Describer<UIText>& d) {
    d.Inherit<UIGraphic>()
        .Field("text", &UIText::text)
        .Field("key", &UIText::key)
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
