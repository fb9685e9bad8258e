/*
 * Picks one virtual camera by animator bools and works out the rig's pose, blending when the pick
 * changes. Step moves the owned cameras first, then asks LiveCamera for the pick, restarts the
 * blend if it changed, and mixes towards the live camera's current pose. The result stays in
 * `pose_`, which Pose() returns and the next blend starts from.
 */
#include "engine/fx/StateDrivenCamera.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

namespace {
// Smoothstep: 0.25 gives 0.156 and 0.5 gives 0.5; the slope is zero at both ends, so blends start
// and stop gently.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
  return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}
}  // namespace

Animator* StateDrivenCamera::ResolveAnimator() const {
  if (animatedTarget) return animatedTarget.get();
  return GetComponent<Animator>();
}

// Entry order is priority. An entry with a missing or disabled camera is passed over even while
// its bool is true.
VirtualCamera* StateDrivenCamera::LiveCamera() const {
  if (Animator* a = ResolveAnimator()) {
    for (const CameraShotEntry& e : entries) {
      VirtualCamera* cam = e.camera.get();
      if (cam && cam->IsActiveAndEnabled() && a->GetBool(e.parameter)) return cam;
    }
  }
  VirtualCamera* fallback = defaultCamera.get();
  return fallback && fallback->IsActiveAndEnabled() ? fallback : nullptr;
}

bool StateDrivenCamera::Owns(const CameraShot* shot) const {
  if (!shot) return false;
  if (defaultCamera.get() == shot) return true;
  return std::any_of(entries.begin(), entries.end(),
                     [shot](const CameraShotEntry& e) { return e.camera.get() == shot; });
}

float StateDrivenCamera::BlendProgress() const {
  if (!blend_.active || blendTime <= 0.0f) return 1.0f;
  // Frame times do not add up exactly; a blend within a few microseconds of its end is done.
  if (blend_.elapsed + 1e-5f >= blendTime) return 1.0f;
  return std::clamp(blend_.elapsed / blendTime, 0.0f, 1.0f);
}

CameraPose StateDrivenCamera::Step(float dt, const CameraShot*) {
  // Every owned camera keeps tracking, so the one cut or blended to is already in place.
  std::vector<VirtualCamera*> stepped;
  // One camera may serve several entries or also be the default; a second step would damp it twice
  // in one frame.
  auto stepOnce = [&](VirtualCamera* cam) {
    if (!cam || !cam->IsActiveAndEnabled()) return;
    if (std::find(stepped.begin(), stepped.end(), cam) != stepped.end()) return;
    stepped.push_back(cam);
    cam->Step(dt, this);
  };
  for (const CameraShotEntry& e : entries) stepOnce(e.camera.get());
  stepOnce(defaultCamera.get());

  VirtualCamera* live = LiveCamera();
  if (blend_.live.get() != live || !blend_.started) {
    blend_.active = blend_.started && live && blendTime > 0.0f;
    // Starting from the last pose given out keeps a change in mid-blend from jumping.
    blend_.from = pose_;
    blend_.elapsed = 0.0f;
    blend_.live = live;
    blend_.started = true;
  }
  // With no live camera the rig holds its last pose.
  const CameraPose target = live ? live->Pose() : pose_;
  if (live) hasPose_ = true;
  if (!blend_.active) {
    pose_ = target;
    return pose_;
  }
  blend_.elapsed += std::max(0.0f, dt);
  const float t = BlendProgress();
  pose_ = Mix(blend_.from, target, Smooth(t));
  if (t >= 1.0f) blend_.active = false;
  return pose_;
}

}  // namespace engine
