#pragma once

#include <cstdint>

#include "engine/render/MeshRenderer.h"

namespace engine {

// A triangle mesh in GPU buffers (interleaved position, normal, UV; 32-bit indices).
// Needs the renderer's GL context to be current for every call.
class GpuMesh {
 public:
  GpuMesh() = default;
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;
  GpuMesh(GpuMesh&& other) noexcept;
  GpuMesh& operator=(GpuMesh&& other) noexcept;
  ~GpuMesh();

  // Replaces the buffers' contents; missing normals and UVs are filled in.
  void Upload(const Mesh& mesh);
  void Draw() const;
  // Frees the buffers without a GL call (the context is already gone).
  void Abandon();
  int indexCount() const { return indexCount_; }

 private:
  void Release();
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  int indexCount_ = 0;
};

}  // namespace engine
