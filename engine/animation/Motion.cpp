/*
 * Plays keyed tracks of position, rotation and scale onto Transforms, alone or cross-faded between
 * two motions. Key builds a track's three curves, Sample reads them at a time, and Set writes the
 * result to the track's channel. Rotation keys are Euler degrees and become quaternions only on
 * writing. A track is identified by its target and channel, which is how a blend pairs the tracks
 * of both motions.
 */
#include "engine/animation/Motion.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {

void Set(Transform* t, const MotionTrack& track, const Vec3& v) {
  switch (track.channel) {
    case MotionChannel::Position:
      t->SetLocalPosition(v);
      break;
    case MotionChannel::Rotation:
      t->SetNormalizedLocalRotation(track.Rotation(v));
      break;
    case MotionChannel::Scale:
      t->SetLocalScale(v);
      break;
  }
}

// Rotations are mixed as quaternions to take the short way: halfway from 350 to 10 degrees about
// one axis is 0, where mixing the angles would give 180.
void SetMixed(Transform* t, const MotionTrack& track, const Vec3& a, const Vec3& b, float w) {
  if (track.channel == MotionChannel::Rotation)
    t->SetLocalRotation(glm::slerp(EulerDegrees(a), EulerDegrees(b), w));
  else
    Set(t, track, a + (b - a) * w);
}

// A track without a target moves the object the motion is applied to.
Transform* TargetOf(const MotionTrack& track, Transform* self) {
  return track.target ? track.target.get() : self;
}

}  // namespace

MotionTrack& MotionTrack::Key(float time, const Vec3& value) {
  // A late key is logged but still added.
  if (!x.keys.empty() && time < x.keys.back().x)
    LogError("Motion: a key at " + std::to_string(time) + " s comes after one at " +
             std::to_string(x.keys.back().x) + " s; keys go in time order");
  x.keys.emplace_back(time, value.x);
  y.keys.emplace_back(time, value.y);
  z.keys.emplace_back(time, value.z);
  // Evaluate gives a curve's last key once the time is past both its first and last key.
  for (const AnimationCurve* c : {&x, &y, &z})
    heldAfter_ = std::max({heldAfter_, c->keys.front().x, c->keys.back().x});
  // Sample returns this without evaluating the curves once time is past heldAfter_, so both are
  // refreshed with every key.
  heldValue_ = {x.keys.back().y, y.keys.back().y, z.keys.back().y};
  return *this;
}

Vec3 MotionTrack::Sample(float time) const {
  if (time > heldAfter_) return heldValue_;
  return {x.Evaluate(time), y.Evaluate(time), z.Evaluate(time)};
}

Quat MotionTrack::Rotation(const Vec3& degrees) const {
  // A held track gives the same degrees again and again, so the last conversion is kept.
  if (!hasLastRotation_ || !SameBits(degrees, lastDegrees_)) {
    lastRotation_ = glm::normalize(EulerDegrees(degrees));
    lastDegrees_ = degrees;
    hasLastRotation_ = true;
  }
  return lastRotation_;
}

MotionTrack& Motion::Track(Transform* target, MotionChannel channel) {
  for (MotionTrack& t : tracks)
    if (t.target.get() == target && t.channel == channel) return t;
  MotionTrack t;
  t.target = target;
  t.channel = channel;
  tracks.push_back(std::move(t));
  return tracks.back();
}

const MotionTrack* Motion::Find(const Transform* target, MotionChannel channel) const {
  for (const MotionTrack& t : tracks)
    if (t.target.get() == target && t.channel == channel) return &t;
  return nullptr;
}

void Motion::Apply(Transform* self, float time) const {
  for (const MotionTrack& track : tracks)
    if (Transform* t = TargetOf(track, self)) Set(t, track, track.Sample(time));
}

void ApplyMotionBlend(Transform* self, const Motion& from, float fromTime, const Motion& to,
                      float toTime, float weight) {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  for (const MotionTrack& track : from.tracks) {
    // Tracks found in both motions are left to the second loop. One found in a single motion is
    // written at full strength, whatever the weight.
    if (to.Find(track.target.get(), track.channel)) continue;
    if (Transform* t = TargetOf(track, self)) Set(t, track, track.Sample(fromTime));
  }
  for (const MotionTrack& track : to.tracks) {
    Transform* t = TargetOf(track, self);
    if (!t) continue;
    // Targets are compared as stored: a track without a target doesn't pair with one that names
    // self.
    const MotionTrack* old = from.Find(track.target.get(), track.channel);
    if (old)
      SetMixed(t, track, old->Sample(fromTime), track.Sample(toTime), w);
    else
      Set(t, track, track.Sample(toTime));
  }
}

}  // namespace engine
