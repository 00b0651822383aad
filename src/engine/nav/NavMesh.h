#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The body a navigation mesh is made for: where a capsule of this size can stand and walk.
struct NavAgent {
    float radius = 0.5f;
    float height = 2;
    float climb = 0.3f;     // the highest step it walks up
    float maxSlope = 45;    // degrees
    float cellSize = 0.1f;  // the grid the level is sampled on, across
    float cellHeight = 0.05f;
};

// A box of the level whose ground is marked with a flag (a door, a crate): paths may be asked to keep
// out of the places of some flags.
struct NavMark {
    glm::vec3 min{0}, max{0};
    std::uint16_t flag = 0;
};

// The solid triangles of a level, in world space, and the marks on its ground.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three a triangle
    std::vector<NavMark> marks;

    void AddTriangles(const std::vector<glm::vec3>& worldVertices,
                      const std::vector<std::uint32_t>& triangles);
    // A box turned by the rotation of the matrix's axes (columns 0..2 scaled to the half sizes).
    void AddBox(const glm::vec3& centre, const glm::vec3& axisX, const glm::vec3& axisY,
                const glm::vec3& axisZ);
};

// Where the agent can go, and the ways between two places. Made by BuildNavMesh.
class NavMesh {
  public:
    static constexpr std::uint16_t kWalkFlag = 1;  // plain ground; marks add their own flags

    virtual ~NavMesh() = default;
    // The corners of the shortest way from `from` to `to`, both ends included, keeping out of the
    // ground of the flags in `avoid`. False when no way reaches the end (a way to the nearest reachable
    // place is still given).
    virtual bool FindPath(const glm::vec3& from, const glm::vec3& to, std::uint16_t avoid,
                          std::vector<glm::vec3>& corners) const = 0;
    // How far each of `to` is from `from` along the mesh, keeping out of the ground of the flags in
    // `avoid` (measured from polygon edge to polygon edge, near enough to tell the near from the far);
    // infinity for a place no way reaches.
    virtual std::vector<float> WayLengths(const glm::vec3& from, const std::vector<glm::vec3>& to,
                                          std::uint16_t avoid) const = 0;
    // The point of the mesh nearest to `point` within `reach` across and twice it up and down.
    virtual bool Nearest(const glm::vec3& point, float reach, glm::vec3& onMesh) const = 0;
    // The flags of the ground under `point`; 0 off the mesh.
    virtual std::uint16_t FlagsAt(const glm::vec3& point) const = 0;
    // The centres of the mesh's polygons: the places there are to go.
    virtual std::vector<glm::vec3> PolygonCentres() const = 0;
};

// Builds the mesh of the geometry for the agent; null, with what went wrong, when it cannot.
std::unique_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavAgent& agent, std::string& error);

}  // namespace engine
