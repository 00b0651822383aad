#pragma once
#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Something drawn on a UI layer in its rectangle: the base of images and texts. Only graphics that are
// touch targets can take a press.
class UIGraphic : public Component {
  public:
    glm::vec4 color{1, 1, 1, 1};
    bool touchTarget = true;

    // The alpha that reaches the screen: its colour's, times the alphas of the canvas groups above it.
    float EffectiveAlpha() const;
    static void Describe(Describer<UIGraphic>& d);
};

class UIImage : public UIGraphic {
    ENGINE_COMPONENT(UIImage)
  public:
    static void Describe(Describer<UIImage>& d) { d.Inherit<UIGraphic>(); }
};

// A line of text. With a `key`, the text is the player's language's text for that key, from the
// strings tables, and changes with the language; a "{0}" in it is `argument` (the points in
// "Points: {0}").
class UIText : public UIGraphic {
    ENGINE_COMPONENT(UIText)
  public:
    UIText() { touchTarget = false; }
    std::string text;
    std::string key;
    std::string argument;
    float fontSize = 32;
    std::string alignment = "Center";  // Left, Center or Right

    // Shows the text of a key from now on, in whatever language is chosen.
    void SetKey(std::string textKey, std::string textArgument = {});
    void ShowKey();

    void OnEnabled() override;
    void OnDisabled() override;
    static void Describe(Describer<UIText>& d);

  private:
    bool listed_ = false;  // among the texts told when the language changes
};

}  // namespace engine
