#include "hud/MessageLine.h"

#include "engine/core/Strings.h"
#include "engine/scene/SceneObject.h"

bool MessageLine::Show(const engine::Ref<engine::UIText>& text, std::string message) {
    if (!text) return false;
    text->text = engine::Strings::Text(message);  // the player's language; the log keeps the English
    text->Owner().SetActive(true);
    return true;
}

void MessageLine::Hide(const engine::Ref<engine::UIText>& text) {
    if (text) text->Owner().SetActive(false);
}
