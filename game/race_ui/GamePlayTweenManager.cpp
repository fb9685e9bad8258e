/*
 * Start gives each object's position tween its ends and duration and parks the object at the
 * hidden height, without playing the tween.
 */
#include "game/race_ui/GamePlayTweenManager.h"

#include "engine/tween/TweenPosition.h"

namespace game {

namespace {
engine::TweenPosition* Prepare(engine::GameObject* obj, float hiddenY, float duration) {
  if (!obj) return nullptr;
  auto* tween = obj->GetComponent<engine::TweenPosition>();
  if (!tween) return nullptr;
  // Must be read before the object is moved below, since it becomes the tween's end; another call
  // would take the position found then.
  const engine::Vec3 placed = obj->transform()->localPosition();
  tween->from = {placed.x, hiddenY, placed.z};
  tween->to = placed;
  tween->duration = duration;
  obj->transform()->SetLocalPosition(tween->from);
  return tween;
}
}  // namespace

void GamePlayTweenManager::GetTweenObjects() {
  ResultPopupTween = Prepare(ResultPopup.get(), ResultPopupYPos, AnimDuration);
  MenuButtonTween = Prepare(MenuButton.get(), ResultButtonsYPos, AnimDuration);
  RestartButtonTween = Prepare(RestartButton.get(), ResultButtonsYPos, AnimDuration);
  NextButtonTween = Prepare(NextButton.get(), ResultButtonsYPos, AnimDuration);
}

}  // namespace game
