#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/level/LevelShapes.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

// What one surface of one storey is drawn and collided as. The drawn boxes' texture coordinates run one
// repeat a metre in world space, so merged walls tile as evenly as separate ones; faces hidden against
// each other are kept, as the merge leaves few of them. Drawn meshes are cut into parts of at most
// 65536 vertices each.
struct SurfaceMeshes {
    std::vector<MeshData> parts;
    std::vector<glm::vec3> solidVertices;
    std::vector<std::uint32_t> solidIndices;  // three a triangle

    static SurfaceMeshes Build(const SurfaceShapes& shapes);
};

}  // namespace engine
