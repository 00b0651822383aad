#include "engine/render/StillGeometry.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <map>
#include <tuple>

#include "engine/render/CustomMesh.h"

namespace engine {

namespace {
using Polygon = std::vector<MeshVertex>;

MeshVertex Between(const MeshVertex& a, const MeshVertex& b, float t) {
    return {a.position + (b.position - a.position) * t, glm::normalize(a.normal + (b.normal - a.normal) * t),
            a.uv + (b.uv - a.uv) * t};
}

// The parts of a convex polygon below and above `at` along one axis.
void Split(const Polygon& polygon, int axis, float at, Polygon& below, Polygon& above) {
    below.clear();
    above.clear();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const MeshVertex& a = polygon[i];
        const MeshVertex& b = polygon[(i + 1) % polygon.size()];
        float da = a.position[axis] - at, db = b.position[axis] - at;
        if (da <= 0) below.push_back(a);
        if (da >= 0) above.push_back(a);  // a corner on the cut belongs to both sides
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
            MeshVertex cut = Between(a, b, da / (da - db));
            cut.position[axis] = at;
            below.push_back(cut);
            above.push_back(cut);
        }
    }
}

// What a piece is known by: its material (tiling aside), whether it casts shadows, whether its shapes
// are closed, and its cell.
using PieceKey = std::tuple<std::array<float, 8>, int, bool, bool, bool, int, int>;

PieceKey KeyOf(const MeshDraw& draw, int cellX, int cellZ) {
    const Material& m = draw.material;
    return {{m.baseColour.r, m.baseColour.g, m.baseColour.b, m.emissionColour.r, m.emissionColour.g,
             m.emissionColour.b, m.specular, 0},
            int(m.texture.kind),
            m.emission,
            draw.castsShadows,
            IsClosed(draw),
            cellX,
            cellZ};
}

int CellOf(float coordinate, float cellSize) {
    return int(std::floor(coordinate / cellSize));
}
}  // namespace

bool IsClosed(MeshShape shape) {
    return shape != MeshShape::Plane && shape != MeshShape::Quad;
}

bool IsClosed(const MeshDraw& draw) {
    return draw.custom || IsClosed(draw.shape);
}

StillGeometry BuildStillGeometry(const std::vector<const MeshDraw*>& draws, float cellSize) {
    std::map<MeshShape, MeshData> shapes;
    struct Gathered {
        const MeshDraw* draw;
        Polygon triangles;
    };
    std::map<PieceKey, Gathered> gathered;
    Polygon polygon, below, above, rest;
    std::vector<Polygon> pending;
    for (const MeshDraw* draw : draws) {
        const MeshData* own = draw->custom ? &draw->custom->Data() : nullptr;
        auto found = own ? shapes.end() : shapes.find(draw->shape);
        if (!own && found == shapes.end()) found = shapes.emplace(draw->shape, BuildMesh(draw->shape)).first;
        const MeshData& mesh = own ? *own : found->second;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw->model)));
        const glm::vec2 tiling = draw->material.texture.tiling;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            polygon.clear();
            for (int corner = 0; corner < 3; ++corner) {
                const MeshVertex& v = mesh.vertices[mesh.indices[i + corner]];
                polygon.push_back({glm::vec3(draw->model * glm::vec4(v.position, 1)),
                                   glm::normalize(normalMatrix * v.normal), v.uv * tiling});
            }
            // Cut along X into columns of cells, then each column along Z.
            pending.clear();
            Polygon column = polygon;
            for (;;) {
                float lowest = 1e30f;
                for (const MeshVertex& v : column) lowest = std::min(lowest, v.position.x);
                float edge = float(CellOf(lowest, cellSize) + 1) * cellSize;
                Split(column, 0, edge, below, above);
                if (below.size() >= 3) pending.push_back(below);
                if (above.size() < 3) break;
                column = above;
            }
            for (Polygon& part : pending) {
                for (;;) {
                    float lowest = 1e30f, left = 1e30f;
                    for (const MeshVertex& v : part)
                        lowest = std::min(lowest, v.position.z), left = std::min(left, v.position.x);
                    int cellZ = CellOf(lowest, cellSize);
                    Split(part, 2, float(cellZ + 1) * cellSize, below, rest);
                    if (below.size() >= 3) {
                        // The cell of the part's lowest X corner: every part lies within one column.
                        Gathered& g =
                            gathered
                                .try_emplace(KeyOf(*draw, CellOf(left, cellSize), cellZ), Gathered{draw, {}})
                                .first->second;
                        for (std::size_t k = 1; k + 1 < below.size(); ++k)
                            g.triangles.insert(g.triangles.end(), {below[0], below[k], below[k + 1]});
                    }
                    if (rest.size() < 3) break;
                    part = rest;
                }
            }
        }
    }
    // The joined triangles can run to megabytes: the result is made at its full size once, and each
    // piece's own copy is let go as soon as it is in, so that they are never held twice over.
    StillGeometry result;
    std::size_t total = 0;
    for (const auto& [key, g] : gathered) total += g.triangles.size();
    result.triangles.reserve(total);
    result.pieces.reserve(gathered.size());
    for (auto& [key, g] : gathered) {
        StillPiece piece;
        piece.material = g.draw->material;
        piece.material.texture.tiling = {1, 1};
        piece.castsShadows = g.draw->castsShadows;
        piece.closed = IsClosed(g.draw->shape);
        piece.first = int(result.triangles.size());
        piece.count = int(g.triangles.size());
        for (const MeshVertex& v : g.triangles) piece.bounds.Add(v.position);
        result.triangles.insert(result.triangles.end(), g.triangles.begin(), g.triangles.end());
        Polygon().swap(g.triangles);
        result.pieces.push_back(piece);
    }
    return result;
}

}  // namespace engine
