/*
 * Treats the local position, rotation and scale as the source of truth and derives the world
 * values and matrices from them on demand. A setter writes a local value and calls Changed(),
 * which marks the subtree stale and stamps it with the current epoch; the next read refreshes the
 * node through its parents. World-space setters first convert into the parent's space and then
 * take the same path. parent_ and the parent's children_ must agree, so both are changed together
 * when a node is detached or given a new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Quat EulerDegrees(float x, float y, float z) {
  const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
  // Z is applied first, then X, then Y.
  return glm::normalize(qy * qx * qz);
}

Quat EulerDegrees(const Vec3& d) { return EulerDegrees(d.x, d.y, d.z); }

Vec3 ToEulerDegrees(const Quat& qIn) {
  // Decomposes R = Ry * Rx * Rz; angles are returned in [0, 360).
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Row 1, column 2 of R (m[col][row] in glm) is -sin(x).
  const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of ±90 degrees (beyond about 89.7) cos(x) is almost 0, so both arguments of each
  // atan2 would be little more than rounding noise.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole yaw into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  // Negative angles move up a turn: -90 becomes 270. Rounding noise just below zero, say -0.0001,
  // would come out as 359.9999, so the last step snaps it to 0.
  auto wrap = [](float rad) {
    float deg = glm::degrees(rad);
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 359.9995f) deg = 0.0f;
    return deg;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

namespace {
// Shared by all Transforms; it only grows, so stamps can be compared with each other.
std::uint64_t g_epoch = 1;
}  // namespace

// Returns the value after the increment: if this gives 5, earlier changes carry at most 4 and
// later ones at least 5.
std::uint64_t Transform::AdvanceEpoch() { return ++g_epoch; }

Transform::Transform() : changedAt_(g_epoch) {}

// The stale flags keep their initial true, so the copy works out its world values on first read
// instead of taking over those of the source.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_),
      changedAt_(g_epoch) {}

void Transform::Changed() {
  // A stale node's subtree is stale. Below a node marked in this epoch every kept stamp
  // is marked too, and where no stamp is kept only the stale marks matter: in both
  // cases the walk stops.
  const bool done = stale_ && (changedAt_ == g_epoch || !keptBelow_);
  // The test above needs the old stamp, so it comes before this write. The node itself is stamped
  // even when the walk below is skipped.
  changedAt_ = g_epoch;
  if (!done) MarkSubtree();
}

void Transform::MarkSubtree() {
  // All three flags go up together: localToWorldMatrix() tests only matrixStale_ and would hand
  // out the old matrix if just stale_ were set.
  stale_ = matrixStale_ = inverseStale_ = true;
  changedAt_ = g_epoch;
  for (Transform* c : children_) {
    if (c->stale_ && (c->changedAt_ == g_epoch || !c->keptBelow_)) continue;
    // Most of a moved subtree is leaves: they are marked here, without a call each.
    if (!c->children_.empty()) {
      c->MarkSubtree();
    } else {
      c->stale_ = c->matrixStale_ = c->inverseStale_ = true;
      c->changedAt_ = g_epoch;
    }
  }
}

std::uint64_t Transform::KeepStamp() const {
  std::uint64_t at = changedAt_;
  // The climb ends at the first ancestor that keeps its stamp, since that one already covers
  // everything above it. With an own stamp of 3, a parent at 7 and a kept grandparent at 5, the
  // result is 7.
  for (const Transform* a = parent_; a; a = a->parent_) {
    at = std::max(at, a->changedAt_);
    if (a->stampKept_) break;
  }
  changedAt_ = at;
  stampKept_ = true;
  // Flags the way up so that a later change to an ancestor walks down to this node even through
  // stale ones. Above a flagged node all are flagged, so the loop can stop there.
  for (const Transform* a = this; a && !a->keptBelow_; a = a->parent_) a->keptBelow_ = true;
  return at;
}

void Transform::Refresh() const {
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    const Mat4& parentWorld = parent_->localToWorldMatrix();
    worldPosition_ = Vec3(parentWorld * Vec4(localPosition_, 1.0f));
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    // Read directly, without a stale check: the calls above have already refreshed the parent.
    // Scales multiply per axis, so 2 over 0.5 gives 1.
    worldScale_ = parent_->worldScale_ * localScale_;
  }
  stale_ = false;
}

void Transform::RefreshMatrix() const {
  // If matrixStale_ were cleared while stale_ stayed true, a later Changed() could take the node
  // as already marked and leave an outdated matrix in use.
  if (stale_) Refresh();
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  matrixStale_ = false;
}

const Mat4& Transform::worldToLocalMatrix() const {
  // Reading localToWorldMatrix() clears matrixStale_ but not inverseStale_, which is how an
  // inverse that is still outdated gets noticed here.
  if (matrixStale_ || inverseStale_) {
    worldInverse_ = glm::inverse(localToWorldMatrix());
    inverseStale_ = false;
  }
  return worldInverse_;
}

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
  // Solves parent * local = q for local; normalizing keeps rounding errors from building up over
  // repeated writes.
  const Quat n =
      parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : glm::normalize(q);
  if (SameBits(n, localRotation_)) return;
  localRotation_ = n;
  Changed();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
  // A local delta is rotated but not scaled: (0, 0, 1) moves one world unit forward even under a
  // scaled parent.
  SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat r = EulerDegrees(eulerDegrees);
  // The side of the product picks the axes: on the left the turn is about world axes, on the right
  // about the object's own.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (glm::length(dir) < 1e-6f) return;
  const Vec3 f = glm::normalize(dir);
  Vec3 up = worldUp;
  // An up vector parallel to the view direction leaves the roll undefined. With the default up,
  // looking straight up or down takes +Z instead.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
  // glm's quatLookAt looks down -Z; our forward is +Z.
  SetRotation(glm::quatLookAtLH(f, up));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // Erasing this way keeps the remaining siblings in order, which GetChild and GetSiblingIndex
  // depend on.
  sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  parent_ = nullptr;
  Changed();
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // A cycle would make the walks up parent_ endless.
  if (newParent && (newParent == this || newParent->IsChildOf(this))) {
    LogError("Transform.SetParent: cannot parent '" + gameObject()->name() +
             "' under itself or one of its children");
    return;
  }
  // Taken before detaching, because the world values change as soon as the parent does.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  // The new ancestors must know that a kept stamp now lies below them, or their changes could stop
  // short of it.
  if (keptBelow_)
    for (Transform* a = newParent; a && !a->keptBelow_; a = a->parent_) a->keptBelow_ = true;
  // Needed even after DetachFromParent(), which returns early for a node that had no parent.
  Changed();
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
    // Divides the parent's scale out: world 3 under a parent of 2 gives local 1.5. An axis on
    // which the parent is 0 can't be divided, so it takes the world value.
    SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
  }
  GameObject* go = gameObject();
  if (go) {
    // The flag is only ever added here: an object that was once under a template keeps it after
    // moving away.
    go->isTemplate_ = go->isTemplate_ || (newParent && newParent->gameObject()->isTemplate_);
    go->RefreshActiveInHierarchy();
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    LogError("Transform.GetChild: index " + std::to_string(index) + " out of range on '" +
             gameObject()->name() + "'");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

Transform* Transform::Find(const std::string& path) const {
  const auto slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name() != head) continue;
    if (slash == std::string::npos) return c;
    // Siblings may share a name: for "a/b", if the first "a" has no "b", the search goes on with
    // the next "a".
    if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

Transform* Transform::FindDeep(const std::string& name) const {
  for (Transform* c : children_) {
    // A child is tested before its descendants, but an earlier sibling's whole subtree comes
    // before a later sibling.
    if (c->gameObject()->name() == name) return c;
    if (Transform* d = c->FindDeep(name)) return d;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  // The walk starts at this node, so a Transform counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

}  // namespace engine
