#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/RenderFrame.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles wound counter-clockwise seen from outside.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// The vertices of one of the built-in shapes, at the sizes RenderFrame.h gives.
MeshData BuildMesh(MeshShape shape);

// Whether each triangle's corners share one normal, as a box's faces do: such a mesh is lit with the
// normal of each face, not one blended across it, which is the same light for less work a pixel.
bool HasFaceNormals(const MeshData& mesh);
bool HasFaceNormals(MeshShape shape);

}  // namespace engine
