#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class UIRect;

// A layer of user interface drawn over the camera image, in screen-space overlay. Layers with a
// higher sorting order are drawn over, and take touches before, those with a lower one. Sizes inside
// scale with the screen from a reference resolution, matching its height, or its width on a screen
// narrower than the reference, so nothing is ever cut off at the sides.
class UILayer : public Component {
    ENGINE_COMPONENT(UILayer)
  public:
    int sortingOrder = 0;
    glm::vec2 referenceResolution{1280, 720};
    bool scaleWithScreen = true;

    // Pixels per layout unit.
    float Scale() const;
    // The live layers, lowest sorting order first (stable for equal orders: the first enabled first).
    static const std::vector<UILayer*>& Sorted();

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(Describer<UILayer>& d);

  private:
    static std::vector<UILayer*>& Live();
};

}  // namespace engine
