#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/MeshRenderer.h"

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
  // Points the per-instance attributes (locations 3 to 12, see SceneShaders) at
  // `buffer` from `byteOffset`, then draws `count` instances.
  void DrawInstances(unsigned buffer, std::size_t byteOffset, int count) const;
  // Frees the buffers without a GL call (the context is already gone).
  void Abandon();
  int indexCount() const { return indexCount_; }
  // Bounding sphere in the mesh's own space.
  Vec3 boundsCentre() const { return boundsCentre_; }
  float boundsRadius() const { return boundsRadius_; }

 private:
  void Release();
  void ComputeBounds(const Mesh& mesh);
  unsigned vao_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  int indexCount_ = 0;
  Vec3 boundsCentre_{0.0f};
  float boundsRadius_ = 0.0f;
};

// One object's share of an instanced draw, as the scene shader reads it.
struct InstanceData {
  float model[16];
  float normalMatrix[9];
  float color[4];
  float texture[4];  // offset x, y; scale x, y
  float flags[4];    // water, unlit, double-sided, unused
};

}  // namespace engine
