/*
 * Builds a looks-only copy of a vehicle body and rider from the player's set-up and poses it from
 * recorded samples. Build clears the earlier copy, creates one root object and hangs the body and
 * the rider under it, then looks up the rider's bones by name. After that, Find turns a race time
 * into two sample indexes and a fraction, which Apply blends into the root's place, the rider's
 * visibility and the bone turns. Apply and Show do nothing while no root exists.
 */
#include "game/ghost/GhostModel.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/MeshRenderer.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerScript.h"
#include "game/rider/VehicleSettings_Gameplay.h"

namespace game {

namespace {

// The copy of one renderer: the same shape, see-through, casting no shadow.
void CopyLooks(const engine::GameObject& from, engine::GameObject& to, float opacity) {
  const auto* r = from.GetComponent<engine::MeshRenderer>();
  // A switched-off renderer is not copied, so the player must still be visible when a copy is
  // built.
  if (!r || !r->IsEnabled()) return;
  auto* copy = to.AddComponent<engine::MeshRenderer>();
  copy->shape = r->shape;
  copy->size = r->size;
  copy->offset = r->offset;
  copy->mesh = r->mesh;
  copy->material = r->material;
  copy->castShadows = false;
  // At full opacity the material stays as it was, with no tint and no transparency.
  if (opacity < 1.0f) {
    copy->material.transparent = true;
    // A pale, cool tint tells the ghost from the player's own vehicle at a glance.
    copy->material.color =
        glm::mix(copy->material.color, engine::Vec4(0.7f, 0.9f, 1.0f, 1.0f), 0.55f);
    // Scaled after the mix, because the tint's own alpha of 1 pulls the alpha up first: an opaque
    // material stays at 1 and ends at 0.45 for an opacity of 0.45.
    copy->material.color.a *= opacity;
  }
}

// Recursive: `to` receives only the looks of `from`, its placement being the caller's job, while
// each child is created with its local placement and then descended into. Names are carried over
// because Build finds the bones by name.
void CopyTree(const engine::Transform& from, engine::Transform& to, float opacity) {
  CopyLooks(*from.gameObject(), *to.gameObject(), opacity);
  for (const engine::Transform* child : from.children()) {
    // Skips the whole branch below an inactive child.
    if (!child->gameObject()->ActiveSelf()) continue;
    engine::GameObject* c = engine::Engine::Get().CreateObject(child->gameObject()->name(), &to);
    c->transform()->SetLocalPosition(child->localPosition());
    c->transform()->SetLocalRotation(child->localRotation());
    c->transform()->SetLocalScale(child->localScale());
    CopyTree(*child, *c->transform(), opacity);
  }
}

// A copy of `from` under `parent`, placed as `from` sits relative to `frame`.
engine::GameObject* CopyAt(const engine::Transform& from, engine::Transform& parent,
                           const engine::Vec3& position, const engine::Quat& rotation,
                           float opacity) {
  engine::GameObject* c = engine::Engine::Get().CreateObject(from.gameObject()->name(), &parent);
  c->transform()->SetLocalPosition(position);
  c->transform()->SetLocalRotation(rotation);
  c->transform()->SetLocalScale(from.localScale());
  CopyTree(from, *c->transform(), opacity);
  return c;
}

}  // namespace

bool GhostModel::Build(const PlayerScript& setup, const GhostRun& run, float opacity,
                       const std::string& name) {
  // Runs before the checks, so a failed Build leaves no copy at all.
  Destroy();
  // A negative index turns into a huge unsigned value, so the range checks below reject it like
  // one past the end.
  const auto vehicle = static_cast<std::size_t>(run.vehicle);
  const auto character = static_cast<std::size_t>(run.character);
  const VehicleSettings_Gameplay* body =
      vehicle < setup.vehiclesSettings.size() ? setup.vehiclesSettings[vehicle].get() : nullptr;
  const IK_Snap_new* rider = character < setup.characters.size()
                                 ? setup.characters[character].characterIKSnap.get()
                                 : nullptr;
  if (!body && !rider) return false;
  engine::GameObject* root = engine::Engine::Get().CreateObject(name);
  root_ = root;
  const engine::Transform& vehicleRoot = *setup.transform();
  if (body) {
    const engine::Transform& b = *body->transform();
    // The body is placed relative to the player's root, since the recorded positions that Apply
    // gives to the copy's root are those of the player's root.
    const engine::Vec3 at = vehicleRoot.InverseTransformPoint(b.position());
    const engine::Quat turn = glm::inverse(vehicleRoot.rotation()) * b.rotation();
    CopyAt(b, *root->transform(), at, turn, opacity);
  }
  if (rider) {
    // The seat comes from the run, not from where the set-up's rider happens to be now.
    rider_ = CopyAt(*rider->transform(), *root->transform(), run.seatPosition, run.seatRotation,
                    opacity);
    for (std::size_t i = 0; i < kGhostBones.size(); ++i)
      bones_[i] = rider_->transform()->FindDeep(engine::HumanBodyBoneName(kGhostBones[i]));
  }
  return true;
}

void GhostModel::Apply(const GhostPose& a, const GhostPose& b, float t) {
  if (!root_) return;
  root_->transform()->SetPositionAndRotation(glm::mix(a.position, b.position, t),
                                             glm::slerp(a.rotation, b.rotation, t));
  // Flags cannot be blended, so the closer sample decides; at exactly 0.5 that is `b`.
  const GhostPose& nearest = t < 0.5f ? a : b;
  if (rider_) rider_->SetActive((nearest.flags & kRiderShown) != 0);
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i]) bones_[i]->SetLocalRotation(glm::slerp(a.bones[i], b.bones[i], t));
}

void GhostModel::Show(bool on) {
  if (root_) root_->SetActive(on);
}

void GhostModel::Destroy() {
  if (root_) engine::Destroy(root_.get());
  // Emptying the references makes built() false at once and keeps Apply off the old bones.
  root_ = {};
  rider_ = {};
  bones_ = {};
}

// Needs samples in rising order of race time. With samples at 0, 1 and 3 seconds, a race time of 2
// gives a = 1, b = 2 and t = 0.5. An empty run gives 0, 0, so the caller must check for samples
// before indexing.
void GhostModel::Find(const GhostRun& run, float raceTime, std::size_t& a, std::size_t& b,
                      float& t) {
  a = b = 0;
  t = 0.0f;
  const auto& poses = run.poses;
  if (poses.empty()) return;
  // The first sample taken after the clock read raceTime; the one before it leads in.
  const auto after =
      std::upper_bound(poses.begin(), poses.end(), raceTime,
                       [](float time, const GhostPose& p) { return time < p.raceTime; });
  // Earlier than the first sample: both indexes stay on it.
  if (after == poses.begin()) return;
  // At or past the last sample's time the copy holds the last pose.
  if (after == poses.end()) {
    a = b = poses.size() - 1;
    return;
  }
  b = static_cast<std::size_t>(after - poses.begin());
  a = b - 1;
  const float span = poses[b].raceTime - poses[a].raceTime;
  t = span > 0.0f ? std::clamp((raceTime - poses[a].raceTime) / span, 0.0f, 1.0f) : 1.0f;
}

}  // namespace game
