/*
 * Takes the menu scene from loading to a shown menu with its buttons sliding in. Awake stops game
 * time, then Start has the tweens laid out and picks a route by splashShownOnce, a static that
 * outlives the scene: GameToMM goes almost straight to the menu, while st waits for consent and
 * runs the splash, then hands over to startMMAfterSplash. Both routes set the time scale back to
 * 1, play the slide-ins and end by deactivating this object. NetworkCheck can also lead into
 * startMMAfterSplash.
 */
#include "game/menus/loading.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/tween/TweenPosition.h"
#include "game/menus/TweenPositionManager.h"
#include "game/race_ui/PlayUIAnim.h"
#include "game/race_ui/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/ConsentScript.h"

namespace game {

namespace {

// Plays an element's slide-in; returns the delay it starts after.
float SlideIn(const engine::Ref<engine::GameObject>& g) {
  if (!g) return 0.0f;
  auto* tween = g->GetComponent<engine::TweenPosition>();
  if (!tween) return 0.0f;
  tween->PlayForward();
  return tween->delay;
}

const char* ReachabilityName(engine::NetworkReachability r) {
  switch (r) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
    default:
      return "NotReachable";
  }
}

}  // namespace

void loading::Awake() {
  engine::Time::SetTargetFrameRate(120);
  // Stays at 0 until Start or st sets it to 1, so a new route to the menu has to do the same.
  engine::Time::SetTimeScale(0.0f);
}

void loading::Start() {
  // Comes before either route, because the slides played later run between the places that this
  // call sets.
  if (TweenManagerObject)
    if (auto* tweens = TweenManagerObject->GetComponent<TweenPositionManager>())
      tweens->GetTweenObjects();
  if (splashShownOnce) {
    if (Mainmenu) Mainmenu->SetActive(true);
    engine::Time::SetTimeScale(1.0f);
    StartCoroutine("GameToMM", GameToMM());
    return;
  }
  // Set before the splash runs, so a menu loaded again takes the short route even if the splash
  // was cut off.
  splashShownOnce = true;
  StartCoroutine("st", st());
}

void loading::ToggleSplashFade() {
  if (!fadePanel) return;
  if (auto* anim = fadePanel->GetComponent<PlayUIAnim>()) anim->PlayAnim();
}

engine::Routine loading::GameToMM() {
  co_await engine::NextFrame{};
  PlayButtonSTweenAnimation();
  gameObject()->SetActive(false);
}

// The consent question comes first: the splash's time starts once it is answered,
// and only then does the game's time run.
engine::Routine loading::st() {
  if (ConsentScript::Asking()) co_await engine::WaitUntil{[] { return !ConsentScript::Asking(); }};
  ToggleSplashFade();
  engine::Time::SetTimeScale(1.0f);
  // These three seconds and the one in startMMAfterSplash, which follows the second fade call, add
  // up to the splash's four.
  co_await engine::WaitForSeconds{3.0f};
  StartCoroutine("startMMAfterSplash", startMMAfterSplash());
}

engine::Routine loading::startMMAfterSplash() {
  ToggleSplashFade();
  co_await engine::WaitForSeconds{1.0f};
  if (Mainmenu) Mainmenu->SetActive(true);
  PlayButtonSTweenAnimation();
  // Last: a routine of an inactive object stops.
  gameObject()->SetActive(false);
}

void loading::PlayButtonSTweenAnimation() {
  SlideIn(QuitButton);
  SlideIn(SettingsButton);
  SlideIn(StatusBar);
  for (const auto* g : {&ShopButton, &FreeCoinsButton, &DailyRewardButton, &PlayButton}) {
    const float delay = SlideIn(*g);
    // The slide's own delay goes to the sound to keep the two together: a tween delay of 0.3
    // passes 0.3. A button without a tween still gets its sound, with delay 0.
    if (*g && SoundManager::Instance) SoundManager::Instance->PlayPopSound(delay);
  }
}

void loading::NetworkTestTryAgain() {
  if (networkConnectionTryAgainPanel) networkConnectionTryAgainPanel->SetActive(false);
  StartCoroutine("NetworkCheck", NetworkCheck());
}

void loading::NetworkTestExit() { engine::Application::Quit(); }

engine::Routine loading::NetworkCheck() {
  if (networkConnectionTestPanel) networkConnectionTestPanel->SetActive(true);
  co_await engine::WaitForSeconds{1.0f};
  // Read once, after the wait, so that the branch and both log entries agree even if the
  // connection changes.
  const engine::NetworkReachability state = engine::Application::internetReachability();
  if (state != engine::NetworkReachability::NotReachable) {
    if (AdsManager::Instance) AdsManager::Instance->Initialize(ConsentScript::getuserconsent());
    StartCoroutine("startMMAfterSplash", startMMAfterSplash());
  } else {
    if (networkConnectionTestPanel) networkConnectionTestPanel->SetActive(false);
    if (networkConnectionTryAgainPanel) networkConnectionTryAgainPanel->SetActive(true);
  }
  // Reached on success too: startMMAfterSplash waits a second before it deactivates this object
  // and so stops its routines.
  Analytics::Logger().LogEvent("SystemStateEvents", "InternetState", ReachabilityName(state));
  engine::Log(ReachabilityName(state));
}

}  // namespace game
