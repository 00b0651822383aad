#include "engine/render/StillGeometry.h"

#include <algorithm>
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
// are closed, whether they have a normal a face, and its cell.
using PieceKey = std::tuple<std::array<float, 8>, int, bool, bool, bool, bool, int, int>;

PieceKey KeyOf(const MeshDraw& draw, int cellX, int cellZ) {
    const Material& m = draw.material;
    return {{m.baseColour.r, m.baseColour.g, m.baseColour.b, m.emissionColour.r, m.emissionColour.g,
             m.emissionColour.b, m.specular, 0},
            int(m.texture.kind),
            m.emission,
            draw.castsShadows,
            IsClosed(draw),
            HasFaceNormals(draw),
            cellX,
            cellZ};
}

int CellOf(float coordinate, float cellSize) {
    return int(std::floor(coordinate / cellSize));
}

// Whether the triangles from `first` are a quad's two, (a, b, c) and (a, c, d), flat and convex: cut
// whole, each of its squares is two triangles again. Cut triangle by triangle, the squares its
// diagonal crosses are split into more, and the rasteriser shades the pixels along each seam twice.
bool FlatQuadAt(const MeshData& mesh, std::size_t first) {
    const auto& at = mesh.indices;
    if (first + 5 >= at.size() || at[first + 3] != at[first] || at[first + 4] != at[first + 2]) return false;
    const MeshVertex* corner[4] = {&mesh.vertices[at[first]], &mesh.vertices[at[first + 1]],
                                   &mesh.vertices[at[first + 2]], &mesh.vertices[at[first + 5]]};
    const glm::vec3 normal = corner[0]->normal;
    for (int k = 0; k < 4; ++k) {
        if (corner[k]->normal != normal) return false;
        const glm::vec3 a = corner[k]->position, b = corner[(k + 1) % 4]->position,
                        c = corner[(k + 2) % 4]->position;
        // Each corner turns the same way about the normal, and none leaves the plane.
        const glm::vec3 turn = glm::cross(b - a, c - b);
        const float length = glm::length(turn);
        if (length <= 0 || glm::dot(turn, normal) < length * 0.9999f) return false;
    }
    return true;
}

int FloorDivide(int n, int by) {
    return n >= 0 ? n / by : -((-n + by - 1) / by);
}
}  // namespace

bool IsClosed(MeshShape shape) {
    return shape != MeshShape::Plane && shape != MeshShape::Quad;
}

bool IsClosed(const MeshDraw& draw) {
    return draw.custom || IsClosed(draw.shape);
}

bool HasFaceNormals(const MeshDraw& draw) {
    return draw.custom ? draw.custom->FaceNormals() : HasFaceNormals(draw.shape);
}

StillGeometry BuildStillGeometry(const std::vector<const MeshDraw*>& draws, float cellSize, int partsAcross) {
    partsAcross = std::max(1, partsAcross);
    const float partSize = cellSize / float(partsAcross);
    std::map<MeshShape, MeshData> shapes;
    struct Gathered {
        const MeshDraw* draw;
        std::vector<Polygon> parts;  // the triangles of each part, in drawing order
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
        for (std::size_t i = 0, step = 3; i + 2 < mesh.indices.size(); i += step) {
            polygon.clear();
            const bool quad = FlatQuadAt(mesh, i);
            step = quad ? 6 : 3;
            for (int corner : {0, 1, 2, 5}) {
                if (corner == 5 && !quad) break;
                const MeshVertex& v = mesh.vertices[mesh.indices[i + corner]];
                polygon.push_back({glm::vec3(draw->model * glm::vec4(v.position, 1)),
                                   glm::normalize(normalMatrix * v.normal), v.uv * tiling});
            }
            // Cut along X into columns of parts, then each column along Z.
            pending.clear();
            Polygon column = polygon;
            for (;;) {
                float lowest = 1e30f;
                for (const MeshVertex& v : column) lowest = std::min(lowest, v.position.x);
                float edge = float(CellOf(lowest, partSize) + 1) * partSize;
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
                    int partZ = CellOf(lowest, partSize);
                    Split(part, 2, float(partZ + 1) * partSize, below, rest);
                    if (below.size() >= 3) {
                        // The part of the lowest X corner: every polygon lies within one column.
                        const int partX = CellOf(left, partSize);
                        const int cellX = FloorDivide(partX, partsAcross),
                                  cellZ = FloorDivide(partZ, partsAcross);
                        const int across = partX - cellX * partsAcross, along = partZ - cellZ * partsAcross;
                        auto [at, added] =
                            gathered.try_emplace(KeyOf(*draw, cellX, cellZ), Gathered{draw, {}});
                        if (added) at->second.parts.resize(std::size_t(partsAcross * partsAcross));
                        const int order =
                            along * partsAcross + (along % 2 ? partsAcross - 1 - across : across);
                        Polygon& triangles = at->second.parts[order];
                        for (std::size_t k = 1; k + 1 < below.size(); ++k)
                            triangles.insert(triangles.end(), {below[0], below[k], below[k + 1]});
                    }
                    if (rest.size() < 3) break;
                    part = rest;
                }
            }
        }
    }
    // The joined triangles can run to megabytes: the result is made at its full size once, and each
    // part's own copy is let go as soon as it is in, so that they are never held twice over.
    StillGeometry result;
    std::size_t total = 0, parts = 0;
    for (const auto& [key, g] : gathered)
        for (const Polygon& triangles : g.parts) total += triangles.size(), parts += !triangles.empty();
    result.triangles.reserve(total);
    result.pieces.reserve(gathered.size());
    result.parts.reserve(parts);
    for (auto& [key, g] : gathered) {
        StillPiece piece;
        piece.material = g.draw->material;
        piece.material.texture.tiling = {1, 1};
        piece.castsShadows = g.draw->castsShadows;
        piece.closed = IsClosed(g.draw->shape);
        piece.faceNormals = HasFaceNormals(*g.draw);
        piece.first = int(result.triangles.size());
        piece.firstPart = int(result.parts.size());
        for (Polygon& triangles : g.parts) {
            if (triangles.empty()) continue;
            StillPart part;
            part.first = int(result.triangles.size());
            part.count = int(triangles.size());
            for (const MeshVertex& v : triangles) part.bounds.Add(v.position);
            piece.bounds.Add(part.bounds.min), piece.bounds.Add(part.bounds.max);
            result.triangles.insert(result.triangles.end(), triangles.begin(), triangles.end());
            Polygon().swap(triangles);
            result.parts.push_back(part);
        }
        piece.count = int(result.triangles.size()) - piece.first;
        piece.partCount = int(result.parts.size()) - piece.firstPart;
        result.pieces.push_back(piece);
    }
    return result;
}

}  // namespace engine
