/*
 * Builds meshes with BuildMesh and checks their geometry without opening a window or drawing. A
 * table of expected bounds drives the checks on size, unit normals and winding, and the sphere's
 * normals are also compared with its vertex positions. HasFaceNormals is asked both by shape and
 * by built mesh, then given quads altered by hand that it must refuse.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/MeshBuilder.h"

using namespace engine;

TEST(MeshBuilder, ShapesAreClosedOutwardAndOfTheirDocumentedSize) {
    struct Case {
        MeshShape shape;
        const char* name;
        glm::vec3 min, max;
    } cases[] = {
        {MeshShape::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {MeshShape::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {MeshShape::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {MeshShape::Plane, "plane", {-5, 0, -5}, {5, 0, 5}},
        {MeshShape::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        {MeshShape::EyePair, "eye pair", {-1.3f, -0.5f, -0.5f}, {1.3f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData mesh = BuildMesh(c.shape);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        // Starts inverted, so the first vertex replaces both corners whatever its position.
        glm::vec3 min{1e9f}, max{-1e9f};
        for (const MeshVertex& v : mesh.vertices) {
            min = glm::min(min, v.position);
            max = glm::max(max, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1, 1e-4);
        }
        EXPECT_NEAR(glm::distance(min, c.min), 0, 1e-4);
        EXPECT_NEAR(glm::distance(max, c.max), 0, 1e-4);
        // Every real triangle turns its front (counter-clockwise) the way its normals point, or
        // back-face culling would cut holes in it.
        int wrongWay = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
            const MeshVertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                             &d = mesh.vertices[mesh.indices[i + 2]];
            // The cross product points to the side from which a, b, d run counter-clockwise, and
            // its length is twice the triangle's area.
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            // A triangle with coinciding corners has a zero cross product, so the dot product
            // below would be 0 and count it as wrong.
            if (glm::length(face) < 1e-7f) continue;  // the poles of round shapes
            if (glm::dot(face, a.normal + b.normal + d.normal) <= 0) ++wrongWay;
        }
        EXPECT_EQ(wrongWay, 0);
    }
}

TEST(MeshBuilder, RoundShapesHaveNormalsPointingAwayFromTheirAxis) {
    MeshData sphere = BuildMesh(MeshShape::Sphere);
    // The sphere is centred on the origin, so a vertex's direction from there is also its outward
    // normal.
    for (const MeshVertex& v : sphere.vertices)
        EXPECT_NEAR(glm::dot(v.normal, glm::normalize(v.position)), 1, 1e-3);
}

TEST(MeshBuilder, OnlyMeshesWhoseTrianglesEachHaveOneNormalAreLitByTheNormalOfEachFace) {
    // The first pair is spelled out because the list's element type is deduced from it; the bare
    // braces after it cannot supply one.
    for (auto [shape, faces] : {std::pair{MeshShape::Box, true},
                                {MeshShape::Plane, true},
                                {MeshShape::Quad, true},
                                {MeshShape::Sphere, false},
                                {MeshShape::Cylinder, false},
                                {MeshShape::Capsule, false},
                                {MeshShape::EyePair, false}}) {
        SCOPED_TRACE(int(shape));
        EXPECT_EQ(HasFaceNormals(shape), faces);
        EXPECT_EQ(HasFaceNormals(BuildMesh(shape)), faces);
    }
    EXPECT_FALSE(HasFaceNormals(MeshShape(99))) << "a shape from bad data";

    MeshData quad = BuildMesh(MeshShape::Quad);
    // The second index belongs to the first triangle, whose corners then disagree; normalizing
    // keeps the length at 1, so only the direction differs.
    quad.vertices[quad.indices[1]].normal =
        glm::normalize(quad.vertices[quad.indices[1]].normal + glm::vec3(0.1f, 0, 0));
    EXPECT_FALSE(HasFaceNormals(quad)) << "one corner bent";
    // A fresh quad, so that the bent normal cannot be what makes the answer false.
    quad = BuildMesh(MeshShape::Quad);
    quad.indices.back() = std::uint16_t(quad.vertices.size());
    EXPECT_FALSE(HasFaceNormals(quad)) << "an index past the vertices is not read";
}
