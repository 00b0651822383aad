/*
 * Registers the component and lists its two fields by name for the type description.
 */
#include "engine/render/UIImageTexture.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIImageTexture)

void UIImageTexture::Describe(Describer<UIImageTexture>& d) {
    d.Field("texture", &UIImageTexture::texture).Field("tiling", &UIImageTexture::tiling);
}

}  // namespace engine
