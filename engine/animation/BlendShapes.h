#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

// Morph targets for models made of primitives. Each blend shape names parts of
// the model and how far each one moves and stretches at full weight (100); a
// part's pose is its rest pose plus every shape's change scaled by the shape's
// weight. Eyelids closing, a mouth opening: a face built from spheres morphs the
// way a skinned mesh's blend shapes would.
class BlendShapes final : public Component {
  FLUME_COMPONENT(BlendShapes)
 public:
  static constexpr float kFullWeight = 100.0f;

  // Adds an empty shape; returns its index. Names need not be unique.
  int AddBlendShape(const std::string& name);
  // Adds a part to a shape: its local position gains `positionDelta` and its local
  // scale `scaleDelta` at full weight. The part's rest pose is taken from where it
  // stands the first time any shape names it.
  void AddTarget(int shape, Transform* part, const Vec3& positionDelta, const Vec3& scaleDelta);

  int blendShapeCount() const { return static_cast<int>(shapes_.size()); }
  // -1 when no shape has the name.
  int GetBlendShapeIndex(const std::string& name) const;
  const std::string& GetBlendShapeName(int index) const;
  // Weights are clamped to 0..100 and applied to the parts at once. A bad index logs.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;

 private:
  struct Target {
    Ref<Transform> part;
    Vec3 positionDelta{0.0f};
    Vec3 scaleDelta{0.0f};
  };
  struct Shape {
    std::string name;
    float weight = 0.0f;
    std::vector<Target> targets;
  };
  struct Rest {
    Ref<Transform> part;
    Vec3 position{0.0f};
    Vec3 scale{1.0f};
  };
  bool ValidIndex(int index, const char* what) const;
  void Apply(Transform* part) const;
  const Rest* RestOf(const Transform* part) const;

  std::vector<Shape> shapes_;
  std::vector<Rest> rests_;
};

}  // namespace engine
