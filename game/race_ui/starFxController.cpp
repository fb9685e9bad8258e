#include "game/race_ui/starFxController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace game {

void starFxController::Awake() { myStarFxController = this; }

void starFxController::OnDestroy() {
  if (myStarFxController == this) myStarFxController = nullptr;
}

void starFxController::Start() { Reset(); }

void starFxController::Reset() {
  for (auto& star : starFX)
    if (star) star->SetActive(false);
  currentEa = 0;
  isEnd = false;
  currentDelay = delay;
}

void starFxController::Update() {
  if (isEnd) return;
  currentDelay -= engine::Time::unscaledDeltaTime();
  if (currentDelay > 0.0f) return;
  if (currentEa == ea) {
    isEnd = true;
    currentEa = 0;
    currentDelay = delay;
    return;
  }
  currentDelay = delay;
  if (currentEa < static_cast<int>(starFX.size()) && starFX[static_cast<std::size_t>(currentEa)])
    Land(starFX[static_cast<std::size_t>(currentEa)].get());
  StartCoroutine(PlayStarSound());
  ++currentEa;
  engine::Log("CurrentEa : " + std::to_string(currentEa));
}

// A star comes on large and settles to its size, in real time (the result runs at time scale 0).
void starFxController::Land(engine::GameObject* star) {
  star->SetActive(true);
  // The stars are built at unit scale; a replayed landing starts over from the same size.
  engine::Transform* t = star->transform();
  t->SetLocalScale(engine::Vec3(kLandFrom));
  engine::Tweens().Scale(t, engine::Vec3(1.0f), delay * 0.4f).SetIgnoreTimeScale();
}

engine::Routine starFxController::PlayStarSound() {
  co_await engine::WaitForSecondsRealtime{delay - SoundDelay};
  auto* source = GetComponent<engine::AudioSource>();
  if (source && StarSound) source->PlayOneShot(StarSound, 1.0f);
}

}  // namespace game
