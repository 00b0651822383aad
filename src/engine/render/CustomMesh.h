#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace engine {

// Vertices made by the game rather than one of the built-in shapes, such as a level's walls merged into
// one mesh. Made once and shared; the renderer uploads it on first sight and lets its copy go once the
// last holder has dropped it. At most 65536 vertices, as its indices are 16-bit.
class CustomMesh {
  public:
    static std::shared_ptr<const CustomMesh> Make(MeshData data);
    ~CustomMesh();
    CustomMesh(const CustomMesh&) = delete;
    CustomMesh& operator=(const CustomMesh&) = delete;

    const MeshData& Data() const { return data_; }
    std::uint64_t Id() const { return id_; }
    // The corners of the box around its vertices, in its own space.
    glm::vec3 Low() const { return low_; }
    glm::vec3 High() const { return high_; }
    bool FaceNormals() const { return faceNormals_; }  // see HasFaceNormals

    // The ids of the meshes dropped since the last call, for the renderer to let go of its copies.
    static void TakeReleased(std::vector<std::uint64_t>& ids);

  private:
    CustomMesh() = default;
    MeshData data_;
    std::uint64_t id_ = 0;
    glm::vec3 low_{0}, high_{0};
    bool faceNormals_ = true;
};

}  // namespace engine
