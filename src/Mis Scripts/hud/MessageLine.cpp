/*
 * Fills the text before switching its object on, and reports an unset text so callers start no
 * hide wait for it.
 */
#include "hud/MessageLine.h"

#include "engine/scene/SceneObject.h"

bool MessageLine::Show(const engine::Ref<engine::UIText>& text, std::string message) {
    if (!text) return false;
    text->text = std::move(message);
    text->Owner().SetActive(true);
    return true;
}

void MessageLine::Hide(const engine::Ref<engine::UIText>& text) {
    if (text) text->Owner().SetActive(false);
}
