#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A still shape of triangles, such as a level's walls and floors merged into one collider. Its
// triangles are given by code, in its object's own space, three indices each; a mesh without them
// takes no place in the world. It cannot carry a rigid body.
class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
  public:
    void SetTriangles(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    std::size_t TriangleCount() const { return indices_.size() / 3; }
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    static void Describe(Describer<MeshCollider>& d);

  protected:
    void Shape(ColliderDesc& desc) const override;
    bool Register() override;

  private:
    std::vector<glm::vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
