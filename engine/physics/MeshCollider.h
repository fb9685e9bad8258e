#pragma once

#include <memory>

#include "engine/physics/Collider.h"
#include "engine/scene/MeshRenderer.h"

namespace engine {

// A triangle mesh, shared with the renderer. As a static or kinematic collider it is
// the exact surface; on a dynamic body (or with `convex`) its convex hull is used.
// Editing the mesh (Mesh::MarkChanged) rebuilds the shape at the next step.
class MeshCollider final : public Collider {
  FLUME_COMPONENT(MeshCollider)
 public:
  std::shared_ptr<Mesh> sharedMesh;
  bool convex = false;
  ColliderShape Shape() const override {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = sharedMesh.get();
    s.meshVersion = sharedMesh ? sharedMesh->version : 0;
    s.convex = convex;
    return s;
  }
};

}  // namespace engine
