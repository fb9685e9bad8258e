#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace game {

// The start-up splash on the menu scene: about four seconds at the application's
// first start (after the consent question, when it is asked), none when the menu
// loads again after a race. Then the menu shows and its buttons slide in.
class loading final : public engine::Behaviour {
  FLUME_COMPONENT(loading)
 public:
  static inline bool splashShownOnce = false;

  engine::Ref<engine::GameObject> Mainmenu;
  engine::Ref<engine::GameObject> fadePanel;
  engine::Ref<engine::GameObject> networkConnectionTestPanel;
  engine::Ref<engine::GameObject> networkConnectionTryAgainPanel;
  engine::Ref<engine::GameObject> TweenManagerObject;
  engine::Ref<engine::GameObject> ShopButton;
  engine::Ref<engine::GameObject> FreeCoinsButton;
  engine::Ref<engine::GameObject> SettingsButton;
  engine::Ref<engine::GameObject> QuitButton;
  engine::Ref<engine::GameObject> StatusBar;
  engine::Ref<engine::GameObject> DailyRewardButton;
  engine::Ref<engine::GameObject> PlayButton;

  void Awake() override;
  void Start() override;
  void PlayButtonSTweenAnimation();
  void NetworkTestTryAgain();
  void NetworkTestExit();

 private:
  void ToggleSplashFade();
  engine::Routine GameToMM();
  engine::Routine st();
  engine::Routine startMMAfterSplash();
  engine::Routine NetworkCheck();
};

}  // namespace game
