#pragma once
#include "engine/core/Ref.h"
#include "menu/ThemedUI.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

// An image or a text of the menu in the theme's colours: an image takes the theme's colour, a text
// its text colour.
class ThemedUIElement : public ThemedUI {
    ENGINE_COMPONENT(ThemedUIElement)
  public:
    bool hasImage = false;
    bool isText = false;
    engine::Ref<engine::UIImage> image;
    engine::Ref<engine::SceneObject> message;

    void OnSkinUI() override;
    static void Describe(engine::Describer<ThemedUIElement>& d);

  private:
    engine::Ref<engine::UIText> text_;
};
