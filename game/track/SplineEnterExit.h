#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Spline;
}

namespace game {

// Which end of a slide a trigger is.
enum class SplineType { Enter = 0, Exit = 1 };

// One of a slide's two triggers: the entry hands the player's vehicle to the slide
// follower on the slide's spline, the exit hands it back to physics at half speed.
class SplineEnterExit final : public engine::Behaviour {
  FLUME_COMPONENT(SplineEnterExit)
 public:
  // ======SplineProperties======
  float splineSpeed = 10.0f;
  bool isEnter = false;
  SplineType splineType = SplineType::Enter;
  engine::Ref<engine::GameObject> currentPlayer;
  bool resetAngles = true;
  engine::Ref<engine::Spline> currentSpline;

  // The hull, the probe and the sensor of one vehicle may all touch an exit in a
  // row (they switch on as the ride ends): within this time the exit acts once.
  static constexpr float kExitOnceSeconds = 1.0f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void HandBack(engine::GameObject& player);

  engine::Ref<engine::GameObject> lastExited_;
  double lastExitTime_ = -1.0e9;
};

}  // namespace game
