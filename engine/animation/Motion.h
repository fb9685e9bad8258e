#pragma once

#include <cmath>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Transform.h"

namespace engine {

// Which local property of a transform a track moves. Rotations are keyed as Euler
// degrees and eased component by component, so a key of 360 spins a whole turn.
enum class MotionChannel { Position, Rotation, Scale };

// The keys of one property of one transform over a state's (or clip's) time.
struct MotionTrack {
  Ref<Transform> target;  // none: the animated object itself
  MotionChannel channel = MotionChannel::Position;

  // Keys must come in time order.
  MotionTrack& Key(float time, const Vec3& value);
  Vec3 Sample(float time) const;
  // The rotation of keyed Euler degrees as Transform::SetLocalRotation keeps it
  // (normalized); a state held at its end asks for the same degrees every frame, so the
  // last answer is kept.
  Quat Rotation(const Vec3& degrees) const;

 private:
  AnimationCurve x, y, z;
  // Past this time every curve gives its last key: a finished state samples nothing.
  float heldAfter_ = -INFINITY;
  Vec3 heldValue_{0.0f};
  mutable bool hasLastRotation_ = false;
  mutable Vec3 lastDegrees_{0.0f};
  mutable Quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

// What a state or clip does to transforms while it plays: keyed local positions,
// rotations and scales, set every animation step. Before its first key and after
// its last a track holds the value of that key, so a finished motion stays put.
struct Motion {
  std::vector<MotionTrack> tracks;

  bool empty() const { return tracks.empty(); }
  // The track of that target and channel, added when there is none yet.
  MotionTrack& Track(Transform* target, MotionChannel channel);
  const MotionTrack* Find(const Transform* target, MotionChannel channel) const;
  // Sets every track's property at `time`; tracks without a target move `self`.
  void Apply(Transform* self, float time) const;
};

// A cross-fade between two motions: properties both move are mixed by `weight`
// (0 all `from`, 1 all `to`); the others follow the one that moves them.
void ApplyMotionBlend(Transform* self, const Motion& from, float fromTime, const Motion& to,
                      float toTime, float weight);

}  // namespace engine
