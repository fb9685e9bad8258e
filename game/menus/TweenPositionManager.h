#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class TweenPosition;
}

namespace game {

// Lays out the slide-ins of the menu's buttons: each element's position tween
// runs from a hidden place just off its edge of the screen to where the scene
// put it, so playing it forwards slides the element in and backwards out.
class TweenPositionManager final : public engine::Behaviour {
  FLUME_COMPONENT(TweenPositionManager)
 public:
  static inline engine::Ref<TweenPositionManager> Instance;

  engine::Ref<engine::GameObject> SettingsObject;
  engine::Ref<engine::GameObject> ShopButton;
  engine::Ref<engine::GameObject> FreeCoinsButton;
  engine::Ref<engine::GameObject> QuitButton;
  engine::Ref<engine::GameObject> SettingsButton;
  engine::Ref<engine::GameObject> StatusBar;
  engine::Ref<engine::GameObject> DailyRewardButton;
  engine::Ref<engine::GameObject> PlayButton;
  engine::Ref<engine::GameObject> CharacterSelectionButton;
  engine::Ref<engine::GameObject> VehicleSelectionButton;
  engine::Ref<engine::GameObject> VehicleSpecs;
  engine::Ref<engine::GameObject> Mode1;
  engine::Ref<engine::GameObject> Mode2;
  engine::Ref<engine::GameObject> Mode3;

  engine::Ref<engine::TweenPosition> SettingsTween;
  engine::Ref<engine::TweenPosition> ShopButtonTween;
  engine::Ref<engine::TweenPosition> FreeCoinsButtonTween;
  engine::Ref<engine::TweenPosition> QuitButtonTween;
  engine::Ref<engine::TweenPosition> SettingsButtonTween;
  engine::Ref<engine::TweenPosition> StatusBarTween;
  engine::Ref<engine::TweenPosition> DailyRewardButtonTween;
  engine::Ref<engine::TweenPosition> PlayButtonTween;
  engine::Ref<engine::TweenPosition> CharacterSelectionButtonTween;
  engine::Ref<engine::TweenPosition> VehicleSelectionButtonTween;
  engine::Ref<engine::TweenPosition> VehicleSpecsTween;
  engine::Ref<engine::TweenPosition> Mode1Tween;
  engine::Ref<engine::TweenPosition> Mode2Tween;
  engine::Ref<engine::TweenPosition> Mode3Tween;

  float AnimDuration = 0.4f;
  float LeftButtonsXPosition = 0.0f;
  float BottomButtonYPosition = 0.0f;
  float QuitAndSettingsYPos = 0.0f;
  float StatusBarYPos = 0.0f;
  float RightButtonXPos = 0.0f;
  float SelectionButtonXPos = 0.0f;
  float ModesYPosition = 0.0f;

  void Start() override;
  void OnDestroy() override;
  // Takes each element's tween and lays out the hidden positions (once per menu load).
  void GetTweenObjects();
  void SetTweens();

 private:
  bool laidOut_ = false;
};

}  // namespace game
