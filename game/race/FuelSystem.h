#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {
class Slider;
}

namespace game {

class GameEconomy;
class GameManager;

// The race's second clock: the tank of the vehicle this race uses, drained one
// unit per tick of running race time. An empty tank freezes the race (time scale
// 0, sound off) and offers a refill for a video; a fuel tank on the course, a
// revive or that video fills it again.
class FuelSystem final : public engine::Behaviour {
  FLUME_COMPONENT(FuelSystem)
 public:
  // Taken from the save-file manager when the scene leaves it unset.
  std::shared_ptr<GameEconomy> gameEconomy;
  // The HUD gauge; its value is the fuel left, in units.
  engine::Ref<engine::Slider> _fuelSlider;
  float Fuel_time = 0.0f;
  engine::Ref<GameManager> _gm;
  engine::Ref<engine::GameObject> PanelForRefillFuel;
  // The gauge's bounce on a refill, seconds.
  float PunchTime = 0.4f;
  // Tick length in seconds of game time, and the length of each gauge drop.
  float corutine_Multiplier = 1.0f;
  bool _fuel_finished = false;
  engine::RoutineHandle _coroutine;
  // Fuel tanks picked up on the course in this race.
  int tanksPickedUp = 0;

  engine::Routine FuelConsumming();
  // Full tank, sound and time back, the gauge bounces and the drain starts over.
  void SuccessRefill();
  // The out-of-fuel offer's video button.
  void RefillUsingVideo();
  // A fuel tank on the course was picked up.
  void TankPickedUp();
  // The fuel left, in units (the gauge's value).
  float FuelLeft() const;

  void OnEnable() override;
  void Start() override;

 private:
  void RestartConsumption();
  void RunDry();
  void Bounce();

  engine::TweenHandle drop_;
  engine::TweenHandle bounce_;
  engine::Vec3 gaugeScale_{1.0f};
  bool gaugeScaleKnown_ = false;
};

}  // namespace game
