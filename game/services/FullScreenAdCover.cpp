#include "game/services/FullScreenAdCover.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace game {

void FullScreenAdCover::Awake() {
  counted_ = true;
  if (showing_++ > 0) return;  // the first ad found the game's time scale
  timeScaleFound_ = engine::Time::timeScale();
  engine::Time::SetTimeScale(0.0f);
}

void FullScreenAdCover::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && onBack) onBack();
}

void FullScreenAdCover::OnDestroy() {
  if (!counted_) return;
  counted_ = false;
  if (--showing_ > 0) return;
  // Something under the ad that set its own time scale meanwhile keeps it.
  if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(timeScaleFound_);
}

}  // namespace game
