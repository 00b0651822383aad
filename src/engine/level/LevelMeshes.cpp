#include "engine/level/LevelMeshes.h"

#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr std::size_t kBoxVertices = 24;
constexpr std::size_t kMostVertices = 65536;

// One face: its outward normal and its four corners counter-clockwise seen from outside.
void AddFace(MeshData& mesh, glm::vec3 normal, const glm::vec3 (&corners)[4]) {
    auto base = std::uint16_t(mesh.vertices.size());
    for (const glm::vec3& p : corners) {
        // World-space coordinates on the face's plane: a metre is one repeat of the texture.
        glm::vec2 uv = normal.x != 0   ? glm::vec2(p.z, p.y)
                       : normal.y != 0 ? glm::vec2(p.x, p.z)
                                       : glm::vec2(p.x, p.y);
        mesh.vertices.push_back({p, normal, uv});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) mesh.indices.push_back(std::uint16_t(base + i));
}

void AddDrawnBox(MeshData& mesh, const LevelBox& b) {
    glm::vec3 l = b.low, h = b.high;
    AddFace(mesh, {1, 0, 0}, {{h.x, l.y, h.z}, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}});
    AddFace(mesh, {-1, 0, 0}, {{l.x, l.y, l.z}, {l.x, l.y, h.z}, {l.x, h.y, h.z}, {l.x, h.y, l.z}});
    AddFace(mesh, {0, 1, 0}, {{l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z}});
    AddFace(mesh, {0, -1, 0}, {{l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}});
    AddFace(mesh, {0, 0, 1}, {{l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}});
    AddFace(mesh, {0, 0, -1}, {{h.x, l.y, l.z}, {l.x, l.y, l.z}, {l.x, h.y, l.z}, {h.x, h.y, l.z}});
}

void AddSolid(SurfaceMeshes& out, const std::vector<glm::vec3>& corners,
              std::initializer_list<int> triangles) {
    auto base = std::uint32_t(out.solidVertices.size());
    out.solidVertices.insert(out.solidVertices.end(), corners.begin(), corners.end());
    for (int i : triangles) out.solidIndices.push_back(base + std::uint32_t(i));
}

void AddSolidBox(SurfaceMeshes& out, const LevelBox& b) {
    glm::vec3 l = b.low, h = b.high;
    AddSolid(out,
             {{l.x, l.y, l.z},
              {h.x, l.y, l.z},
              {h.x, l.y, h.z},
              {l.x, l.y, h.z},
              {l.x, h.y, l.z},
              {h.x, h.y, l.z},
              {h.x, h.y, h.z},
              {l.x, h.y, h.z}},
             {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
              1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0});
}

// A wedge: the floor print at the bottom, the slope rising towards the climb, a back wall at the top.
void AddSolidRamp(SurfaceMeshes& out, const LevelRamp& ramp) {
    glm::vec3 l = ramp.box.low, h = ramp.box.high;
    // The print's corners in order, then the climb picks which two stand at the top.
    glm::vec3 print[4] = {{l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}};
    auto raised = [&](const glm::vec3& p) {
        bool high = (ramp.dColumn > 0 && p.x == h.x) || (ramp.dColumn < 0 && p.x == l.x) ||
                    (ramp.dRow > 0 && p.z == h.z) || (ramp.dRow < 0 && p.z == l.z);
        return glm::vec3(p.x, high ? h.y : l.y, p.z);
    };
    std::vector<glm::vec3> corners(print, print + 4);
    for (const glm::vec3& p : print) corners.push_back(raised(p));
    // Slope and every side; the sides that do not rise come out as flat slivers, harmless.
    AddSolid(out, corners, {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                            1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0});
}

}  // namespace

SurfaceMeshes SurfaceMeshes::Build(const SurfaceShapes& shapes) {
    SurfaceMeshes out;
    auto draw = [&](const LevelBox& box) {
        if (out.parts.empty() || out.parts.back().vertices.size() + kBoxVertices > kMostVertices)
            out.parts.emplace_back();
        AddDrawnBox(out.parts.back(), box);
    };
    for (const LevelBox& box : shapes.boxes) draw(box), AddSolidBox(out, box);
    for (const LevelBox& box : shapes.looks) draw(box);
    for (const LevelBox& box : shapes.blocks) AddSolidBox(out, box);
    for (const LevelRamp& ramp : shapes.ramps) AddSolidRamp(out, ramp);
    return out;
}

}  // namespace engine
