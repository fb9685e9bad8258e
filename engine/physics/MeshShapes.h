#pragma once

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/MeshRenderer.h"

namespace engine::physics_detail {

// A mesh's exact surface for Bullet: its triangles and the tree over them.
struct TriangleShape {
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Builds the surface of these triangles (indices checked by the caller) at `scale`.
TriangleShape BuildTriangleShape(const std::vector<Vec3>& vertices,
                                 const std::vector<std::uint32_t>& indices, const Vec3& scale);

// Triangle shapes made ahead on threads of their own. A race course's slides join the
// world a few milliseconds before the step that first needs their shapes, and each
// shape's tree takes Bullet about a millisecond and a half to build; made alongside, the
// step takes them ready. A shape is made from a copy of the mesh, so the thread shares
// nothing with the game; the same function makes it as the step would, so the shape is
// the same to the bit. Taken only for the same mesh, edit and scale; otherwise the step
// builds its own and the one made ahead is dropped.
class MeshShapesAhead {
 public:
  ~MeshShapesAhead();
  void Start(const std::shared_ptr<Mesh>& mesh, const Vec3& scale);
  std::optional<TriangleShape> Take(const Mesh& mesh, const Vec3& scale);

 private:
  struct Pending {
    std::weak_ptr<const Mesh> mesh;  // a mesh gone meanwhile matches nothing
    std::uint64_t version;
    Vec3 scale;
    std::future<TriangleShape> shape;
  };
  std::vector<Pending> pending_;
};

}  // namespace engine::physics_detail
