/*
 * Moves an object along a spline on each Update: Advance turns speed into a new relative position,
 * raises events for the control points passed and for the end, then places the Transform.
 * Listeners may move the follower during an event, so the spline and position are compared
 * afterwards and the rest of the step gives way if they changed. During a timed switch the
 * follower advances on the old and the target spline together, and the two poses are blended by
 * elapsed time.
 */
#include "engine/spline/SplineController.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// ---------------------------------------------------------------- event arguments

const ControlPoint* SplineControllerEventArgs::GetControlPoint() const {
  engine::Spline* s = Spline.get();
  if (!s || ControlPoint < 0 || ControlPoint >= s->ControlPointCount()) return nullptr;
  return &s->controlPoints()[ControlPoint];
}

// Rewrites only the fields of these arguments. The controller does not read them back after the
// event, so a listener has to pass them on itself, for example to SwitchTo.
void SplineControllerEventArgs::Follow(engine::Spline* spline, int cp, SplineHeading heading) {
  if (!spline || cp < 0 || cp >= spline->ControlPointCount()) {
    LogError("SplineControllerEventArgs.Follow: no control point " + std::to_string(cp) +
             " on the target spline; staying put");
    return;
  }
  Spline = spline;
  ControlPoint = cp;
  RelativePosition = spline->ControlPointRelativePosition(cp);
  switch (heading) {
    case SplineHeading::Forward:
      Direction = 1;
      break;
    case SplineHeading::Backward:
      Direction = -1;
      break;
    case SplineHeading::Auto:
      // A point at the very end leaves no way forward, so the follower heads back from it.
      Direction = RelativePosition >= 1.0f ? -1 : 1;
      break;
  }
}

bool SplineControllerEventArgs::FollowUp() {
  const engine::ControlPoint* cp = GetControlPoint();
  if (!cp || !cp->FollowUp.IsSet()) return false;
  Follow(cp->FollowUp.Spline.get(), cp->FollowUp.CP, cp->FollowUpHeading);
  return true;
}

// ---------------------------------------------------------------- moving

void SplineController::Update() { Advance(Time::deltaTime()); }

float SplineController::Step(engine::Spline& s, float relative, float dt) const {
  float len = s.WorldLength();
  if (len <= 0.0f) return relative;
  // Dividing by the world length makes Speed world units per second: Speed 5 for 0.1 s on a length
  // of 50 moves 0.01.
  return relative + Speed * dt / len * static_cast<float>(Direction);
}

void SplineController::Advance(float dt) {
  if (switching_) {
    AdvanceSwitch(dt);
    if (!switching_) {  // the switch is over: ride the new spline from here
      PlaceOnSpline();
      return;
    }
  }
  engine::Spline* s = Spline.get();
  if (!s || s->SegmentCount() == 0) return;
  float from = RelativePosition;
  float to = Step(*s, from, dt);
  float clamped = std::clamp(to, 0.0f, 1.0f);
  // Stored before the events, so listeners see the new position and a later difference from it
  // means that one of them moved the follower.
  RelativePosition = clamped;
  bool stillOurs = PassControlPoints(from, to);
  // The test against `from` keeps a follower resting at an end from raising the event again each
  // frame: from 1.0 to 1.02 clamps back to 1.0.
  if (stillOurs && clamped != from && (to >= 1.0f || to <= 0.0f)) ArriveAtEnd(to);
  if (switching_)
    PlaceBlended();
  else
    PlaceOnSpline();
}

// Raises the control-point event for each point passed on the way from -> to.
// False when a listener moved the follower elsewhere.
bool SplineController::PassControlPoints(float from, float to) {
  engine::Spline* s = Spline.get();
  int n = s->ControlPointCount();
  for (int k = 0; k < n; ++k) {
    int i = Direction > 0 ? k : n - 1 - k;
    float at = s->ControlPointRelativePosition(i);
    // The start is excluded and the landing point included, so a point landed on exactly is raised
    // now and not again on the next step.
    bool passed = Direction > 0 ? (at > from && at <= to) : (at < from && at >= to);
    if (!passed) continue;
    SplineControllerEventArgs e{this, Ref<engine::Spline>(s), i, at, Direction};
    OnControlPointReached.Invoke(e);
    // A listener moved the follower onto another spline or point: stop here.
    if (Spline.get() != s || RelativePosition != std::clamp(to, 0.0f, 1.0f)) return false;
  }
  return true;
}

void SplineController::ArriveAtEnd(float to) {
  engine::Spline* s = Spline.get();
  float end = to >= 1.0f ? 1.0f : 0.0f;
  int cp = end >= 1.0f ? s->ControlPointCount() - 1 : 0;
  SplineControllerEventArgs e{this, Ref<engine::Spline>(s), cp, end, Direction};
  OnEndReached.Invoke(e);
  if (Spline.get() != s || RelativePosition != end) return;  // a listener moved it on
  // The overshoot is carried on to keep the motion even: at 1.03, Loop continues from 0.03 and
  // PingPong from 0.97 going back. Other modes stay at the end.
  float over = std::abs(to - end);
  if (clamping == EndMode::Loop) {
    RelativePosition = end >= 1.0f ? std::min(1.0f, over) : std::max(0.0f, 1.0f - over);
  } else if (clamping == EndMode::PingPong) {
    Direction = -Direction;
    RelativePosition = end >= 1.0f ? std::max(0.0f, 1.0f - over) : std::min(1.0f, over);
  }
}

Quat SplineController::RotationOn(const engine::Spline& s, float relative, int direction) const {
  Quat q = s.GetOrientationWorld(relative);
  if (orientation == OrientationMode::Tangent) {
    // Along the tangent with the world up, for riders that should not roll.
    Vec3 f = s.GetTangentWorld(relative);
    Vec3 up(0, 1, 0);
    // Within about 2.6 degrees of vertical the cross product nearly vanishes and gives no usable
    // right axis, so Z takes over as up.
    if (std::abs(glm::dot(f, up)) > 0.999f) up = Vec3(0, 0, 1);
    Vec3 right = glm::normalize(glm::cross(up, f));
    q = glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
  }
  // A half turn about the local Y axis faces the follower along its travel and keeps its up.
  if (direction < 0) q = q * glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
  return q;
}

void SplineController::Place(Vec3 position, Quat rotation) {
  Transform* t = transform();
  if (!t) return;
  if (orientation == OrientationMode::None)
    t->SetPosition(position);
  else
    t->SetPositionAndRotation(position, rotation);
}

void SplineController::PlaceOnSpline() {
  engine::Spline* s = Spline.get();
  if (!s || s->SegmentCount() == 0) return;
  Place(s->InterpolateWorld(RelativePosition), RotationOn(*s, RelativePosition, Direction));
}

// ---------------------------------------------------------------- switching

void SplineController::SwitchTo(engine::Spline* target, float relativePosition, float duration) {
  if (!target) {
    LogError("SplineController.SwitchTo: no target spline on '" +
             (gameObject() ? gameObject()->name() : std::string("?")) + "'; not switching");
    return;
  }
  float at = std::isnan(relativePosition) ? 0.0f : std::clamp(relativePosition, 0.0f, 1.0f);
  // Written as a negation so that NaN, like zero or a negative duration, switches at once. This
  // also cancels a timed switch in progress.
  if (!(duration > 0.0f)) {
    switching_ = false;
    Spline = target;
    RelativePosition = at;
    PlaceOnSpline();
    return;
  }
  switching_ = true;
  switchTarget_ = target;
  switchPosition_ = at;
  switchElapsed_ = 0.0f;
  switchDuration_ = duration;
}

void SplineController::AdvanceSwitch(float dt) {
  engine::Spline* target = switchTarget_.get();
  if (!target) {
    // The target is gone, so the switch is dropped and Advance places the follower on its old
    // spline.
    switching_ = false;
    return;
  }
  switchPosition_ = std::clamp(Step(*target, switchPosition_, dt), 0.0f, 1.0f);
  switchElapsed_ += dt;
  // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost one
  // more frame.
  if (switchElapsed_ >= switchDuration_ * (1.0f - 1e-5f)) {
    switching_ = false;
    Spline = target;
    RelativePosition = switchPosition_;
  }
}

// Mid-switch the follower rides both splines: blend from its point on the old one
// to its point on the target as the switch time runs.
void SplineController::PlaceBlended() {
  engine::Spline* current = Spline.get();
  engine::Spline* target = switchTarget_.get();
  if (!current || !target) return;
  // SwitchTo starts a timed switch only with a duration above zero, so this division is defined.
  float k = std::clamp(switchElapsed_ / switchDuration_, 0.0f, 1.0f);
  Vec3 p = glm::mix(current->InterpolateWorld(RelativePosition),
                    target->InterpolateWorld(switchPosition_), k);
  Quat q = glm::slerp(RotationOn(*current, RelativePosition, Direction),
                      RotationOn(*target, switchPosition_, Direction), k);
  Place(p, q);
}

}  // namespace engine
