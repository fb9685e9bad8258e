/*
 * Drives the loaded main menu through button presses, keys and direct controller calls, then
 * checks panels, focus, scroll position and requests to the platform. The fixture brings the scene
 * up past its start-up and puts a recording share sheet in place, so each case starts on the main
 * menu with nothing over it. Unlock counts live in the preferences, so cases that need them write
 * them first and load the menu again. Frames are run after an action so that key handling and
 * screen changes can play out before the checks.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/scenes/SceneParts.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/DailyRewared.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/loading.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AppExitScript.h"
#include "game/services/NativeBanner.h"
#include "game/services/ShareSheet.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::MainMenuController;

// The menu scene after its start-up, with the services it holds.
class MenuServicesTest : public testsupport::EngineTest {
 protected:
  // The share sheet, the consent flag and the splash flag are set before the scene loads, so that
  // its start-up already finds them. If the controller is missing, the fatal assertion here keeps
  // the test body from running.
  void SetUp() override {
    EngineTest::SetUp();
    sheet = std::make_shared<game::RecordingShareSheet>();
    game::Sharing::SetSheet(sheet);
    content::RegisterScenes(*engine_);
    engine::Prefs::SetInt(game::PrefKeys::showConsent, 1);
    game::loading::splashShownOnce = true;
    engine_->LoadScene(game::kMenuScene);
    Frames(120);
    ASSERT_NE(MainMenuController::instance, nullptr);
    // A first start offers the day's reward over the main menu; the player has closed it.
    if (auto* reward = engine::FindObjectOfType<game::DailyRewared>())
      if (reward->dailyRewardPanel) reward->dailyRewardPanel->SetActive(false);
  }
  // The sheet is installed outside the fixture, so it is taken out again before the engine goes
  // down; otherwise the next test would still find this one's recorder.
  void TearDown() override {
    game::Sharing::SetSheet(nullptr);
    EngineTest::TearDown();
  }
  // Holds the key for one frame and releases it for one more, so that two calls in a row count as
  // two separate presses.
  void BackKey() {
    engine::Input::SetBackKey(true);
    Frames(1);
    engine::Input::SetBackKey(false);
    Frames(1);
  }
  // From the mode screen into the level row of a mode (0 career, 1 challenge, 2 pro
  // league), the screen change played out.
  MainMenuController* OpenModeRow(int mode) {
    // The instance is read on each call, so this also works after ReloadMenu. The panels are
    // switched by hand, which skips the rider and vehicle screens that a player passes on the way.
    MainMenuController* mm = MainMenuController::instance;
    mm->MMPanel->SetActive(false);
    mm->ModesPanel->SetActive(true);
    mm->SelectModeButton(mode);
    Frames(4 * 120);
    return mm;
  }
  // The menu loaded again, as after a change of the store, and come up.
  void ReloadMenu() {
    engine_->LoadScene(game::kMenuScene);
    Frames(120);
  }
  // Shared with the sharing service, so a test can read the recorded requests after the menu has
  // made them.
  std::shared_ptr<game::RecordingShareSheet> sheet;
};

// The last field of the expected request is empty: text and link go out with nothing else
// attached.
TEST_F(MenuServicesTest, ShareSendsTheGameLinkAlone) {
  MainMenuController::instance->ShareClicked();
  ASSERT_EQ(sheet->shares.size(), 1u);
  EXPECT_EQ(sheet->shares[0], (game::ShareRequest{"Download Now!", content::kGameStorePage, ""}));
}

// Runs the prompt through both answers. Opening it stops game time, NO starts time again without a
// quit request, and the second Escape shows that the prompt can be opened again after a NO.
TEST_F(MenuServicesTest, EscapeOnTheMainMenuAsksAndNoGoesBack) {
  game::AppExitScript* prompt = game::AppExitScript::instance;
  ASSERT_NE(prompt, nullptr);
  BackKey();
  EXPECT_TRUE(prompt->PanelShowed);
  EXPECT_TRUE(prompt->PanelBg->ActiveInHierarchy());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The prompt's own NO button.
  engine::GameObject* no = engine::Engine::Get().Find("No");
  ASSERT_NE(no, nullptr);
  no->GetComponent<engine::Button>()->Press();
  Frames(2);
  EXPECT_FALSE(prompt->PanelShowed);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::Application::quitRequested());
  BackKey();
  engine::Engine::Get().Find("Yes")->GetComponent<engine::Button>()->Press();
  // No frame runs between the press and this check, so YES has to request the quit within the
  // press itself.
  EXPECT_TRUE(engine::Application::quitRequested());
}

// Return is pressed without moving the focus first, so the answer given is the one focused when
// the prompt opens.
TEST_F(MenuServicesTest, TheKeyboardAnswersThePromptWithNoFirst) {
  BackKey();
  ASSERT_TRUE(game::AppExitScript::instance->PanelShowed);
  engine::Input::SetKey(engine::KeyCode::Return, true);
  Frames(1);
  engine::Input::SetKey(engine::KeyCode::Return, false);
  Frames(3);
  EXPECT_FALSE(game::AppExitScript::instance->PanelShowed);
  EXPECT_FALSE(engine::Application::quitRequested());
  // Nothing under the prompt took the press: still on the main menu.
  EXPECT_TRUE(MainMenuController::instance->MMPanel->ActiveInHierarchy());
}

// The second Escape lands while the prompt is up and has to count as NO: the prompt closes, time
// runs again and no quit is requested.
TEST_F(MenuServicesTest, TheQuitQuestionShowsItsFocusOnNoAndEscapeAnswersNo) {
  BackKey();
  Frames(2);
  ASSERT_TRUE(game::AppExitScript::instance->PanelShowed);
  auto* nav = engine::FindObjectOfType<game::MenuNavigation>();
  ASSERT_NE(nav, nullptr);
  ASSERT_NE(nav->focused(), nullptr);
  EXPECT_EQ(nav->focused()->gameObject()->name(), "No");
  engine::GameObject* frame = engine::Engine::Get().Find("FocusFrame");
  ASSERT_NE(frame, nullptr) << "the focus frame does not show";
  BackKey();
  Frames(2);
  EXPECT_FALSE(game::AppExitScript::instance->PanelShowed);
  EXPECT_FALSE(engine::Application::quitRequested());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(MainMenuController::instance->MMPanel->ActiveInHierarchy());
}

// PlayButton leaves the main menu, and the frames after it let the next screen come up before
// Escape is pressed.
TEST_F(MenuServicesTest, EscapeOnAnotherScreenGoesBackInsteadOfAsking) {
  MainMenuController::instance->PlayButton();
  Frames(240);
  BackKey();
  EXPECT_FALSE(game::AppExitScript::instance->PanelShowed);
}

// Two pop-ups are open at once and each Escape may close only one. The first press takes the video
// notice, the second the daily reward, and only the third, with nothing left to close, brings up
// the quit prompt.
TEST_F(MenuServicesTest, EscapeClosesAPopUpBeforeItAsksToQuit) {
  MainMenuController* mm = MainMenuController::instance;
  ASSERT_FALSE(mm->closeOnBack.empty());
  auto* reward = engine::FindObjectOfType<game::DailyRewared>();
  ASSERT_NE(reward, nullptr);
  engine::GameObject* daily = reward->dailyRewardPanel.get();
  ASSERT_NE(daily, nullptr);
  daily->SetActive(true);
  mm->videoNotAvailable->SetActive(true);
  BackKey();
  EXPECT_FALSE(mm->videoNotAvailable->ActiveSelf());
  EXPECT_TRUE(daily->ActiveSelf());
  BackKey();
  EXPECT_FALSE(daily->ActiveSelf());
  EXPECT_FALSE(game::AppExitScript::instance->PanelShowed);
  EXPECT_TRUE(mm->MMPanel->ActiveInHierarchy());
  BackKey();
  EXPECT_TRUE(game::AppExitScript::instance->PanelShowed);
}

// The notice lies over the mode screen, so one Escape must be used up by the notice and must not
// also leave the screen beneath it.
TEST_F(MenuServicesTest, EscapeOnTheModesLockedNoticeClosesTheNoticeFirst) {
  MainMenuController* mm = MainMenuController::instance;
  mm->MMPanel->SetActive(false);
  mm->ModesPanel->SetActive(true);
  mm->unlockModeWarning->SetActive(true);
  BackKey();
  EXPECT_FALSE(mm->unlockModeWarning->ActiveSelf());
  EXPECT_TRUE(mm->ModesPanel->ActiveSelf()) << "the screen stays";
}

// Needs no engine, as the function works on plain numbers: the level's centre, the row's width and
// the view's width give a scroll position from 0 to 1.
TEST(LevelRowScrollTest, TheNextLevelSitsInTheMiddleOfTheView) {
  struct Case {
    float centre, content, view, want;
  };
  // The position is (centre - view / 2) / (content - view), held between 0 and 1. For centre 2360
  // that is (2360 - 600) / 3520 = 0.5. Centre 95 gives a negative value and ends at 0, and 4650
  // gives 4050 / 3520 and ends at 1. In the last case the row is narrower than the view, so there
  // is nothing to scroll and the result is 0.
  const Case cases[] = {{95, 4720, 1200, 0.0f},
                        {2360, 4720, 1200, 0.5f},
                        {4650, 4720, 1200, 1.0f},
                        {1200, 4720, 1200, 600.0f / 3520.0f},
                        {300, 800, 1200, 0.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(game::LevelRowScrollFor(c.centre, c.content, c.view), c.want, 1e-5f) << c.centre;
}

TEST_F(MenuServicesTest, TheProLeagueRowScrollsToItsNextLevelAndDimsTheLockedOnes) {
  // Both counts are written before the menu is loaded again, so that the new load builds its rows
  // from them.
  engine::Prefs::SetInt(game::PrefKeys::ChallangeUnlocked, 15);
  engine::Prefs::SetInt(game::PrefKeys::MultiplayerUnlocked, 25);
  ReloadMenu();
  MainMenuController* mm = OpenModeRow(2);
  ASSERT_TRUE(mm->LSPanelMultiPlayereMode->ActiveInHierarchy());
  auto* view = mm->LevelScrollBarForMultiplayer->GetComponent<engine::RectTransform>();
  const engine::Rect v = view->ScreenRect();
  // Level numbers start at 1 and the list at 0, so index 24 is level 25, the highest unlocked one.
  const engine::Rect next =
      mm->levelsMultiplayerMode[24]->GetComponent<engine::RectTransform>()->ScreenRect();
  // Both edges must lie inside the view's rectangle; a level cut off at either side does not count
  // as shown.
  EXPECT_GE(next.x, v.x);
  EXPECT_LE(next.x + next.width, v.x + v.width) << "level 25 is in view";
  // Reads the alpha of the number label, which is the level button's first child.
  auto alphaOf = [&](int level) {
    auto* label = mm->levelsMultiplayerMode[static_cast<std::size_t>(level - 1)]
                      ->transform()
                      ->GetChild(0)
                      ->gameObject()
                      ->GetComponent<engine::Text>();
    return label->color.a;
  };
  // With 25 levels unlocked, 24 is drawn in full and 26, the first locked one, at half alpha.
  EXPECT_FLOAT_EQ(alphaOf(24), 1.0f);
  EXPECT_FLOAT_EQ(alphaOf(26), 0.5f) << "a locked level looks locked";
}

TEST_F(MenuServicesTest, TheBannerShowsAPromotedGameAndATapOpensItsPage) {
  auto* banner = engine::FindObjectOfType<game::NativeBanner>();
  ASSERT_NE(banner, nullptr);
  ASSERT_FALSE(banner->myBanner.empty());
  // The banner picks its own entry, so the test follows openlink instead of expecting a fixed
  // game. Picture and store page must both come from that same entry.
  const auto& shown = banner->myBanner[static_cast<std::size_t>(banner->openlink)];
  EXPECT_EQ(banner->_img->sprite, shown.banner);
  ASSERT_NE(shown.banner.texture, nullptr);
  banner->gameObject()->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(engine::Application::lastOpenedURL(),
            "https://play.google.com/store/apps/details?id=" + shown.bannerLink);
}

}  // namespace

// Stands outside the unnamed namespace, but the fixture is still visible here because it belongs
// to the same translation unit.
TEST_F(MenuServicesTest, TheCareerMapsPageByTheirArrowsUpToTheComingSoonNotice) {
  MainMenuController* mm = OpenModeRow(0);
  ASSERT_TRUE(mm->LSPanel->ActiveInHierarchy());
  ASSERT_EQ(mm->maps.size(), 3u) << "two pages of levels and one still to come";
  // Uses EXPECT because a fatal assertion can only stand in a function returning void. A missing
  // arrow is reported and comes back as null, which press then skips.
  auto arrow = [&](const char* name) {
    engine::Transform* t = mm->LSPanel->transform()->Find(name);
    EXPECT_NE(t, nullptr) << name;
    return t ? t->GetComponent<engine::Button>() : nullptr;
  };
  auto press = [&](const char* name) {
    if (engine::Button* b = arrow(name)) b->onClick.Invoke();
    Frames(90);
  };
  struct Step {
    const char* arrow;
    int map;
    bool comingSoon;
  };
  // Each step gives the arrow, the page expected after it and whether the notice is up.
  // PreviousMap on page 1 stays there. The second NextMap stays on page 2 and raises the notice
  // instead of showing the third map. The last step goes back to page 1 with the notice still up,
  // so paging alone does not close it.
  const Step steps[] = {{"PreviousMap", 1, false},
                        {"NextMap", 2, false},
                        {"NextMap", 2, true},
                        {"PreviousMap", 1, true}};
  for (const Step& s : steps) {
    press(s.arrow);
    EXPECT_EQ(mm->currentMap, s.map) << s.arrow;
    EXPECT_EQ(mm->comingSoonMapsPanel->ActiveSelf(), s.comingSoon) << s.arrow;
    // Exactly one map may be active after each step, so the other pages are checked as well as the
    // current one.
    for (int m = 1; m <= 3; ++m)
      EXPECT_EQ(mm->maps[static_cast<std::size_t>(m - 1)]->ActiveSelf(), m == s.map)
          << s.arrow << " page " << m;
  }
  // The second page holds levels 16 to 30, the first 1 to 15.
  EXPECT_TRUE(mm->levels[15]->transform()->IsChildOf(mm->maps[1]->transform()));
  EXPECT_TRUE(mm->levels[14]->transform()->IsChildOf(mm->maps[0]->transform()));
}

TEST_F(MenuServicesTest, PageDownAndPageUpPageTheCareerMaps) {
  MainMenuController* mm = OpenModeRow(0);
  ASSERT_TRUE(mm->LSPanel->ActiveInHierarchy());
  // One frame with the key down makes a single press; the 90 after the release let the page change
  // finish.
  auto key = [&](engine::KeyCode k) {
    engine::Input::SetKey(k, true);
    Frames(1);
    engine::Input::SetKey(k, false);
    Frames(90);
  };
  key(engine::KeyCode::PageDown);
  EXPECT_EQ(mm->currentMap, 2);
  EXPECT_TRUE(mm->maps[1]->ActiveSelf());
  key(engine::KeyCode::PageDown);
  EXPECT_TRUE(mm->comingSoonMapsPanel->ActiveSelf()) << "past the last page";
  // Paging does not put the notice away, so the test does it before going back.
  mm->comingSoonMapsPanel->SetActive(false);
  key(engine::KeyCode::PageUp);
  EXPECT_EQ(mm->currentMap, 1);
  EXPECT_TRUE(mm->maps[0]->ActiveSelf());
}

TEST_F(MenuServicesTest, TheCareerRowOpensOnThePageOfItsNextLevelWithItInView) {
  struct Case {
    int unlocked;
    bool fromVehicles;  // the vehicle screen's shortcut, else the mode screen
    int page;
  };
  // A page holds 15 levels, so 15 and 30 are the last levels of pages 1 and 2 and must not tip
  // over to the next page. Both ways into the row, the mode screen and the vehicle screen's
  // shortcut, are tried on each page.
  const Case cases[] = {{9, false, 1}, {22, false, 2}, {30, true, 2}, {15, true, 1}};
  for (const Case& c : cases) {
    // Written before the load, since the menu has to come up with this count.
    engine::Prefs::SetInt(game::PrefKeys::LevelsUnlocked, c.unlocked);
    engine_->LoadScene(game::kMenuScene);
    Frames(120);
    // Fetched again in each round, because the scene has just been loaded anew.
    MainMenuController* mm = MainMenuController::instance;
    mm->MMPanel->SetActive(false);
    if (c.fromVehicles) {
      mm->VSPanel->SetActive(true);
      mm->VehicleSelection_To_LevelSelection();
    } else {
      mm->ModesPanel->SetActive(true);
      mm->SelectModeButton(0);
    }
    Frames(4 * 120);
    ASSERT_TRUE(mm->LSPanel->ActiveInHierarchy()) << c.unlocked;
    EXPECT_EQ(mm->currentMap, c.page) << c.unlocked;
    for (int m = 1; m <= 3; ++m)
      EXPECT_EQ(mm->maps[static_cast<std::size_t>(m - 1)]->ActiveSelf(), m == c.page)
          << c.unlocked << " page " << m;
    engine::Button* next = mm->levels[static_cast<std::size_t>(c.unlocked - 1)];
    // The scroll view is looked up from the level's own parents, so the rectangle belongs to the
    // page that holds this level.
    auto* view = next->GetComponentInParent<engine::ScrollRect>();
    ASSERT_NE(view, nullptr);
    const engine::Rect v = view->GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Rect b = next->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_GE(b.x, v.x) << "level " << c.unlocked << " is in view";
    EXPECT_LE(b.x + b.width, v.x + v.width) << "level " << c.unlocked << " is in view";
  }
}

// The keys walk the career row from end to end, whatever part of it shows, and find the
// page arrows past its ends.
TEST_F(MenuServicesTest, TheKeysWalkTheLevelRowToItsEndsThenThePageArrows) {
  engine::Prefs::SetInt(game::PrefKeys::LevelsUnlocked, 10);
  ReloadMenu();
  OpenModeRow(0);
  auto* nav = engine::FindObjectOfType<game::MenuNavigation>();
  ASSERT_NE(nav, nullptr);
  using D = game::MenuNavigation::Direction;
  // Moves the focus one step at a time and notes the name of what holds it after each move, or an
  // empty string when nothing does.
  auto walk = [&](D d, int steps) {
    std::vector<std::string> seen;
    for (int i = 0; i < steps; ++i) {
      nav->Move(d);
      Frames(2);
      seen.push_back(nav->focused() ? nav->focused()->gameObject()->name() : "");
    }
    return seen;
  };
  // The focus starts on the next level, 10, in the middle of the view.
  const std::vector<std::string> left = {"9", "8", "7", "6",           "5",          "4",
                                         "3", "2", "1", "PreviousMap", "PreviousMap"};
  // Nine moves lead from level 10 down to 1, the tenth reaches the arrow and the eleventh stays
  // there: the row does not wrap round.
  EXPECT_EQ(walk(D::Left, 11), left);
  EXPECT_EQ(walk(D::Right, 1), std::vector<std::string>{"1"}) << "back in at the row's start";
  // Sixteen moves from level 1 are nine open levels, five locked ones and two on the arrow, the
  // last of which shows that the focus stops there.
  const std::vector<std::string> right = walk(D::Right, 16);
  ASSERT_EQ(right.size(), 16u);
  // Levels 2 to 10, the TRY buttons of the five locked ones, then the arrow.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(right[static_cast<std::size_t>(i)], std::to_string(i + 2));
  for (int i = 9; i < 14; ++i) EXPECT_EQ(right[static_cast<std::size_t>(i)], "Try") << i;
  EXPECT_EQ(right[14], "NextMap");
  EXPECT_EQ(right[15], "NextMap");
}
