#pragma once

#include "engine/core/Behaviour.h"
#include "engine/spline/Spline.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class SplineController;

// What a follower passes to its event listeners. Listeners may move the follower
// (its Spline, RelativePosition, Direction) and the controller goes on from there.
struct SplineControllerEventArgs {
  SplineController* Sender = nullptr;
  Ref<engine::Spline> Spline;
  int ControlPoint = -1;
  float RelativePosition = 0.0f;
  int Direction = 1;

  const engine::ControlPoint* GetControlPoint() const;
  // Moves these arguments onto a control point of a spline, heading as asked.
  void Follow(engine::Spline* spline, int cp, SplineHeading heading);
  // Moves onto the reached control point's follow-up; false when it has none.
  bool FollowUp();
};

// Moves its object along a spline at `Speed` world units per second and turns it
// with the spline. Raises OnControlPointReached as it passes each control point and
// OnEndReached when it arrives at an end. SwitchTo blends over onto another spline.
// The game enables it only while it is riding a spline.
class SplineController : public Behaviour {
  FLUME_COMPONENT(SplineController)
 public:
  enum class OrientationMode { None, Tangent, Spline };
  enum class EndMode { Clamp, Loop, PingPong };

  Ref<engine::Spline> Spline;
  float Speed = 0.0f;
  float RelativePosition = 0.0f;
  int Direction = 1;  // +1 towards the end, -1 towards the start
  OrientationMode orientation = OrientationMode::Spline;
  EndMode clamping = EndMode::Clamp;
  UiEvent<SplineControllerEventArgs&> OnControlPointReached;
  UiEvent<SplineControllerEventArgs&> OnEndReached;

  // Moves over to `target` at `relativePosition` within `duration` seconds; the
  // follower keeps riding both meanwhile. Zero duration switches at once.
  void SwitchTo(engine::Spline* target, float relativePosition, float duration);
  bool IsSwitching() const { return switching_; }
  void CancelSwitch() { switching_ = false; }

  // One step of the movement; Update calls it with the frame time.
  void Advance(float dt);
  // Puts the object at RelativePosition on the spline now.
  void PlaceOnSpline();

  void Update() override;
  void OnDisable() override { CancelSwitch(); }

 private:
  float Step(engine::Spline& s, float relative, float dt) const;
  bool PassControlPoints(float from, float to);
  void ArriveAtEnd(float relative);
  void Place(Vec3 position, Quat rotation);
  Quat RotationOn(const engine::Spline& s, float relative, int direction) const;
  void AdvanceSwitch(float dt);
  void PlaceBlended();

  bool switching_ = false;
  Ref<engine::Spline> switchTarget_;
  float switchPosition_ = 0.0f;
  float switchElapsed_ = 0.0f;
  float switchDuration_ = 0.0f;
};

}  // namespace engine
