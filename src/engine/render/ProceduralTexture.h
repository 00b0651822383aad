#pragma once
#include "engine/render/Image.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// The pixels of a procedural texture, `size` pixels square; the same kind and size always give the
// same picture. TextureKind::None gives a single white pixel.
Image MakeProceduralTexture(TextureKind kind, int size);

// 256 pixels divided by the divisor (1, 2, 4, ...), never below 8.
int ProceduralTextureSize(int divisor);

}  // namespace engine
