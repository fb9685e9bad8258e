#pragma once

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Routine.h"
#include "engine/spline/SplineController.h"

namespace game {

// How the slide follower is riding: on the spline, on it with a jump's height
// added, or off any spline falling towards the one it will land on.
enum class GuideMode { Guided = 0, Jumping = 1, FreeFall = 2 };

// The slide follower: carries the vehicle along a slide's spline while the
// vehicle's own physics rests. On top of plain spline following it brakes on full
// reverse, switches to a neighbouring spline, jumps, and falls from the end of one
// spline onto another. Enabled only while the vehicle rides a slide.
class RunnerController final : public engine::SplineController {
  FLUME_COMPONENT(RunnerController)
 public:
  float JumpHeight = 20.0f;
  float JumpSpeed = 0.5f;
  engine::AnimationCurve JumpCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float Gravity = 10.0f;
  GuideMode mMode = GuideMode::Guided;
  GuideMode mNewMode = GuideMode::Guided;
  float mHeightOverGround = 0.0f;
  float mDownSpeed = 0.0f;
  engine::ControlPointReference mPossibleSwitchTarget;
  engine::Ref<engine::Spline> mFreeFallTarget;
  int mSwitchInProgress = 0;
  float curentsplinespeed = 0.0f;
  bool do_once = false;

  // Within this distance of its target spline a falling rider lands on it.
  static constexpr float kLandingDistance = 2.0f;
  // A frame longer than this (a hitch) moves the fall only this far.
  static constexpr float kMaxFallFrame = 0.1f;
  // No fall step moves further than this, so the landing distance is never skipped.
  static constexpr float kFallStepLength = 0.5f;
  // A fall that has not landed after this long has missed: the rider leaves the slide.
  static constexpr float kMaxFallSeconds = 6.0f;

  // Keeps the speed just handed over as this slide's riding speed.
  void SetSplineSpeed();
  // Control point reached: remember its neighbouring spline as the switch target.
  void OnCPReached(engine::SplineControllerEventArgs& e);
  // Moves over to the remembered neighbouring spline; `dir` is the side (-1, +1).
  void Switch(int dir);
  // The jump: rides with a height offset shaped by JumpCurve for JumpSpeed seconds.
  engine::Routine Jump();
  // End of a spline: on along a follow-up, a fall onto a connected spline, or off.
  void UseFollowUpOrFall(engine::SplineControllerEventArgs& e);
  // Starts the jump routine unless one runs (what the jump control calls).
  void StartJump();
  bool CanSwitch() const { return mPossibleSwitchTarget.IsSet() && !IsSwitching(); }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Brake();
  void FinishSwitch();
  void FallStep(float dt);
  bool TryLand();
  void LeaveSlide(const std::string& why);
  void CarryBody(bool leaving = false);

  float fallSeconds_ = 0.0f;
};

}  // namespace game
