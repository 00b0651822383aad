#include "engine/physics/MeshCollider.h"

#include "engine/scene/SceneObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::Describe(Describer<MeshCollider>& d) {
    d.Inherit<Collider>();
}

void MeshCollider::SetTriangles(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Rebuild();
}

void MeshCollider::Shape(ColliderDesc& desc) const {
    desc.shape = ColliderShape::Mesh;
    glm::vec3 scale = Owner().LossyScale();
    desc.meshVertices.reserve(vertices_.size());
    for (const glm::vec3& v : vertices_) desc.meshVertices.push_back(v * scale);
    desc.meshIndices = indices_;
}

bool MeshCollider::Register() {
    // Until its triangles are given there is nothing of it to put in the world.
    return !indices_.empty() && Collider::Register();
}

}  // namespace engine
