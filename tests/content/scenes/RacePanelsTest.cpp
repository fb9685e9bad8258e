// The panels that come up over a race, driven by the keyboard as a player does: the
// challenge briefing holds the race until START, every panel takes the focus, a
// full-screen ad keeps the race under it paused, and leaving the window pauses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/TextRasteriser.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuNavigation.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "game/services/AdsManager.h"
#include "game/services/FullScreenAdCover.h"
#include "game/services/LocalTestAds.h"
#include "game/services/RewardTimer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::KeyCode;
using game::GameManager;
using game::PlayerMove;
using game::UIController;

class RacePanelsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::ReportSize(1280, 720);
    content::RegisterScenes(*engine_);
  }
  void TearDown() override {
    game::AdsManager::SetNetworks(nullptr, nullptr);
    engine::Input::SetVirtualAxis("Vertical", 0.0f);
    EngineTest::TearDown();
  }

  void Race(int scene, int mode = 0) {
    game::MainMenuController::modeType = mode;
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, 1);
    engine_->LoadScene(scene);
    Frames(2);
    ASSERT_NE(GameManager::instance, nullptr);
  }
  // A career race finished with 40 coins, waited on until its coin offer shows (null when
  // it never does).
  game::RewardTimer* RaceToTheCoinOffer() {
    Race(game::kCareerRaceScene);
    if (!GameManager::instance) return nullptr;
    GameManager::instance->gameplayCoinsCollected = 40;
    GameManager::instance->LevelComplete(0.0f);
    game::RewardTimer* offer = engine_->FindObjectOfType<game::RewardTimer>();
    if (!offer) return nullptr;
    for (int i = 0; i < 15 * 120 && !offer->rewardPopup->ActiveSelf(); ++i) Frames(1);
    return offer->rewardPopup->ActiveSelf() ? offer : nullptr;
  }
  void Key(KeyCode key) {
    if (key == KeyCode::Escape)
      engine::Input::SetBackKey(true);
    else
      engine::Input::SetKey(key, true);
    Frames(1);
    if (key == KeyCode::Escape)
      engine::Input::SetBackKey(false);
    else
      engine::Input::SetKey(key, false);
    Frames(1);
  }
  game::MenuNavigation* Nav() { return engine_->FindObjectOfType<game::MenuNavigation>(); }
  std::string Focused() {
    game::MenuNavigation* nav = Nav();
    return nav && nav->focused() ? nav->focused()->gameObject()->name() : std::string("none");
  }
  bool FrameShows() {
    engine::GameObject* frame = engine_->Find("FocusFrame");
    return frame && frame->ActiveInHierarchy();
  }
  float VehicleZ() {
    PlayerMove* p = GameManager::instance->mainPlayer.get();
    return p ? p->transform()->position().z : 0.0f;
  }
};

TEST_F(RacePanelsTest, AChallengeWaitsForStartWhichEnterPresses) {
  Race(game::kChallengeRaceScene, 1);
  GameManager* gm = GameManager::instance;
  UIController* ui = UIController::instance;
  ASSERT_TRUE(ui->challangeInfoPanel->ActiveInHierarchy());
  const float limit = gm->Reverse_Time;
  const float z = VehicleZ();
  engine::Input::SetVirtualAxis("Vertical", 1.0f);
  Frames(3 * 120);
  EXPECT_FALSE(PlayerMove::isControllable);
  EXPECT_NEAR(VehicleZ(), z, 0.5f) << "the vehicle drove before START";
  EXPECT_EQ(gm->Reverse_Time, limit) << "the clock ran before START";
  EXPECT_EQ(Focused(), "Start");
  EXPECT_TRUE(FrameShows());

  Key(KeyCode::Return);
  Frames(4 * 120);  // the two-second countdown, "GO", then the race
  EXPECT_FALSE(ui->challangeInfoPanel->ActiveInHierarchy());
  EXPECT_TRUE(PlayerMove::isControllable);
  EXPECT_FALSE(ui->startCountdownPanel->ActiveInHierarchy()) << "GET READY stayed up";
  EXPECT_LT(gm->Reverse_Time, limit);
  EXPECT_GT(VehicleZ(), z + 2.0f);
}

// Each panel puts the focus on its main action at once, in the races and the stunt park.
TEST_F(RacePanelsTest, EveryPanelOverARaceTakesTheFocus) {
  struct Case {
    const char* what;
    int scene;
    std::function<void()> show;
    const char* focus;
    std::vector<KeyCode> toMenu;
  };
  auto pause = [] { UIController::instance->PauseButton(); };
  const std::vector<KeyCode> down2 = {KeyCode::DownArrow, KeyCode::DownArrow};
  const std::vector<KeyCode> right = {KeyCode::RightArrow};
  const Case cases[] = {
      {"career pause", game::kCareerRaceScene, pause, "Resume", down2},
      {"career crash", game::kCareerRaceScene, [] { PlayerMove::crash = true; }, "Retry", right},
      {"stunt park pause", game::kStuntParkScene, pause, "Resume", down2},
      {"stunt park crash", game::kStuntParkScene, [] { game::Motorcycle_Controller::crash = true; },
       "Retry", right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Race(c.scene);
    Frames(5 * 120);  // the countdown is over, the vehicle is driven
    EXPECT_FALSE(Nav()->Active()) << "the keys drive the vehicle";
    c.show();
    Frames(3 * 120);
    EXPECT_EQ(Focused(), c.focus);
    EXPECT_TRUE(FrameShows());
    // MENU is reachable from the keyboard: Enter on it leaves for the menu.
    for (KeyCode k : c.toMenu) Key(k);
    EXPECT_EQ(Focused(), "Menu");
    Key(KeyCode::Return);
    Frames(3 * 120);
    EXPECT_EQ(engine_->ActiveSceneIndex(), game::kMenuScene);
  }
}

TEST_F(RacePanelsTest, EscapeOnThePauseAdClosesItAndTheRaceStaysPaused) {
  game::AdsManager::SetNetworks(std::make_shared<game::LocalTestAds>("Admob", false),
                                std::make_shared<game::LocalTestAds>("EngineAds", true));
  Race(game::kCareerRaceScene);
  Frames(5 * 120);
  game::AdsManager::Instance->Initialize(false);
  Frames(2);
  UIController* ui = UIController::instance;
  Key(KeyCode::Escape);
  ASSERT_TRUE(ui->pausePanel->ActiveSelf());
  ASSERT_TRUE(game::FullScreenAdCover::AnyShowing()) << "the pause shows an interstitial";
  // The keys belong to the ad: its close has the focus.
  Key(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Close");
  const float z = VehicleZ();
  Key(KeyCode::Escape);  // closes the ad, does not resume the race
  Frames(60);
  EXPECT_FALSE(game::FullScreenAdCover::AnyShowing());
  EXPECT_TRUE(ui->pausePanel->ActiveSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(VehicleZ(), z);
  Key(KeyCode::Escape);  // now the back key resumes
  EXPECT_FALSE(ui->pausePanel->ActiveSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(RacePanelsTest, LeavingTheWindowPausesARunningRace) {
  Race(game::kCareerRaceScene);
  Frames(5 * 120);
  UIController* ui = UIController::instance;
  engine::Engine::Get().SendApplicationPause(true);
  Frames(1);
  EXPECT_TRUE(ui->pausePanel->ActiveSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(game::FullScreenAdCover::AnyShowing()) << "no ad for nobody";
  // Coming back leaves the pause panel up until the player resumes.
  engine::Engine::Get().SendApplicationPause(false);
  Frames(30);
  EXPECT_TRUE(ui->pausePanel->ActiveSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// The coin offer after a race: its seconds run only while no ad covers it, and the
// result buttons stay usable under it (or NO THANKS closes it).
TEST_F(RacePanelsTest, TheCoinOfferCountsOnlyWhileSeenAndLeavesTheResultButtonsUsable) {
  game::RewardTimer* offer = RaceToTheCoinOffer();
  ASSERT_NE(offer, nullptr) << "no offer after the race";
  // A full-screen ad over it: the offer waits.
  engine::GameObject* ad = engine::GameObject::Create("TestAd");
  ad->AddComponent<game::FullScreenAdCover>();
  Frames(8 * 120);
  EXPECT_TRUE(offer->rewardPopup->ActiveSelf()) << "the offer ran out under the ad";
  engine::Destroy(ad);
  Frames(2);
  // Seen now: the result's NEXT can be clicked under it.
  engine::GameObject* next = engine_->Find("NextButton");
  ASSERT_NE(next, nullptr);
  const engine::Vec2 at = next->GetComponent<engine::Image>()->ScreenRect().center();
  engine::Button* hit = engine::UiEventSystem::Get().ButtonAt(at);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject(), next);
  engine::GameObject* noThanks = engine_->Find("NoThanks");
  ASSERT_NE(noThanks, nullptr);
  noThanks->GetComponent<engine::Button>()->Press();
  Frames(1);
  EXPECT_FALSE(offer->rewardPopup->ActiveSelf());
}

// The offer's title is drawn whole beside its countdown, not under it.
TEST_F(RacePanelsTest, TheCoinOfferTitleStaysClearOfItsCountdown) {
  game::RewardTimer* offer = RaceToTheCoinOffer();
  ASSERT_NE(offer, nullptr) << "no offer after the race";
  engine::Transform* title = offer->rewardPopup->transform()->Find("Card/Title");
  engine::Transform* ring = offer->rewardPopup->transform()->Find("Card/TimerRing");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(ring, nullptr);
  auto* label = title->gameObject()->GetComponent<engine::Text>();
  auto* box = title->gameObject()->GetComponent<engine::RectTransform>();
  const engine::Rect titleRect = box->ScreenRect();
  const engine::Rect ringRect =
      ring->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
  engine::TextRasteriser fonts;
  engine::TextStyle style;
  style.font = label->font;
  const float scale = titleRect.width / box->sizeDelta.x;  // canvas units to pixels
  style.pixelSize = static_cast<int>(static_cast<float>(label->fontSize) * scale);
  const float drawn = fonts.Measure(label->text, style).x;
  EXPECT_LE(drawn, titleRect.width) << label->text;
  EXPECT_LT(titleRect.center().x + drawn * 0.5f, ringRect.x) << label->text;
}

}  // namespace
