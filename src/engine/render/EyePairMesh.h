#pragma once
#include "engine/render/MeshBuilder.h"

namespace engine {

// Two eyes in one mesh, so that one material lights both: spheres 1 m across whose centres stand
// 1.6 m apart along X, about the origin. Scaled down on a face they read as a pair of eyes.
MeshData BuildEyePair();

}  // namespace engine
