#include "game/rider/RunnerController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineConnection.h"
#include "game/rider/PlayerMove.h"

namespace game {

using engine::Vec3;

namespace {
std::string NameOf(const engine::Spline* s) {
  const engine::GameObject* g = s ? s->gameObject() : nullptr;
  return g ? "'" + g->name() + "'" : std::string("(none)");
}
}  // namespace

void RunnerController::Awake() {
  // The toolkit's events reach this rider's own handlers; a clone wires its own.
  OnControlPointReached.AddListener(
      [this](engine::SplineControllerEventArgs& e) { OnCPReached(e); });
  OnEndReached.AddListener([this](engine::SplineControllerEventArgs& e) { UseFollowUpOrFall(e); });
}

void RunnerController::SetSplineSpeed() { curentsplinespeed = Speed; }

// ---------------------------------------------------------------- frame step

void RunnerController::Update() {
  const float dt = engine::Time::deltaTime();
  Brake();
  if (mSwitchInProgress != 0 && !IsSwitching()) FinishSwitch();
  if (mMode == GuideMode::FreeFall) {
    FallStep(dt);
    if (IsEnabled()) CarryBody();
    return;
  }
  Advance(dt);
  if (!IsEnabled()) return;  // the ride ended at a spline end
  if (mHeightOverGround > 0.0f && mMode == GuideMode::Jumping)
    transform()->Translate({0.0f, mHeightOverGround, 0.0f});
  CarryBody();
}

void RunnerController::Brake() {
  // Only a full reverse brakes; anything else rides at the slide's speed again.
  if (engine::Input::GetAxis("Vertical") == -1.0f)
    Speed += (0.0f - Speed) * 0.01f;
  else
    Speed = curentsplinespeed;
}

void RunnerController::FinishSwitch() {
  mSwitchInProgress = 0;
  engine::Spline* s = Spline.get();
  if (!s) return;
  // Look the switch target up again from where the rider now is on the new spline.
  engine::SplineControllerEventArgs e{this, Spline, s->SegmentIndexAt(RelativePosition),
                                      RelativePosition, Direction};
  OnCPReached(e);
}

// The follower moves the Transform; the body carries the same motion, so leaving
// the slide hands physics the speed the rider really had. A fall moves the
// Transform step by step, so there the body keeps still (its steps would add to
// the fall's) until the ride ends.
void RunnerController::CarryBody(bool leaving) {
  auto* body = GetComponent<engine::Rigidbody>();
  engine::Spline* s = Spline.get();
  if (!body) return;
  Vec3 v{0.0f};
  if (mMode == GuideMode::FreeFall) {
    if (leaving) v = transform()->TransformDirection({0.0f, -mDownSpeed, Speed});
  } else if (s && s->SegmentCount() > 0) {
    v = s->GetTangentWorld(RelativePosition) * (Speed * static_cast<float>(Direction));
  }
  body->SetVelocity(v);
  body->SetAngularVelocity(Vec3(0.0f));
}

void RunnerController::OnDisable() {
  SplineController::OnDisable();
  StopAllCoroutines();
  // A jump or fall cut short ends with the ride; the next slide starts on its spline.
  mMode = mNewMode = GuideMode::Guided;
  mHeightOverGround = 0.0f;
  mDownSpeed = 0.0f;
  mSwitchInProgress = 0;
  mFreeFallTarget = nullptr;
  mPossibleSwitchTarget = {};
}

// ---------------------------------------------------------------- switching

void RunnerController::OnCPReached(engine::SplineControllerEventArgs& e) {
  const engine::ControlPoint* cp = e.GetControlPoint();
  mPossibleSwitchTarget =
      cp && cp->reference.IsSet() ? cp->reference : engine::ControlPointReference{};
}

void RunnerController::Switch(int dir) {
  engine::Spline* target = mPossibleSwitchTarget.Spline.get();
  if (!mPossibleSwitchTarget.IsSet() || !target || target->SegmentCount() == 0) return;
  mSwitchInProgress = dir;
  const Vec3 here = transform()->position();
  const int from = std::clamp(mPossibleSwitchTarget.CP, 0, target->SegmentCount() - 1);
  const engine::Spline::Nearest n = target->GetNearestPoint(target->ToLocalPosition(here), from);
  const float distance = glm::length(target->InterpolateWorld(n.relativePosition) - here);
  // A rider at a standstill moves over at once instead of dividing by nothing.
  const float duration = Speed > 0.0f ? distance / Speed : 0.0f;
  SwitchTo(target, n.relativePosition, duration);
}

// ---------------------------------------------------------------- jump

void RunnerController::StartJump() {
  if (mMode != GuideMode::Guided || !IsActiveAndEnabled()) return;
  StartCoroutine("Jump", Jump());
}

engine::Routine RunnerController::Jump() {
  mMode = GuideMode::Jumping;
  mNewMode = GuideMode::Guided;
  const double start = engine::Time::time();
  float f = 0.0f;
  do {
    // A jump of no duration is over at once.
    f = JumpSpeed > 0.0f ? static_cast<float>(engine::Time::time() - start) / JumpSpeed : 1.0f;
    mHeightOverGround = JumpCurve.Evaluate(std::min(f, 1.0f)) * JumpHeight;
    co_await engine::WaitForEndOfFrame{};
  } while (f < 1.0f);
  mHeightOverGround = 0.0f;
  mMode = mNewMode;
  mDownSpeed = 0.0f;
  if (mMode == GuideMode::FreeFall) fallSeconds_ = 0.0f;
}

// ---------------------------------------------------------------- spline ends

void RunnerController::UseFollowUpOrFall(engine::SplineControllerEventArgs& e) {
  engine::SplineController* sender = e.Sender;
  if (!sender) return;
  if (e.FollowUp()) {
    sender->Spline = e.Spline;
    sender->RelativePosition = e.RelativePosition;
    sender->Direction = e.Direction;
    sender->OnControlPointReached.Invoke(e);
    return;
  }
  const engine::ControlPoint* cp = e.GetControlPoint();
  const engine::SplineConnection* junction = cp ? cp->connection.get() : nullptr;
  const auto others = junction ? junction->OthersThan(e.Spline.get(), e.ControlPoint)
                               : std::vector<engine::ControlPointReference>{};
  if (others.empty()) {
    LeaveSlide("the end of spline " + NameOf(e.Spline.get()) +
               " has no follow-up and no connection");
    return;
  }
  const engine::ControlPointReference& next = others.front();
  mFreeFallTarget = next.Spline;
  fallSeconds_ = 0.0f;
  if (mMode == GuideMode::Jumping) {
    e.Follow(next.Spline.get(), next.CP, engine::SplineHeading::Auto);
    sender->Spline = e.Spline;
    sender->RelativePosition = e.RelativePosition;
    sender->Direction = e.Direction;
    mNewMode = GuideMode::FreeFall;
  } else {
    mMode = GuideMode::FreeFall;
  }
}

// ---------------------------------------------------------------- free fall

void RunnerController::FallStep(float dt) {
  engine::Spline* target = mFreeFallTarget.get();
  if (!target || target->SegmentCount() == 0) {
    LeaveSlide("falling with no spline to land on");
    return;
  }
  // Game time, capped, in short steps: the same drop lands the same way at any
  // frame rate, and no step passes over the landing distance.
  const float frame = std::clamp(dt, 0.0f, kMaxFallFrame);
  const float reach = (mDownSpeed + Gravity * frame + std::fabs(Speed)) * frame;
  const int steps = std::max(1, static_cast<int>(std::ceil(reach / kFallStepLength)));
  const float h = frame / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    mDownSpeed += Gravity * h;
    transform()->Translate({0.0f, -mDownSpeed * h, Speed * h});
    if (TryLand()) return;
  }
  fallSeconds_ += frame;
  if (fallSeconds_ > kMaxFallSeconds) LeaveSlide("the fall missed spline " + NameOf(target));
}

bool RunnerController::TryLand() {
  engine::Spline* target = mFreeFallTarget.get();
  const Vec3 here = transform()->position();
  const engine::Spline::Nearest n = target->GetNearestPoint(target->ToLocalPosition(here));
  if (glm::length(target->InterpolateWorld(n.relativePosition) - here) > kLandingDistance)
    return false;
  Spline = target;
  RelativePosition = n.relativePosition;
  mDownSpeed = 0.0f;
  mMode = GuideMode::Guided;
  mFreeFallTarget = nullptr;
  PlaceOnSpline();
  return true;
}

// A ride that cannot go on hands the vehicle back to physics where it is, moving
// as it was; the course's kill floors end the run if there is nothing below.
void RunnerController::LeaveSlide(const std::string& why) {
  engine::Log("RunnerController on '" + gameObject()->name() + "': " + why +
              "; the vehicle leaves the slide here");
  CarryBody(true);
  mMode = GuideMode::Guided;
  auto* move = GetComponent<PlayerMove>();
  if (!move) {
    SetEnabled(false);
    return;
  }
  if (move->playeraudio) move->playeraudio->Stop();
  move->SplinePosition(Spline.get(), 0.0f, false);
}

}  // namespace game
