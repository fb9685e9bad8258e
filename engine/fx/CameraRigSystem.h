#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/fx/CameraShot.h"

namespace engine {

class Camera;

// Moves every camera shot on after LateUpdate and the animators, picks the live
// top-level shot and puts the real camera where it says.
class CameraRigSystem final : public System {
 public:
  // After animators (100) and effects (200), before audio (500) hears the listener.
  int Priority() const override { return 300; }
  void OnLateUpdate(float dt, float unscaledDt) override;

  void Register(CameraShot* shot);
  void Unregister(CameraShot* shot);
  // The live shot that no rig owns (highest priority, the later enabled on a tie).
  CameraShot* Active() const;

 private:
  bool OwnedByARig(const CameraShot* shot) const;
  Camera* OutputFor(CameraShot* shot) const;

  std::vector<Ref<CameraShot>> shots_;
};

}  // namespace engine
