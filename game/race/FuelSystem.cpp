#include "game/race/FuelSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "game/events/RaceEvents.h"
#include "game/progress/EconomyManager.h"
#include "game/race/GameManager.h"
#include "game/rider/PlayerMove.h"
#include "game/services/AdsManager.h"

namespace game {

namespace {

// A tank for a race whose vehicle has no record at all (an economy without vehicles).
constexpr float kFallbackFuelTime = 60.0f;
// On levels at or past the vehicle's level limit each tick is this much shorter.
constexpr float kLimitTickFactor = 0.75f;
const engine::Vec3 kBounce{0.8f, 0.8f, 0.8f};

}  // namespace

void FuelSystem::OnEnable() { RestartConsumption(); }

void FuelSystem::Start() {
  _gm = GameManager::instance;
  if (!gameEconomy)
    if (EconomyManager* em = EconomyManager::instance.get()) gameEconomy = em->Game_Eco;
  // The tank and its level limit come from the vehicle this race rides (the trial
  // vehicle during a trial), the record the vehicle's speed comes from.
  const GameEconomy* eco = gameEconomy.get();
  const GameManager* gm = _gm.get();
  if (eco && !eco->vehicles.empty()) {
    const int count = static_cast<int>(eco->vehicles.size());
    int index = gm ? gm->currentVehicle : eco->userstats.user_Current_Vehicle;
    if (index < 0 || index >= count) {
      engine::LogError("FuelSystem: vehicle " + std::to_string(index) +
                       " is outside the vehicle list; using vehicle " +
                       std::to_string(std::clamp(index, 0, count - 1)));
      index = std::clamp(index, 0, count - 1);
    }
    const auto& record = eco->vehicles[static_cast<std::size_t>(index)];
    Fuel_time = record.fuelTime;
    const int level = gm ? gm->currentLevel : 1;
    if (record.levelNumberLimit != 0 && level >= record.levelNumberLimit)
      corutine_Multiplier *= kLimitTickFactor;
  } else {
    engine::LogError("FuelSystem: no vehicle records; the tank holds " +
                     std::to_string(static_cast<int>(kFallbackFuelTime)) + " units");
    Fuel_time = kFallbackFuelTime;
  }
  if (engine::Slider* gauge = _fuelSlider.get()) {
    gauge->SetMaxValue(Fuel_time);
    gauge->SetValue(Fuel_time);
    gaugeScale_ = gauge->transform()->localScale();
    gaugeScaleKnown_ = true;
  }
}

float FuelSystem::FuelLeft() const { return _fuelSlider ? _fuelSlider->value() : 0.0f; }

void FuelSystem::RestartConsumption() {
  if (_coroutine) StopCoroutine(_coroutine);
  _coroutine = StartCoroutine("FuelConsumming", FuelConsumming());
}

engine::Routine FuelSystem::FuelConsumming() {
  for (;;) {
    if (_fuel_finished) co_return;
    const GameManager* gm = _gm.get();
    // Only a running race burns fuel: not the countdown, a crash, a finished or
    // timed-out vehicle, or a challenge stopped at the finish for its flips.
    const bool finished = gm && gm->mainPlayer && gm->mainPlayer->isFinshed;
    if (PlayerMove::isControllable && gm && gm->timerEnabled && !finished) {
      if (engine::Slider* gauge = _fuelSlider.get()) {
        drop_.Kill();
        const float left = gauge->value();
        drop_ = engine::Tweens().Value(gauge, left - 1.0f, corutine_Multiplier);
        if (left <= 0.0f) RunDry();
      }
    }
    co_await engine::WaitForSeconds{corutine_Multiplier};
  }
}

void FuelSystem::RunDry() {
  _fuel_finished = true;
  drop_.Kill();
  if (PanelForRefillFuel) PanelForRefillFuel->SetActive(true);
  engine::AudioListener::SetVolume(0.0f);
  engine::Time::SetTimeScale(0.0f);
  engine::Log("FuelSystem: out of fuel");
  if (GameManager* gm = _gm.get()) gm->FuelFailedLog();
}

void FuelSystem::SuccessRefill() {
  if (PanelForRefillFuel) PanelForRefillFuel->SetActive(false);
  // A "no video" notice from before has nothing left to say.
  if (RaceEvents* hud = RaceEvents::Current()) hud->ShowNoVideoNotice(false);
  engine::AudioListener::SetVolume(1.0f);
  engine::Time::SetTimeScale(1.0f);
  // A drop still under way would carry on from where it began and undo the refill.
  drop_.Kill();
  if (_fuelSlider) _fuelSlider->SetValue(Fuel_time);
  _fuel_finished = false;
  Bounce();
  RestartConsumption();
}

void FuelSystem::Bounce() {
  engine::Slider* gauge = _fuelSlider.get();
  if (!gauge) return;
  engine::Transform* t = gauge->transform();
  if (!gaugeScaleKnown_) {
    gaugeScale_ = t->localScale();
    gaugeScaleKnown_ = true;
  }
  // A punch starts from the scale it finds, so a second refill within the bounce
  // starts from the gauge's own size rather than from the middle of the first.
  bounce_.Kill();
  t->SetLocalScale(gaugeScale_);
  bounce_ = engine::Tweens().PunchScale(t, kBounce, PunchTime);
}

void FuelSystem::RefillUsingVideo() {
  AdsManager* ads = AdsManager::Instance;
  bool shown = false;
  if (ads) {
    ads->RequestReward(AdsManager::RewardedVideoType::FreeFuel, [] {
      if (auto* fuel = engine::FindObjectOfType<FuelSystem>()) fuel->SuccessRefill();
    });
    shown = ads->ShowRewardedVideo(1);
  }
  if (!shown) {
    if (RaceEvents* hud = RaceEvents::Current()) hud->ShowNoVideoNotice(true);
  }
}

}  // namespace game
