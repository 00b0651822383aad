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
    if (!data.vertices.empty()) {
        glm::vec3 low = data.vertices.front().position, high = low;
        for (const MeshVertex& v : data.vertices)
            low = glm::min(low, v.position), high = glm::max(high, v.position);
        mesh->centre_ = (low + high) * 0.5f;
    }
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
