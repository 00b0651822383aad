#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Settings shared by everything below it on a UI layer: an alpha multiplier, whether its elements take
// touches at all (an overlay that does not block lets presses through to what is beneath), and
// whether its controls respond.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
  public:
    float alpha = 1;
    bool blocksTouches = true;
    bool interactable = true;
    static void Describe(Describer<CanvasGroup>& d);
};

}  // namespace engine
