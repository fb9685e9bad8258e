#pragma once

#include <string>
#include <vector>

#include "engine/fx/CameraShot.h"
#include "engine/fx/VirtualCamera.h"

namespace engine {

class Animator;
class Camera;

// A bool parameter of the rig's animator and the shot it selects.
struct CameraShotEntry {
  std::string parameter;
  Ref<VirtualCamera> camera;
};

// The race camera: a set of virtual cameras, one of which is live, chosen by
// bool parameters of an Animator ("InAir", "splineCam", "Crash"...). The first
// entry whose bool is true is live, else `defaultCamera`. A change of shot
// blends over `blendTime`. When this rig is the live shot the camera system
// moves `outputCamera` (or Camera::main()) to its pose after every LateUpdate.
class StateDrivenCamera final : public CameraShot {
  FLUME_COMPONENT(StateDrivenCamera)
 public:
  Ref<Animator> animatedTarget;  // unset: the Animator on this object
  std::vector<CameraShotEntry> entries;
  Ref<VirtualCamera> defaultCamera;
  float blendTime = 0.5f;
  Ref<Camera> outputCamera;
  bool ignoreTimeScale = false;

  void AddEntry(const std::string& parameter, VirtualCamera* camera) {
    entries.push_back({parameter, camera});
  }
  // The shot chosen by the animator right now.
  VirtualCamera* LiveCamera() const;
  bool IsBlending() const { return blend_.active; }
  // 0..1 through the current blend; 1 when none runs.
  float BlendProgress() const;
  bool Owns(const CameraShot* shot) const;

  CameraPose Step(float dt, const CameraShot* inherited) override;
  CameraPose Pose() const override { return pose_; }
  bool HasPose() const override { return hasPose_; }

 private:
  Animator* ResolveAnimator() const;
  struct Blend {
    Blend() = default;
    Blend(const Blend&) {}
    Blend& operator=(const Blend&) { return *this; }
    bool active = false;
    float elapsed = 0.0f;
    CameraPose from;
    Ref<VirtualCamera> live;
    bool started = false;
  };
  Blend blend_;
  CameraPose pose_;
  bool hasPose_ = false;
};

}  // namespace engine
