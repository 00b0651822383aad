/*
 * Builds the vertices and triangles of the built-in shapes from three pieces: flat faces, profiles
 * turned around the Y axis, and discs. Each piece appends to the mesh it is given and numbers its
 * triangles from the vertex count it found there, so pieces can follow one another in one mesh.
 * BuildMesh picks the recipe for a shape, and HasFaceNormals inspects a finished mesh for flat
 * shading. Indices are 16 bits wide, so a mesh must stay within 65,536 vertices.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/render/EyePairMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
constexpr int kSegments = 24;  // around the vertical axis of round shapes
constexpr int kRings = 12;     // from pole to pole of a sphere

// The corners go counter-clockwise seen from the front; the quad is split along the diagonal from
// a to c.
void AddQuad(MeshData& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A flat rectangle: corner, then the two edge vectors; the front faces edgeU x edgeV.
void AddFace(MeshData& mesh, glm::vec3 corner, glm::vec3 edgeU, glm::vec3 edgeV) {
    glm::vec3 normal = glm::normalize(glm::cross(edgeU, edgeV));
    auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({corner, normal, {0, 0}});
    mesh.vertices.push_back({corner + edgeU, normal, {1, 0}});
    mesh.vertices.push_back({corner + edgeU + edgeV, normal, {1, 1}});
    mesh.vertices.push_back({corner + edgeV, normal, {0, 1}});
    AddQuad(mesh, first, first + 1, first + 2, first + 3);
}

// One point of a profile turned around Y: distance from the axis, height, and the normal in the
// (outward, up) plane.
struct ProfilePoint {
    float radius, height;
    glm::vec2 normal;
    float v;
};

// Turns a profile listed from bottom to top around the Y axis.
void AddLathe(MeshData& mesh, const std::vector<ProfilePoint>& profile) {
    auto first = static_cast<std::uint16_t>(mesh.vertices.size());
    for (const ProfilePoint& p : profile) {
        // One vertex more than there are segments: the last stands where the first does but has u
        // = 1 instead of 0, so the texture does not run backwards across the closing segment.
        for (int s = 0; s <= kSegments; ++s) {
            float u = float(s) / kSegments;
            float angle = u * glm::two_pi<float>();
            glm::vec3 around{std::sin(angle), 0, std::cos(angle)};
            mesh.vertices.push_back({around * p.radius + glm::vec3(0, p.height, 0),
                                     glm::normalize(around * p.normal.x + glm::vec3(0, p.normal.y, 0)),
                                     {u, p.v}});
        }
    }
    const int row = kSegments + 1;
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < kSegments; ++s) {
            // With 25 vertices a ring, r = 1 and s = 2 give lower = first + 27 and upper = first +
            // 52. The angle grows from +Z towards +X, so this order faces outwards only while the
            // profile climbs.
            auto lower = static_cast<std::uint16_t>(first + r * row + s);
            auto upper = static_cast<std::uint16_t>(lower + row);
            AddQuad(mesh, lower, static_cast<std::uint16_t>(lower + 1), static_cast<std::uint16_t>(upper + 1),
                    upper);
        }
    }
}

// A flat disc at height y, facing up or down.
void AddDisc(MeshData& mesh, float radius, float y, bool up) {
    auto centre = static_cast<std::uint16_t>(mesh.vertices.size());
    glm::vec3 normal{0, up ? 1 : -1, 0};
    mesh.vertices.push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
    for (int s = 0; s <= kSegments; ++s) {
        float angle = float(s) / kSegments * glm::two_pi<float>();
        glm::vec2 around{std::sin(angle), std::cos(angle)};
        mesh.vertices.push_back({{around.x * radius, y, around.y * radius}, normal, around * 0.5f + 0.5f});
    }
    for (int s = 0; s < kSegments; ++s) {
        auto a = static_cast<std::uint16_t>(centre + 1 + s);
        auto b = static_cast<std::uint16_t>(a + 1);
        // The rim runs counter-clockwise seen from above, so a disc facing down needs its last two
        // corners swapped.
        if (up)
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        else
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
    }
}

// Half a sphere's profile: from the pole to the equator (up = false) or from the equator to the
// pole (up = true), centred at height `centre`.
void AddHemisphereProfile(std::vector<ProfilePoint>& profile, float radius, float centre, bool up, float v0,
                          float v1) {
    // Both ends are included, which gives 7 points. Halfway up the lower half, r = 3 gives t = 0.5
    // and an angle of -45 degrees: at radius 0.5 the point lies 0.354 out and 0.354 below the
    // centre.
    for (int r = 0; r <= kRings / 2; ++r) {
        float t = float(r) / (kRings / 2);
        float angle = up ? t * glm::half_pi<float>() : -glm::half_pi<float>() + t * glm::half_pi<float>();
        glm::vec2 normal{std::cos(angle), std::sin(angle)};
        profile.push_back({radius * normal.x, centre + radius * normal.y, normal, v0 + (v1 - v0) * t});
    }
}

MeshData Box() {
    MeshData mesh;
    const float h = 0.5f;
    // Each face has its own four vertices, 24 in all, because a shared corner could hold only one
    // normal.
    AddFace(mesh, {-h, -h, h}, {1, 0, 0}, {0, 1, 0});   // +Z
    AddFace(mesh, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0});  // -Z
    AddFace(mesh, {h, -h, h}, {0, 0, -1}, {0, 1, 0});   // +X
    AddFace(mesh, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0});  // -X
    AddFace(mesh, {-h, h, h}, {1, 0, 0}, {0, 0, -1});   // +Y
    AddFace(mesh, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1});  // -Y
    return mesh;
}

MeshData Sphere() {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    AddHemisphereProfile(profile, 0.5f, 0, false, 0, 0.5f);
    profile.pop_back();  // the equator is where the upper half begins
    AddHemisphereProfile(profile, 0.5f, 0, true, 0.5f, 1);
    AddLathe(mesh, profile);
    return mesh;
}

MeshData Cylinder() {
    MeshData mesh;
    AddLathe(mesh, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}});
    // The caps repeat the rim with vertical normals, which keeps the edge sharp against the side.
    AddDisc(mesh, 0.5f, 1, true);
    AddDisc(mesh, 0.5f, -1, false);
    return mesh;
}

MeshData Capsule() {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    AddHemisphereProfile(profile, 0.5f, -0.5f, false, 0, 0.25f);
    // Both equators stay, at heights -0.5 and 0.5: the lathe joins them into the straight wall,
    // which takes v from 0.25 to 0.75.
    AddHemisphereProfile(profile, 0.5f, 0.5f, true, 0.75f, 1);
    AddLathe(mesh, profile);
    return mesh;
}
}  // namespace

MeshData BuildMesh(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box:
            return Box();
        case MeshShape::Sphere:
            return Sphere();
        case MeshShape::Cylinder:
            return Cylinder();
        case MeshShape::Capsule:
            return Capsule();
        case MeshShape::Plane: {
            MeshData mesh;
            AddFace(mesh, {-5, 0, 5}, {10, 0, 0}, {0, 0, -10});
            return mesh;
        }
        case MeshShape::Quad: {
            MeshData mesh;
            AddFace(mesh, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0});
            return mesh;
        }
        case MeshShape::EyePair:
            return BuildEyePair();
    }
    // Reached only by a value outside the enum, which gives an empty mesh.
    return {};
}

// Normals are compared exactly, which holds for AddFace since it gives one normal to all its
// corners. An index past the vertices gives false before anything is read through it; a mesh
// without triangles gives true.
bool HasFaceNormals(const MeshData& mesh) {
    const auto& at = mesh.indices;
    for (std::size_t i = 0; i + 2 < at.size(); i += 3) {
        if (std::max({at[i], at[i + 1], at[i + 2]}) >= mesh.vertices.size()) return false;
        const glm::vec3& normal = mesh.vertices[at[i]].normal;
        if (mesh.vertices[at[i + 1]].normal != normal || mesh.vertices[at[i + 2]].normal != normal)
            return false;
    }
    return true;
}

bool HasFaceNormals(MeshShape shape) {
    // Worked out once, on the first call, by building every shape; the inner call takes the
    // MeshData overload, so it does not come back here.
    static const auto faceted = [] {
        std::array<bool, kMeshShapeCount> each{};
        for (int s = 0; s < kMeshShapeCount; ++s) each[s] = HasFaceNormals(BuildMesh(MeshShape(s)));
        return each;
    }();
    return int(shape) >= 0 && int(shape) < kMeshShapeCount && faceted[int(shape)];
}

}  // namespace engine
