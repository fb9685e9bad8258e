#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/spline/Spline.h"

namespace engine {

// Extrudes a rectangle (`width` x `height`, centred on the path) along a spline into
// a mesh for the MeshRenderer on the same object (added when missing): a Channel is
// open at the top like a water chute, a Tube is closed, a Roof is the top alone (a
// see-through lid over a channel). `offset` moves the rectangle off the path in its
// own (right, up) axes, so a rider can run along the path just above the floor.
// Faces point inwards, since
// riders are inside. Builds on its first Update, and again when the spline changes
// (with `autoRefresh`). `cache` lets clones share the mesh their original built.
// The physics collider is attached by whoever wires physics: read `mesh` and
// WantsCollider().
class SplineMeshGenerator final : public Behaviour {
  FLUME_COMPONENT(SplineMeshGenerator)
 public:
  enum class CrossSection { Channel, Tube, Roof };

  Ref<engine::Spline> spline;  // the spline on the same object when unset
  CrossSection shape = CrossSection::Tube;
  float width = 20.0f;
  float height = 2.0f;
  Vec2 offset{0.0f, 0.0f};
  float ringsPerUnit = 1.0f;  // cross-sections per unit of spline length
  // Drops cross-sections on straight stretches (where the direction turns less than
  // `optimizeAngle` degrees since the last one kept).
  bool optimize = false;
  float optimizeAngle = 1.0f;
  bool cache = true;
  bool swapUV = false;
  bool addCollider = true;
  bool autoRefresh = true;
  std::shared_ptr<Mesh> mesh;

  SplineMeshGenerator() = default;
  SplineMeshGenerator(const SplineMeshGenerator& other);

  bool IsInitialized() const { return initialized_; }
  bool WantsCollider() const { return addCollider; }
  // Builds the mesh now; false (with a log line) when there is nothing to extrude.
  bool Refresh();

  void Update() override;

 private:
  engine::Spline* Source() const;

  bool initialized_ = false;
  std::uint64_t builtVersion_ = 0;
};

}  // namespace engine
