/*
 * Gathers solids into one indexed triangle list; a box becomes eight corners and twelve triangles
 * and goes in by the same way as a mesh.
 */
#include "engine/nav/NavMesh.h"

namespace engine {

void NavGeometry::AddTriangles(const std::vector<glm::vec3>& worldVertices,
                               const std::vector<std::uint32_t>& triangles) {
    // Read before the insert, because incoming indices count from their own first vertex: with 8
    // vertices stored, index 2 becomes 10.
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), worldVertices.begin(), worldVertices.end());
    for (std::uint32_t i : triangles) indices.push_back(base + i);
}

void NavGeometry::AddBox(const glm::vec3& centre, const glm::vec3& axisX, const glm::vec3& axisY,
                         const glm::vec3& axisZ) {
    std::vector<glm::vec3> corners;
    // Bits 0, 1 and 2 pick the positive side of x, y and z; the face table relies on this
    // numbering.
    for (int i = 0; i < 8; ++i)
        corners.push_back(centre + (i & 1 ? axisX : -axisX) + (i & 2 ? axisY : -axisY) +
                          (i & 4 ? axisZ : -axisZ));
    // Six faces, wound outwards (counter-clockwise seen from outside, y up).
    static const std::vector<std::uint32_t> faces = {
        0, 4, 6, 0, 6, 2,  // -x
        1, 3, 7, 1, 7, 5,  // +x
        0, 1, 5, 0, 5, 4,  // -y
        2, 6, 7, 2, 7, 3,  // +y
        0, 2, 3, 0, 3, 1,  // -z
        4, 5, 7, 4, 7, 6,  // +z
    };
    AddTriangles(corners, faces);
}

}  // namespace engine
