/*
 * Copies the theme's colours onto the image and the text beside it each time OnSkinUI runs. The
 * flags hasImage and isText choose which of the two is coloured, and both may be set; without a
 * theme nothing is touched.
 */
#include "menu/ThemedUIElement.h"

#include "engine/ui/UIGraphic.h"

ENGINE_REGISTER_COMPONENT(ThemedUIElement)

void ThemedUIElement::Describe(engine::Describer<ThemedUIElement>& d) {
    d.Inherit<ThemedUI>()
        .Field("hasImage", &ThemedUIElement::hasImage)
        .Field("isText", &ThemedUIElement::isText)
        .Field("image", &ThemedUIElement::image)
        .Field("message", &ThemedUIElement::message);
}

void ThemedUIElement::OnSkinUI() {
    if (!themeController) return;
    // The components are looked up once and kept: this runs on every frame.
    if (hasImage) {
        if (!image) image = GetComponent<engine::UIImage>();
        if (image) image->color = themeController->currentColor;
    }
    // Left unset, message stands for the object this component sits on.
    if (!message) message = &Owner();
    if (isText) {
        if (!text_) text_ = GetComponent<engine::UIText>();
        // Text colours are kept as 0 to 255 and drawn as 0 to 1: 230 becomes about 0.9.
        if (text_) text_->color = themeController->textColor / 255.0f;
    }
}
