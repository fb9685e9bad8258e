/*
 * Builds Bullet triangle shapes from mesh data, either directly or ahead of need on another
 * thread. Start queues a build stamped with mesh, version and scale; Take hands over the one that
 * matches all three.
 */
#include "engine/physics/MeshShapes.h"

#include <utility>

namespace engine::physics_detail {

namespace {

btVector3 Scaled(const Vec3& v, const Vec3& scale) {
  const Vec3 s = v * scale;
  return btVector3(s.x, s.y, s.z);
}

}  // namespace

TriangleShape BuildTriangleShape(const std::vector<Vec3>& vertices,
                                 const std::vector<std::uint32_t>& indices, const Vec3& scale) {
  TriangleShape out;
  out.triangles = std::make_unique<btTriangleMesh>();
  // Leftover indices that make no full triangle are skipped: with 7 indices, i stops after 3.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    out.triangles->addTriangle(Scaled(vertices[indices[i]], scale),
                               Scaled(vertices[indices[i + 1]], scale),
                               Scaled(vertices[indices[i + 2]], scale));
  }
  // The shape keeps a bare pointer to the triangles, so both must live and move together.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
  return out;
}

MeshShapesAhead::~MeshShapesAhead() {
  // A shape nobody took is still being made: wait for it before its memory goes.
  for (Pending& p : pending_)
    if (p.shape.valid()) p.shape.wait();
}

void MeshShapesAhead::Start(const std::shared_ptr<Mesh>& mesh, const Vec3& scale) {
  if (!mesh || mesh->indices.size() < 3) return;
  for (std::uint32_t i : mesh->indices)
    if (i >= mesh->vertices.size()) return;  // the step reports it
  auto make = [vertices = mesh->vertices, indices = mesh->indices, scale] {
    return BuildTriangleShape(vertices, indices, scale);
  };
  pending_.push_back({mesh, mesh->version, scale, std::async(std::launch::async, make)});
}

std::optional<TriangleShape> MeshShapesAhead::Take(const Mesh& mesh, const Vec3& scale) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    // Locking yields null for a destroyed mesh, so a new mesh at the same address cannot match.
    if (it->mesh.lock().get() != &mesh || it->version != mesh.version || it->scale != scale)
      continue;
    // Blocks until the build is done if its thread is still running.
    TriangleShape shape = it->shape.get();
    pending_.erase(it);
    return shape;
  }
  return std::nullopt;
}

}  // namespace engine::physics_detail
