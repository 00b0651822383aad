/*
 * Declares the Detour-backed mesh that BuildNavMesh returns; it owns a mesh and the query object
 * that searches it, and answers every question through that pair.
 */
#pragma once
#include <memory>

#include "engine/nav/NavMesh.h"

// Declared here only, so that users of this header need no Detour headers.
class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// The navigation mesh on Recast (the mesh from the level's triangles) and Detour (the ways across it).
class RecastNavMesh : public NavMesh {
  public:
    // Takes ownership of both pointers, which the destructor frees.
    RecastNavMesh(dtNavMesh* mesh, dtNavMeshQuery* query, int polygonCount);
    ~RecastNavMesh() override;
    // A copy would free the same mesh and query twice.
    RecastNavMesh(const RecastNavMesh&) = delete;
    RecastNavMesh& operator=(const RecastNavMesh&) = delete;

    bool FindPath(const glm::vec3& from, const glm::vec3& to, std::uint16_t avoid,
                  std::vector<glm::vec3>& corners) const override;
    std::vector<float> WayLengths(const glm::vec3& from, const std::vector<glm::vec3>& to,
                                  std::uint16_t avoid) const override;
    bool Nearest(const glm::vec3& point, float reach, glm::vec3& onMesh) const override;
    std::uint16_t FlagsAt(const glm::vec3& point) const override;
    std::vector<glm::vec3> PolygonCentres() const override;

  private:
    dtNavMesh* mesh_;
    // Searches write to its node pool even from const methods, so calls must not overlap between
    // threads.
    dtNavMeshQuery* query_;
    // Sizes the lists in WayLengths, so it must match the mesh.
    int polygonCount_;
};

}  // namespace engine
