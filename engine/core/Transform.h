#pragma once

#include <cstdint>
#include <cstring>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Euler angles in degrees, applied Z first, then X, then Y.
Quat EulerDegrees(const Vec3& degrees);
Quat EulerDegrees(float x, float y, float z);
Vec3 ToEulerDegrees(const Quat& q);

// Bit for bit the same: a write of the same value is no change (and -0 is not +0).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Placement of a GameObject in its parent's space. +Z is forward, +Y up, +X right.
class Transform final : public Component {
  FLUME_COMPONENT(Transform)
 public:
  Transform();
  // Copies the local placement only; the hierarchy is rebuilt by Instantiate.
  Transform(const Transform& other);

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalPosition(const Vec3& p) {
    if (SameBits(p, localPosition_)) return;
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(const Quat& q) {
    const Quat n = glm::normalize(q);
    if (SameBits(n, localRotation_)) return;
    localRotation_ = n;
    Changed();
  }
  // For a rotation that already is what glm::normalize gave: SetLocalRotation without
  // normalizing it again (a held animation sets the same one every frame).
  void SetNormalizedLocalRotation(const Quat& n) {
    if (SameBits(n, localRotation_)) return;
    localRotation_ = n;
    Changed();
  }
  void SetLocalScale(const Vec3& s) {
    if (SameBits(s, localScale_)) return;
    localScale_ = s;
    Changed();
  }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

  Vec3 position() const {
    if (stale_) Refresh();
    return worldPosition_;
  }
  Quat rotation() const {
    if (stale_) Refresh();
    return worldRotation_;
  }
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  Vec3 lossyScale() const {
    if (stale_) Refresh();
    return worldScale_;
  }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerDegrees(degrees)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

  const Mat4& localToWorldMatrix() const {
    if (matrixStale_) RefreshMatrix();
    return world_;
  }
  const Mat4& worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
  }

  // Moves along an axis; in local space (the object's own frame) by default.
  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  // Turns in local space by a turn made with EulerDegrees: what Rotate of those degrees does.
  void Rotate(const Quat& turn) { SetLocalRotation(localRotation_ * turn); }
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

  Transform* parent() const { return parent_; }
  Transform* root();
  // keepWorld keeps the world placement; otherwise the local values stay.
  void SetParent(Transform* newParent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  // A direct child by name, or a path such as "a/b/c".
  Transform* Find(const std::string& nameOrPath) const;
  // Depth-first search of the whole subtree by name.
  Transform* FindDeep(const std::string& name) const;
  bool IsChildOf(const Transform* other) const;

  // Change stamps, for systems that keep their own copy of where things are (physics):
  // ChangeStamp() is the epoch in which this Transform's world placement last changed
  // (its own values, an ancestor's, or its parent). AdvanceEpoch() starts a new epoch
  // and returns it, so "ChangeStamp() < the epoch taken when I last looked" means
  // nothing moved since.
  std::uint64_t ChangeStamp() const { return stampKept_ ? changedAt_ : KeepStamp(); }
  static std::uint64_t AdvanceEpoch();

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  // The world values below are kept from the last read; a change to a placement marks
  // the subtree stale and stamps it. They are computed exactly as a fresh walk up the
  // hierarchy would, so cached and uncached answers are the same bits. The matrix is
  // made only when read (by this object's children, say): most moved objects are only
  // asked where they are.
  void Changed();
  void MarkSubtree();
  // The first read of a stamp works it out from the stamps above and keeps it from then on.
  std::uint64_t KeepStamp() const;
  void Refresh() const;
  void RefreshMatrix() const;

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 world_{1.0f};
  mutable Mat4 worldInverse_{1.0f};
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
  // A stale placement has a stale matrix, and a stale object's subtree is stale.
  mutable bool stale_ = true;
  mutable bool matrixStale_ = true;
  mutable bool inverseStale_ = true;
  // Stamps are kept up to date only where someone reads them: on a kept node, and on
  // the way down to one. Elsewhere changedAt_ is the last epoch this node itself changed
  // (or was marked in); its stamp is the latest of that and its parent's.
  mutable bool stampKept_ = false;
  mutable bool keptBelow_ = false;  // this node or one below keeps its stamp
  mutable std::uint64_t changedAt_ = 0;
};

}  // namespace engine
