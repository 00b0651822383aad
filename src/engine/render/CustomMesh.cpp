#include "engine/render/CustomMesh.h"

#include <glm/common.hpp>

namespace engine {
namespace {
// Never destroyed: meshes held by other statics (the assets' cache) are dropped at exit after it.
std::vector<std::uint64_t>& Released() {
    static auto* released = new std::vector<std::uint64_t>();
    return *released;
}
}  // namespace

std::shared_ptr<const CustomMesh> CustomMesh::Make(MeshData data) {
    static std::uint64_t nextId = 0;
    std::shared_ptr<CustomMesh> mesh(new CustomMesh());
    mesh->id_ = ++nextId;
    if (!data.vertices.empty()) mesh->low_ = mesh->high_ = data.vertices.front().position;
    for (const MeshVertex& v : data.vertices)
        mesh->low_ = glm::min(mesh->low_, v.position), mesh->high_ = glm::max(mesh->high_, v.position);
    mesh->faceNormals_ = HasFaceNormals(data);
    mesh->data_ = std::move(data);
    return mesh;
}

CustomMesh::~CustomMesh() {
    Released().push_back(id_);
}

void CustomMesh::TakeReleased(std::vector<std::uint64_t>& ids) {
    ids.clear();
    ids.swap(Released());
}

}  // namespace engine
