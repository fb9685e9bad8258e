/*
 * Keeps a triangle mesh in a vertex array with one vertex and one index buffer, and draws many
 * copies of it per call. Upload interleaves a completed copy of the mesh, records attributes 0 to
 * 2 in the vertex array and measures the bounds; DrawInstances later points attributes 3 to 12
 * into the caller's instance buffer. A nonzero vao_ stands for all three GL names existing. Moves
 * hand the names over and leave zeros behind, so each object is deleted by one owner.
 */
#include "engine/render/GpuMesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/render/PrimitiveMeshes.h"

namespace engine {

GpuMesh::GpuMesh(GpuMesh&& other) noexcept
    : vao_(std::exchange(other.vao_, 0)),
      vbo_(std::exchange(other.vbo_, 0)),
      ibo_(std::exchange(other.ibo_, 0)),
      indexCount_(std::exchange(other.indexCount_, 0)),
      boundsCentre_(other.boundsCentre_),
      boundsRadius_(other.boundsRadius_) {}

GpuMesh& GpuMesh::operator=(GpuMesh&& other) noexcept {
  if (this != &other) {
    // The old buffers go first: once their names are overwritten they could no longer be deleted.
    Release();
    vao_ = std::exchange(other.vao_, 0);
    vbo_ = std::exchange(other.vbo_, 0);
    ibo_ = std::exchange(other.ibo_, 0);
    indexCount_ = std::exchange(other.indexCount_, 0);
    boundsCentre_ = other.boundsCentre_;
    boundsRadius_ = other.boundsRadius_;
  }
  return *this;
}

GpuMesh::~GpuMesh() { Release(); }

void GpuMesh::Release() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  // Zeroed names make a second Release do nothing and let a later Upload create new ones.
  Abandon();
}

void GpuMesh::Abandon() {
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = 0;
}

void GpuMesh::Upload(const Mesh& source) {
  // The source is const and may lack normals or UVs, so a copy is completed. Afterwards both lists
  // are as long as the vertices, which the loop below relies on.
  Mesh mesh = source;
  primitives::CompleteForDrawing(mesh);
  std::vector<float> interleaved;
  interleaved.reserve(mesh.vertices.size() * 8);
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3& p = mesh.vertices[i];
    const Vec3& n = mesh.normals[i];
    const Vec2& t = mesh.uvs[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
  }
  // The names are made once; a repeated Upload gives the same buffers new contents.
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
               interleaved.data(), GL_STATIC_DRAW);
  // The index buffer binding belongs to the vertex array, so it must be made while vao_ is bound.
  // DrawInstances then gets it by binding vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // A vertex is 32 bytes: position at byte 0, normal at 12, UV at 24.
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  // Divisor 1 advances these attributes once per instance instead of once per vertex. Their
  // pointers wait for DrawInstances, which knows the buffer and offset.
  for (GLuint loc = 3; loc <= 12; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  indexCount_ = static_cast<int>(mesh.indices.size());
  ComputeBounds(mesh);
}

void GpuMesh::ComputeBounds(const Mesh& mesh) {
  if (mesh.vertices.empty()) return;
  Vec3 lo = mesh.vertices[0], hi = mesh.vertices[0];
  for (const Vec3& v : mesh.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // The centre is that of the bounding box, and the radius reaches the farthest vertex from it.
  // The sphere holds every vertex but need not be the smallest that does.
  boundsCentre_ = 0.5f * (lo + hi);
  boundsRadius_ = 0.0f;
  for (const Vec3& v : mesh.vertices)
    boundsRadius_ = std::max(boundsRadius_, glm::length(v - boundsCentre_));
}

void GpuMesh::DrawInstances(unsigned buffer, std::size_t byteOffset, int count) const {
  if (!vao_ || indexCount_ == 0 || count <= 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(InstanceData);
  // With a buffer bound, GL reads the pointer argument as a byte offset into it.
  auto at = [&](std::size_t field) { return reinterpret_cast<const void*>(byteOffset + field); };
  // One location holds at most four floats, so the matrices go in column by column: the model
  // takes locations 3 to 6 at 16-byte steps, the normal matrix 7 to 9 at 12-byte steps.
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, model) + col * 4 * sizeof(float)));
  for (GLuint col = 0; col < 3; ++col)
    glVertexAttribPointer(7 + col, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(InstanceData, normalMatrix) + col * 3 * sizeof(float)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, color)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, texture)));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(InstanceData, flags)));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace engine
