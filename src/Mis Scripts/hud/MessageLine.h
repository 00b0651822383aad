#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UIGraphic.h"

// A line of text that shows one message at a time, its object active only while it shows one. The
// owner hides it again after its display time; an unset text shows nothing.
struct MessageLine {
    // False when there is no text to show it on.
    static bool Show(const engine::Ref<engine::UIText>& text, std::string message);
    static void Hide(const engine::Ref<engine::UIText>& text);
};
