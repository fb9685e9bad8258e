/*
 * Moves and stretches model parts by weighted offsets from a recorded rest pose. AddTarget stores
 * the rest pose and the offsets, SetBlendShapeWeight stores a weight, and both end in Apply, which
 * rebuilds the whole part from its rest pose and the weights of the shapes. Nothing is added to
 * the pose the part has now, so the order in which weights are set doesn't matter.
 */
#include "engine/animation/BlendShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

int BlendShapes::AddBlendShape(const std::string& name) {
  shapes_.push_back({name, 0.0f, {}});
  return blendShapeCount() - 1;
}

void BlendShapes::AddTarget(int shape, Transform* part, const Vec3& positionDelta,
                            const Vec3& scaleDelta) {
  if (!ValidIndex(shape, "AddTarget") || !part) return;
  // Must come before Apply and happen once per part: by the time a second shape names it, the
  // first may have moved it.
  if (!RestOf(part)) rests_.push_back({part, part->localPosition(), part->localScale()});
  shapes_[static_cast<std::size_t>(shape)].targets.push_back({part, positionDelta, scaleDelta});
  Apply(part);
}

int BlendShapes::GetBlendShapeIndex(const std::string& name) const {
  for (std::size_t i = 0; i < shapes_.size(); ++i)
    if (shapes_[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& BlendShapes::GetBlendShapeName(int index) const {
  static const std::string none;
  if (!ValidIndex(index, "GetBlendShapeName")) return none;
  return shapes_[static_cast<std::size_t>(index)].name;
}

void BlendShapes::SetBlendShapeWeight(int index, float weight) {
  if (!ValidIndex(index, "SetBlendShapeWeight")) return;
  // std::clamp lets NaN through, and Apply would then spread it into the part's position and
  // scale.
  if (std::isnan(weight)) {
    Log("BlendShapes: weight is not a number on '" + gameObject()->name() + "'; using 0");
    weight = 0.0f;
  }
  Shape& shape = shapes_[static_cast<std::size_t>(index)];
  shape.weight = std::clamp(weight, 0.0f, kFullWeight);
  for (const Target& t : shape.targets)
    if (t.part) Apply(t.part.get());
}

float BlendShapes::GetBlendShapeWeight(int index) const {
  if (!ValidIndex(index, "GetBlendShapeWeight")) return 0.0f;
  return shapes_[static_cast<std::size_t>(index)].weight;
}

bool BlendShapes::ValidIndex(int index, const char* what) const {
  if (index >= 0 && index < blendShapeCount()) return true;
  Log(std::string("BlendShapes: ") + what + " has no blend shape " + std::to_string(index) +
      " on '" + (gameObject() ? gameObject()->name() : std::string("?")) + "' (it has " +
      std::to_string(blendShapeCount()) + ")");
  return false;
}

const BlendShapes::Rest* BlendShapes::RestOf(const Transform* part) const {
  for (const Rest& r : rests_)
    if (r.part.get() == part) return &r;
  return nullptr;
}

// Overwrites local position and scale, so a move made elsewhere lasts only until the next Apply.
// At weight 25, w is 0.25 and a delta of 0.4 adds 0.1; a second shape's change adds on top.
void BlendShapes::Apply(Transform* part) const {
  const Rest* rest = RestOf(part);
  if (!rest) return;
  Vec3 position = rest->position;
  Vec3 scale = rest->scale;
  for (const Shape& s : shapes_) {
    const float w = s.weight / kFullWeight;
    if (w == 0.0f) continue;
    for (const Target& t : s.targets) {
      if (t.part.get() != part) continue;
      position += t.positionDelta * w;
      scale += t.scaleDelta * w;
    }
  }
  part->SetLocalPosition(position);
  part->SetLocalScale(scale);
}

}  // namespace engine
