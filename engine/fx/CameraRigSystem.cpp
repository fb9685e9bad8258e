/*
 * Steps the enabled camera shots once per late update, chooses the live one and copies its pose to
 * a real camera. Shots stay in the list in the order they were enabled, which settles ties in
 * priority. The list holds Refs that can turn null, so each walk checks them before use.
 */
#include "engine/fx/CameraRigSystem.h"

#include <algorithm>

#include "engine/fx/StateDrivenCamera.h"
#include "engine/scene/Camera.h"

namespace engine {

void CameraRigSystem::Register(CameraShot* shot) {
  // Re-enabling moves a shot to the back: the later enabled wins a tie.
  Unregister(shot);
  shots_.emplace_back(shot);
}

void CameraRigSystem::Unregister(CameraShot* shot) {
  // Entries whose shot is gone are swept out along the way.
  shots_.erase(std::remove_if(shots_.begin(), shots_.end(),
                              [shot](const Ref<CameraShot>& r) { return !r || r.get() == shot; }),
               shots_.end());
}

bool CameraRigSystem::OwnedByARig(const CameraShot* shot) const {
  for (const Ref<CameraShot>& r : shots_) {
    auto* rig = dynamic_cast<StateDrivenCamera*>(r.get());
    // Only an enabled rig owns its cameras: once it is disabled, they compete as top-level shots
    // again.
    if (rig && rig != shot && rig->IsActiveAndEnabled() && rig->Owns(shot)) return true;
  }
  return false;
}

CameraShot* CameraRigSystem::Active() const {
  CameraShot* best = nullptr;
  for (const Ref<CameraShot>& r : shots_) {
    CameraShot* s = r.get();
    if (!s || !s->IsActiveAndEnabled() || OwnedByARig(s)) continue;
    // With >= the later of two equals wins: priorities 10, 20, 20 pick the third shot.
    if (!best || s->priority >= best->priority) best = s;
  }
  return best;
}

Camera* CameraRigSystem::OutputFor(CameraShot* shot) const {
  if (auto* rig = dynamic_cast<StateDrivenCamera*>(shot); rig && rig->outputCamera)
    return rig->outputCamera.get();
  return Camera::main();
}

void CameraRigSystem::OnLateUpdate(float dt, float unscaledDt) {
  // Shots only place the camera, and no one looks through it.
  if (!Engine::Get().Watched()) return;
  // Walks a copy, since a Step that enables or disables a shot would change shots_ and invalidate
  // the iteration.
  const std::vector<Ref<CameraShot>> shots = shots_;
  for (const Ref<CameraShot>& r : shots) {
    CameraShot* s = r.get();
    if (!s || !s->IsActiveAndEnabled()) continue;
    if (auto* rig = dynamic_cast<StateDrivenCamera*>(s))
      rig->Step(rig->ignoreTimeScale ? unscaledDt : dt, nullptr);
    else if (!OwnedByARig(s))
      s->Step(dt, nullptr);
  }
  CameraShot* active = Active();
  // With nothing to show, the real camera keeps its last placement.
  if (!active || !active->HasPose()) return;
  Camera* camera = OutputFor(active);
  if (!camera) return;
  const CameraPose pose = active->Pose();
  camera->transform()->SetPositionAndRotation(pose.position, pose.rotation);
  camera->fieldOfView = pose.fieldOfView;
}

}  // namespace engine
