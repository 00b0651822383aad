#pragma once
#include <glm/vec2.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// A procedural texture over the UI image on the same object, multiplied with the image's colour.
class UIImageTexture : public Component {
    ENGINE_COMPONENT(UIImageTexture)
  public:
    TextureKind texture = TextureKind::None;
    glm::vec2 tiling{1, 1};  // repeats across the rectangle

    static void Describe(Describer<UIImageTexture>& d);
};

}  // namespace engine
