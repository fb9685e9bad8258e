#pragma once

#include "engine/fx/CameraShot.h"

namespace engine {

// How the follow offset is turned with the follow target.
enum class FollowBinding {
  World,        // the offset is in world axes
  TargetLocal,  // the offset turns fully with the target
  TargetYaw     // the offset turns with the target's heading only (stays upright)
};

// One camera shot: it keeps `followOffset` from its follow target, turns to its
// look-at target, and moves its own transform there with damping. Without a
// follow target it stays where the scene put it; without a look-at target it
// keeps its own rotation.
class VirtualCamera final : public CameraShot {
  FLUME_COMPONENT(VirtualCamera)
 public:
  Vec3 followOffset{0.0f, 2.0f, -6.0f};
  FollowBinding binding = FollowBinding::TargetYaw;
  // Seconds to catch up with the target (about 99%); 0 follows rigidly.
  float damping = 0.3f;
  float lookAtDamping = 0.0f;
  Vec3 lookAtOffset{0.0f};
  float fieldOfView = 60.0f;

  CameraPose Step(float dt, const CameraShot* inherited) override;
  CameraPose Pose() const override;

  // Skips the damping on the next step (after a cut or a respawn).
  void SnapNextStep() { snap_.on = true; }

 private:
  Vec3 DesiredPosition(const Transform* target) const;
  struct Snap {
    Snap() = default;
    Snap(const Snap&) {}  // a clone snaps to its own targets first
    Snap& operator=(const Snap&) { return *this; }
    bool on = true;
  };
  Snap snap_;
};

}  // namespace engine
