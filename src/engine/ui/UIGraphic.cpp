/*
 * Keeps keyed texts in step with the language and works out how opaque a graphic ends up. A keyed
 * text joins a shared list while it is enabled, and one language listener walks that list calling
 * ShowKey.
 */
#include "engine/ui/UIGraphic.h"

#include <vector>

#include "engine/core/Strings.h"
#include "engine/core/Text.h"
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
    // A static initialiser runs once, so the first call adds the single listener, however many
    // texts follow.
    static const int listener = Strings::AddListener([] {
        for (UIText* t : texts) t->ShowKey();
    });
    (void)listener;
    return texts;
}
}  // namespace

void UIText::SetKey(std::string textKey, std::string textArgument) {
    key = std::move(textKey);
    argument = std::move(textArgument);
    ShowKey();
    // A disabled text is left for OnEnabled to list; listed_ keeps one already listed from
    // entering twice.
    if (!listed_ && IsActiveAndEnabled() && !key.empty()) {
        KeyedTexts().push_back(this);
        listed_ = true;
    }
}

void UIText::ShowKey() {
    if (!key.empty()) text = FormatText(Strings::Text(key), {argument});
}

void UIText::OnEnabled() {
    if (key.empty()) return;
    ShowKey();
    KeyedTexts().push_back(this);
    listed_ = true;
}

void UIText::OnDisabled() {
    if (listed_) std::erase(KeyedTexts(), this);
    listed_ = false;
}

void UIText::Describe(Describer<UIText>& d) {
    d.Inherit<UIGraphic>()
        .Field("text", &UIText::text)
        .Field("key", &UIText::key)
        .Field("argument", &UIText::argument)
        .Field("fontSize", &UIText::fontSize)
        .Field("alignment", &UIText::alignment);
}

float UIGraphic::EffectiveAlpha() const {
    float alpha = color.a;
    // The walk starts at the graphic's own object: colour alpha 0.8 under two enabled groups of
    // 0.5 gives 0.2.
    for (SceneObject* o = &Owner(); o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->Enabled()) alpha *= group->alpha;
    return alpha;
}

}  // namespace engine
