/*
 * Works out where the menu's elements slide from and to, and leaves them parked until something
 * plays their tweens, as loading does for several of them. GetTweenObjects registers the instance,
 * looks up the elements' tweens and ends in SetTweens, which passes nearly all of them through
 * Prepare. The layout moves elements away from their scene positions, so it has to come before the
 * first slide and happens once per manager.
 */
#include "game/menus/TweenPositionManager.h"

#include "engine/tween/TweenPosition.h"

namespace game {

namespace {

// Null for an unset element or one without a tween; Prepare skips those, so a scene may leave
// elements out.
engine::Ref<engine::TweenPosition> TweenOf(const engine::Ref<engine::GameObject>& g) {
  return g ? g->GetComponent<engine::TweenPosition>() : nullptr;
}

enum class Axis { X, Y };

// The tween slides from the hidden place to the design place; `parkAt` is where
// the element waits until its slide starts.
void Prepare(const engine::Ref<engine::GameObject>& g, const engine::Ref<engine::TweenPosition>& t,
             Axis axis, float hidden, float parkAt, float duration) {
  if (!g || !t) return;
  // Read before the element is parked below, because parking overwrites it. With FreeCoinsButton
  // designed at (40, 60) and BottomButtonYPosition at -200, the slide runs from (40, -200) to (40,
  // 60) and the button waits at (40, -300).
  const engine::Vec3 design = g->transform()->localPosition();
  engine::Vec3 from = design;
  engine::Vec3 park = design;
  if (axis == Axis::X) {
    from.x = hidden;
    park.x = parkAt;
  } else {
    from.y = hidden;
    park.y = parkAt;
  }
  t->from = from;
  t->to = design;
  t->duration = duration;
  t->SetEnabled(false);
  g->transform()->SetLocalPosition(park);
}

}  // namespace

void TweenPositionManager::Start() { Instance = this; }

void TweenPositionManager::OnDestroy() {
  // Another manager may have registered itself meanwhile, and its entry must survive this one's
  // end.
  if (Instance == this) Instance = nullptr;
}

void TweenPositionManager::GetTweenObjects() {
  Instance = this;
  SettingsTween = TweenOf(SettingsObject);
  ShopButtonTween = TweenOf(ShopButton);
  FreeCoinsButtonTween = TweenOf(FreeCoinsButton);
  QuitButtonTween = TweenOf(QuitButton);
  SettingsButtonTween = TweenOf(SettingsButton);
  StatusBarTween = TweenOf(StatusBar);
  DailyRewardButtonTween = TweenOf(DailyRewardButton);
  PlayButtonTween = TweenOf(PlayButton);
  CharacterSelectionButtonTween = TweenOf(CharacterSelectionButton);
  VehicleSelectionButtonTween = TweenOf(VehicleSelectionButton);
  VehicleSpecsTween = TweenOf(VehicleSpecs);
  Mode1Tween = TweenOf(Mode1);
  Mode2Tween = TweenOf(Mode2);
  Mode3Tween = TweenOf(Mode3);
  SetTweens();
}

void TweenPositionManager::SetTweens() {
  // The design places are read from the scene: laying out twice would take a
  // hidden place for the design place.
  if (laidOut_) return;
  // Set even if no tween was found, so the tweens have to be looked up before the first call.
  laidOut_ = true;
  const float d = AnimDuration;
  // The other way round from Prepare: this one stays where the scene put it and slides from there
  // to its parent's origin.
  if (SettingsObject && SettingsTween) {
    SettingsTween->from = SettingsObject->transform()->localPosition();
    SettingsTween->to = engine::Vec3(0.0f);
    SettingsTween->duration = d;
    SettingsTween->SetEnabled(false);
  }
  Prepare(ShopButton, ShopButtonTween, Axis::X, LeftButtonsXPosition, LeftButtonsXPosition, d);
  Prepare(FreeCoinsButton, FreeCoinsButtonTween, Axis::Y, BottomButtonYPosition,
          1.5f * BottomButtonYPosition, d);
  Prepare(QuitButton, QuitButtonTween, Axis::Y, QuitAndSettingsYPos, QuitAndSettingsYPos, d);
  Prepare(SettingsButton, SettingsButtonTween, Axis::Y, QuitAndSettingsYPos, QuitAndSettingsYPos,
          d);
  Prepare(StatusBar, StatusBarTween, Axis::Y, StatusBarYPos, StatusBarYPos, d);
  Prepare(DailyRewardButton, DailyRewardButtonTween, Axis::X, RightButtonXPos, RightButtonXPos, d);
  Prepare(PlayButton, PlayButtonTween, Axis::X, RightButtonXPos, RightButtonXPos, d);
  Prepare(CharacterSelectionButton, CharacterSelectionButtonTween, Axis::X, SelectionButtonXPos,
          SelectionButtonXPos, d);
  Prepare(VehicleSelectionButton, VehicleSelectionButtonTween, Axis::X, SelectionButtonXPos,
          SelectionButtonXPos, d);
  // Negated to hide on the side opposite the selection buttons: 900 for them means -900 here.
  Prepare(VehicleSpecs, VehicleSpecsTween, Axis::X, -SelectionButtonXPos, -SelectionButtonXPos, d);
  Prepare(Mode1, Mode1Tween, Axis::Y, ModesYPosition, ModesYPosition, d);
  Prepare(Mode2, Mode2Tween, Axis::Y, ModesYPosition, ModesYPosition, d);
  Prepare(Mode3, Mode3Tween, Axis::Y, ModesYPosition, ModesYPosition, d);
}

}  // namespace game
