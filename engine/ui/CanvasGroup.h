#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

// Fades and locks a whole branch of the UI. Alpha multiplies down the hierarchy;
// `interactable` false disables every selectable below; `blocksRaycasts` false lets
// pointers pass through the branch's graphics to whatever lies under them.
// `ignoreParentGroups` starts a fresh chain here. A disabled group has no effect.
class CanvasGroup final : public Behaviour {
  FLUME_COMPONENT(CanvasGroup)
 public:
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  float alpha() const { return alpha_; }
  // Clamped to 0..1; not-a-number gives 1 with a log line.
  void SetAlpha(float a);

 private:
  float alpha_ = 1.0f;
};

// The combined effect of the canvas groups on an object and its ancestors.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState CanvasGroupStateFor(const GameObject* obj);

}  // namespace engine
