#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace engine {

// Where a camera should be this frame.
struct CameraPose {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

// Something that can drive the real camera: a single virtual camera or a rig of
// them. Of all enabled shots that no rig owns, the one with the highest
// priority is live (the later enabled wins a tie). Game code hands the live
// shot its follow and look-at targets at run time; a rig passes its own to the
// cameras it owns that have none.
class CameraShot : public Behaviour {
 public:
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  int priority = 10;

  // The live top-level shot, or null when there is none.
  static CameraShot* Active();

  // Moves the shot on by dt and returns its pose. `inherited` supplies targets
  // from an owning rig.
  virtual CameraPose Step(float dt, const CameraShot* inherited) = 0;
  // The pose of the last Step.
  virtual CameraPose Pose() const = 0;
  // False while the shot has nothing to show (a rig none of whose cameras is live yet).
  virtual bool HasPose() const { return true; }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
