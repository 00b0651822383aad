#pragma once
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// The shapes that stand still, as few meshes as the picture allows: in world space, joined by
// material, and cut along a grid of cells so that each piece is small enough to be lit only by the
// lights that reach it and skipped when the camera cannot see it. The texture tiling is put into the
// texture coordinates, so a piece draws with a tiling of 1.

// The triangles of a piece in one square of the finer grid its cell is cut into. A lamp lights part of
// a cell: the parts are drawn in runs, each with the lights that reach it alone.
struct StillPart {
    Bounds bounds;
    int first = 0, count = 0;  // its triangles' vertices in StillGeometry::triangles
};

struct StillPiece {
    Material material;
    bool castsShadows = true;
    bool closed = true;       // made of shapes with no open side: their back faces are never the nearest
    bool faceNormals = true;  // made of shapes with a normal a face
    Bounds bounds;
    int first = 0, count = 0;  // its triangles' vertices in StillGeometry::triangles
    // Its parts in StillGeometry::parts, in the order of their triangles: a row of the cell after
    // another, each row the way back of the one before, so that neighbours follow each other.
    int firstPart = 0, partCount = 0;
};

struct StillGeometry {
    std::vector<MeshVertex> triangles;  // three vertices a triangle, counter-clockwise seen from outside
    std::vector<StillPiece> pieces;
    std::vector<StillPart> parts;
};

// Metres along X and Z of a cell: about the reach of a room's lamp. Smaller pieces are reached by
// fewer lamps but cost more in draws than they save in shading.
inline constexpr float kStillCellSize = 6;
// Parts along X and Z of a cell, squares of 3 m. Each cut costs as well: the rasteriser shades the
// blocks of pixels along a seam once for each side, and squares of 1.5 m cost more than they spare.
inline constexpr int kStillPartsAcross = 2;

// Box, sphere, cylinder and capsule enclose their inside; a plane and a quad have one side only. A
// draw's own mesh (a level's merged boxes) is closed.
bool IsClosed(MeshShape shape);
bool IsClosed(const MeshDraw& draw);
// Whether the draw's mesh, its own or its shape's, has a normal a face (see HasFaceNormals).
bool HasFaceNormals(const MeshDraw& draw);

StillGeometry BuildStillGeometry(const std::vector<const MeshDraw*>& draws, float cellSize = kStillCellSize,
                                 int partsAcross = kStillPartsAcross);

}  // namespace engine
