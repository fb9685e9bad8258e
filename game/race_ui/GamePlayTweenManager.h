#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class TweenPosition;
}

namespace game {

// Sets up the result panel's slide-in: each object's position tween runs from a
// hidden height to where the scene placed it.
class GamePlayTweenManager final : public engine::Behaviour {
  FLUME_COMPONENT(GamePlayTweenManager)
 public:
  engine::Ref<engine::GameObject> ResultPopup;
  engine::Ref<engine::GameObject> MenuButton;
  engine::Ref<engine::GameObject> RestartButton;
  engine::Ref<engine::GameObject> NextButton;
  engine::Ref<engine::TweenPosition> ResultPopupTween;
  engine::Ref<engine::TweenPosition> MenuButtonTween;
  engine::Ref<engine::TweenPosition> RestartButtonTween;
  engine::Ref<engine::TweenPosition> NextButtonTween;
  float AnimDuration = 0.4f;
  float ResultPopupYPos = 800.0f;
  float ResultButtonsYPos = -400.0f;

  void GetTweenObjects();
  void Start() override { GetTweenObjects(); }
};

}  // namespace game
