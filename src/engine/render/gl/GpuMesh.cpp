/*
 * Copies a mesh into GL buffers once, at construction, and draws it later through a vertex array
 * that remembers the layout. Both constructors go through Upload, which leaves the vertex array
 * bound so that an index buffer can still be attached to it. Bind has to come before either draw,
 * since neither binds anything itself.
 */
#include "engine/render/gl/GpuMesh.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

GpuMesh::GpuMesh(const MeshData& data) : indexCount(int(data.indices.size())) {
    Upload(data.vertices);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer bind cannot replace the one this vertex array holds.
    glBindVertexArray(0);
}

GpuMesh::GpuMesh(const std::vector<MeshVertex>& triangles) {
    Upload(triangles);
    glBindVertexArray(0);
}

void GpuMesh::Upload(const std::vector<MeshVertex>& vertices) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
}

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
    // For a triangle list this name is still 0, which the GL ignores.
    glDeleteBuffers(1, &indexBuffer);
}

void GpuMesh::Bind() const {
    glBindVertexArray(vertexArray);
}

void GpuMesh::Draw() const {
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
}

void GpuMesh::DrawRange(int first, int count) const {
    // Both count vertices: first 6 with count 3 draws the third triangle.
    glDrawArrays(GL_TRIANGLES, first, count);
}

}  // namespace engine
