#pragma once
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace engine {

// One mesh's vertices (and triangles) held by the GL, with the vertex layout the lit and shadow
// shaders read: position at 0, normal at 1, texture coordinates at 2.
class GpuMesh {
  public:
    explicit GpuMesh(const MeshData& data);
    // Triangles listed three vertices each, drawn by ranges.
    explicit GpuMesh(const std::vector<MeshVertex>& triangles);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Bind() const;
    void Draw() const;                           // once bound: the whole of a mesh with triangles
    void DrawRange(int first, int count) const;  // once bound: vertices of a triangle list

  private:
    void Upload(const std::vector<MeshVertex>& vertices);

    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0;
};

}  // namespace engine
