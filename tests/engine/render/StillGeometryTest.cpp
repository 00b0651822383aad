#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/StillGeometry.h"

using namespace engine;

namespace {
MeshDraw Box(glm::vec3 at, glm::vec3 size, glm::vec4 colour, glm::vec2 tiling = {1, 1}, float turn = 0) {
    MeshDraw draw;
    draw.model =
        glm::scale(glm::rotate(glm::translate(glm::mat4(1), at), glm::radians(turn), {0, 0, 1}), size);
    draw.material.baseColour = colour;
    draw.material.texture = {TextureKind::Bricks, tiling};
    draw.still = true;
    return draw;
}

double Area(const std::vector<MeshVertex>& v, int first, int count) {
    double area = 0;
    for (int i = first; i + 2 < first + count; i += 3)
        area +=
            glm::length(glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position)) / 2;
    return area;
}
}  // namespace

TEST(StillGeometry, CutsShapesIntoCellsWithoutLosingOrTurningAnySurface) {
    const glm::vec4 brick{0.3f, 0.2f, 0.1f, 1}, stone{0.5f, 0.5f, 0.5f, 1};
    // A floor across many cells, a turned ramp across a cell edge, and a small box of another colour
    // inside one cell: the floor and the ramp share a material.
    std::vector<MeshDraw> draws = {Box({1, -0.5f, 2}, {20, 1, 14}, brick, {8, 4}),
                                   Box({6, 1, 0}, {4, 0.5f, 3}, brick, {1, 1}, 30),
                                   Box({2, 0.5f, 2}, {1, 1, 1}, stone)};
    std::vector<const MeshDraw*> list;
    for (const MeshDraw& d : draws) list.push_back(&d);
    const float cell = 6;
    const int partsAcross = 2;
    StillGeometry still = BuildStillGeometry(list, cell, partsAcross);

    double brickArea = 0, stoneArea = 0;
    int stonePieces = 0;
    for (const StillPiece& piece : still.pieces) {
        ASSERT_EQ(piece.count % 3, 0);
        EXPECT_EQ(piece.material.texture.tiling, glm::vec2(1, 1)) << "tiling is in the coordinates";
        // Every piece lies in one cell along X and Z, and its box holds its vertices.
        glm::vec3 size = piece.bounds.max - piece.bounds.min;
        EXPECT_LE(size.x, cell + 1e-3f);
        EXPECT_LE(size.z, cell + 1e-3f);
        EXPECT_EQ(std::floor(piece.bounds.min.x / cell + 1e-4f),
                  std::floor(piece.bounds.max.x / cell - 1e-4f));
        // Its parts follow each other over its triangles, each in one square of the finer grid.
        int next = piece.first;
        for (int p = piece.firstPart; p < piece.firstPart + piece.partCount; ++p) {
            const StillPart& part = still.parts[p];
            EXPECT_EQ(part.first, next);
            EXPECT_GT(part.count, 0);
            next = part.first + part.count;
            const float square = cell / partsAcross;
            for (int axis : {0, 2}) {
                // The square of the box's middle holds the whole box (a face may lie on its side).
                const float low = part.bounds.min[axis], high = part.bounds.max[axis];
                const float start = std::floor((low + high) / 2 / square) * square;
                EXPECT_GE(low, start - 1e-3f);
                EXPECT_LE(high, start + square + 1e-3f);
            }
        }
        EXPECT_EQ(next, piece.first + piece.count) << "the parts hold all of the piece";
        double area = Area(still.triangles, piece.first, piece.count);
        if (piece.material.baseColour == stone)
            stoneArea += area, ++stonePieces;
        else
            brickArea += area;
        for (int i = piece.first; i < piece.first + piece.count; i += 3) {
            const MeshVertex* t = &still.triangles[i];
            glm::vec3 facing = glm::cross(t[1].position - t[0].position, t[2].position - t[0].position);
            if (glm::length(facing) > 1e-6f) {
                EXPECT_GT(glm::dot(facing, t[0].normal), 0) << "still counter-clockwise from outside";
            }
        }
    }
    const double floor = 2 * (20 * 1 + 20 * 14 + 1 * 14), ramp = 2 * (4 * 0.5 + 4 * 3 + 0.5 * 3);
    EXPECT_NEAR(brickArea, floor + ramp, 1e-2);
    EXPECT_NEAR(stoneArea, 6, 1e-4);
    EXPECT_EQ(stonePieces, 1);

    // The floor's top face is tiled 8 across its 20 metres: texture coordinates run 0..8 over it.
    float highest = 0;
    for (const MeshVertex& v : still.triangles)
        if (v.normal.y > 0.99f && std::abs(v.position.y) < 1e-4f) highest = std::max(highest, v.uv.x);
    EXPECT_NEAR(highest, 8, 1e-3);
}

TEST(StillGeometry, RoundShapesArePiecesOfTheirOwnBesideFlatFacedOnesOfTheirMaterial) {
    const glm::vec4 stone{0.5f, 0.5f, 0.5f, 1};
    MeshDraw box = Box({2, 0.5f, 2}, {1, 1, 1}, stone), ball = Box({4, 0.5f, 2}, {1, 1, 1}, stone);
    ball.shape = MeshShape::Sphere;
    StillGeometry still = BuildStillGeometry({&box, &ball});
    ASSERT_EQ(still.pieces.size(), 2u);
    int faced = 0;
    for (const StillPiece& piece : still.pieces) {
        faced += piece.faceNormals;
        int bent = 0;  // triangles whose corners have different normals
        for (int i = piece.first; i < piece.first + piece.count; i += 3) {
            const MeshVertex* t = &still.triangles[i];
            bent += glm::length(t[1].normal - t[0].normal) + glm::length(t[2].normal - t[0].normal) > 1e-5f;
        }
        if (piece.faceNormals)
            EXPECT_EQ(bent, 0);
        else
            EXPECT_GT(bent, 0);
    }
    EXPECT_EQ(faced, 1) << "the box";
}
