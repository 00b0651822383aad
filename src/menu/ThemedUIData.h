#pragma once
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

// The menu's colour theme, one record shared by every themed element: the colour of panels and
// buttons, and the colour of texts in 8-bit channels (0 to 255).
class ThemedUIData : public engine::Component {
    ENGINE_COMPONENT(ThemedUIData)
  public:
    glm::vec4 currentColor{0.12f, 0.1f, 0.08f, 0.92f};
    glm::vec4 textColor{230, 217, 191, 255};

    static void Describe(engine::Describer<ThemedUIData>& d);
};
