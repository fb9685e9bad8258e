/*
 * Pins down which analytics events the race, menu and start-up flows send, with their exact texts
 * and order. The fixture installs a recorder as the logger and registers the game's scenes. Each
 * case loads a scene, clears the record at the point where its flow begins, runs the flow and
 * compares the whole list, so a surplus event fails just like a missing one. Much of the game's
 * state is static, so it has to be set before a scene loads and put back before the next case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/loading.h"
#include "game/progress/PrefKeys.h"
#include "game/race/FuelSystem.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/NativeBanner.h"
#include "game/services/RecordingAdNetwork.h"
#include "game/services/RecordingAnalytics.h"
#include "game/services/RewardTimer.h"
#include "game/services/ShareScreenShot.h"
#include "game/services/ShareSheet.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::GameManager;
using game::UIController;
using E = game::RecordingAnalytics::Event;

// Career, Challenge and Third differ by the mode number that Race sets. Bonus shares mode 0 with
// Career and is told apart by its level values and its scene.
enum class Set { Career, Challenge, Third, Bonus };

// The app event a flow sends through the level-progress call, if any.
struct LevelApp {
  // Not always the name used by the logger event: career sends Level here but LevelProgression to
  // the logger, while the other sets use one name for both.
  std::string name;
  int level;
  std::string state;
};

// Every analytics event the game sends, from the flow that sends it, as the real race
// scenes send them (career and third-set level 7, challenge level 7, bonus level 3).
class AnalyticsCatalogueTest : public testsupport::EngineTest {
 protected:
  // The recorder goes in before any scene is loaded, because loading a race already sends events
  // that the start cases check. The scenes need the engine that the base class sets up, so its
  // SetUp comes first.
  void SetUp() override {
    EngineTest::SetUp();
    analytics = std::make_shared<game::RecordingAnalytics>();
    game::Analytics::SetLogger(analytics);
    game::Sharing::SetSheet(std::make_shared<game::RecordingShareSheet>());
    content::RegisterScenes(*engine_);
  }
  // Logger, share sheet and ad networks are held statically. They are taken out while the engine
  // still exists, and the networks are included because the timed reward cases install their own.
  void TearDown() override {
    game::AdsManager::SetNetworks(nullptr, nullptr);
    game::Analytics::SetLogger(nullptr);
    game::Sharing::SetSheet(nullptr);
    EngineTest::TearDown();
  }

  // Opens the race of the set as the level selection would and runs its first frame.
  GameManager* Race(Set set) {
    const bool bonus = set == Set::Bonus;
    // This and the next two settings have to come before LoadScene, since the race reads them as
    // it starts.
    game::MainMenuController::modeType = set == Set::Challenge ? 1 : set == Set::Third ? 2 : 0;
    GameManager::levelsPlayed = bonus ? 3 : 0;
    engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, bonus ? 3 : 7);
    // Challenge and Third load the same scene 2 with the same level 7, so modeType is the only
    // setting here that separates them.
    engine_->LoadScene(bonus ? 3 : set == Set::Career ? 1 : 2);
    // The first run, and the two frames after which the countdown takes control away.
    Frames(3);
    // The manager belongs to the loaded scene, so the pointer is good only until the next load.
    return GameManager::instance;
  }

  std::shared_ptr<game::RecordingAnalytics> analytics;
};

TEST_F(AnalyticsCatalogueTest, RaceFlowsSendTheirEvents) {
  using Flow = std::function<void(GameManager&, UIController&)>;
  // No flow: the events are those of the race's start itself.
  const Flow start = nullptr;
  // The completed cases run no frames after this call, so the events must be sent before
  // LevelComplete returns.
  const Flow complete = [](GameManager& gm, UIController&) { gm.LevelComplete(0.0f); };
  // The tank runs dry while the race runs (the gauge's next tick finds it empty).
  const Flow fuel = [](GameManager& gm, UIController&) {
    // Race stops where the countdown has taken control away. Control and timer are switched on by
    // hand so that the gauge sees a race under way.
    game::PlayerMove::isControllable = true;
    gm.timerEnabled = true;
    // Emptying the slider sends nothing by itself. The failure follows from a later tick of the
    // gauge, which is why the fuel cases run 150 frames, about 1.25 s.
    engine::FindObjectOfType<game::FuelSystem>()->_fuelSlider->SetValue(0.0f);
  };
  // Opening the failure panel is recorded with the state Revive, not Failed; the latter is
  // expected only for a challenge that lacks its flips.
  const Flow crash = [](GameManager&, UIController& ui) { ui.OnCrash(); };
  const Flow pause = [](GameManager&, UIController& ui) { ui.PauseButton(); };
  const Flow resume = [](GameManager&, UIController& ui) {
    // Resuming needs a paused race, so these cases expect the pause event first and the resume
    // event second.
    ui.PauseButton();
    ui.ResumeButton();
  };
  const Flow restart = [](GameManager&, UIController& ui) { ui.RestartButton(); };
  const Flow menu = [](GameManager&, UIController& ui) { ui.LoadMainMenu(); };
  const Flow next = [](GameManager&, UIController& ui) { ui.LoadNextLevelButton(); };
  const Flow revive = [](GameManager&, UIController& ui) { ui.ReviveUsingVideo(); };
  const Flow share = [](GameManager&, UIController&) {
    game::ShareScreenShot::instance->Share_screen_shot();
  };
  const Flow stuntsMissing = [](GameManager&, UIController& ui) {
    // FailOnSuccesses is a coroutine that waits 2 s of game time, so its case runs 300 frames,
    // which is 2.5 s.
    ui.StartCoroutine(ui.FailOnSuccesses());
  };
  // The timed coin reward's video, with a network that has a video ready or none at all.
  const auto rewardVideo = [](bool ready) -> Flow {
    // The flag is captured by value because the returned flow runs long after this call has ended
    // and its parameter is gone.
    return [ready](GameManager&, UIController&) {
      auto admob = std::make_shared<game::RecordingAdNetwork>();
      admob->rewardedReady = ready;
      // Replaces whatever networks an earlier case left behind. With the flag false there is no
      // network at all, and the flow must report AdFailed instead of AdShown.
      game::AdsManager::SetNetworks(ready ? admob : nullptr, nullptr);
      engine::FindObjectOfType<game::RewardTimer>()->ShowReward();
    };
  };

  struct Case {
    // Shown by SCOPED_TRACE with each failed check, since the checks below are shared by all rows.
    const char* what;
    Set set;
    Flow flow;
    std::vector<E> events;  // logger events, in order, sent by the flow
    // An empty value is a check of its own: the case then requires that no app event was sent.
    std::optional<LevelApp> app = std::nullopt;
    // With the default of 0 the events must already be recorded when the flow returns.
    int frames = 0;  // run after the flow
  };
  // Texts are compared character by character, so Level7 and Level 7 are different values; the
  // GameDesign events use the one with the space. An empty event list is a real expectation too:
  // pausing, resuming, restarting, leaving for the menu, going on to the next level and running
  // out of fuel must send nothing in a bonus race, although its start, its completion and a share
  // are recorded.
  const Case cases[] = {
      {"career start",
       Set::Career,
       start,
       {{"LevelProgression", "Started", "Level7"},
        {"GameDesign", "Level 7", "Character1"},
        {"GameDesign", "Level 7", "Vehicle1"}},
       LevelApp{"Level", 7, "Start"}},
      {"challenge start",
       Set::Challenge,
       start,
       {{"LevelProgression_Challenge", "Started", "Level7"},
        {"GameDesign", "Level 7", "Character1"},
        {"GameDesign", "Level 7", "Vehicle1"}},
       LevelApp{"LevelProgression_Challenge", 7, "Start"}},
      {"third-set start",
       Set::Third,
       start,
       {{"LevelProgression_Multiplayer", "Started", "Level7"},
        {"GameDesign", "Level 7", "Character1"},
        {"GameDesign", "Level 7", "Vehicle1"}},
       LevelApp{"LevelProgression_Multiplayer", 7, "Start"}},
      {"bonus start",
       Set::Bonus,
       start,
       {{"LevelDesignEvents", "BonusLevel", "Started"},
        {"GameDesign", "Level 3", "Character1"},
        {"GameDesign", "Level 3", "Vehicle1"}},
       std::nullopt},
      {"career completed",
       Set::Career,
       complete,
       {{"LevelProgression", "Completed", "Level7"}},
       LevelApp{"Level", 7, "Complete"}},
      {"challenge completed",
       Set::Challenge,
       complete,
       {{"LevelProgression_Challenge", "Completed", "Level7"}},
       LevelApp{"LevelProgression_Challenge", 7, "Complete"}},
      {"third-set completed",
       Set::Third,
       complete,
       {{"LevelProgression_Multiplayer", "Completed", "Level7"}},
       LevelApp{"LevelProgression_Multiplayer", 7, "Complete"}},
      {"bonus completed",
       Set::Bonus,
       complete,
       {{"LevelProgression_Bonus", "Completed", "Level3"}},
       LevelApp{"LevelProgression_Bonus", 3, "Complete"}},
      {"career fuel",
       Set::Career,
       fuel,
       {{"LevelProgression", "FuelFailed", "Level7"}},
       LevelApp{"Level", 7, "FuelFailed"},
       150},
      {"challenge fuel",
       Set::Challenge,
       fuel,
       {{"LevelProgression_Challenge", "FuelFailed", "Level7"}},
       LevelApp{"LevelProgression_Challenge", 7, "FuelFailed"},
       150},
      {"third-set fuel",
       Set::Third,
       fuel,
       {{"LevelProgression_Multiplayer", "FuelFailed", "Level7"}},
       LevelApp{"LevelProgression_Multiplayer", 7, "FuelFailed"},
       150},
      {"bonus fuel", Set::Bonus, fuel, {}, std::nullopt, 150},
      {"career failure panel",
       Set::Career,
       crash,
       {{"LevelProgression", "Revive", "Level7"}},
       LevelApp{"Level", 7, "Revive"}},
      {"challenge failure panel",
       Set::Challenge,
       crash,
       {{"LevelProgression_Challenge", "Revive", "Level7"}},
       LevelApp{"LevelProgression_Challenge", 7, "Revive"}},
      {"third-set failure panel",
       Set::Third,
       crash,
       {{"LevelProgression_Multiplayer", "Revive", "Level7"}},
       LevelApp{"LevelProgression_Multiplayer", 7, "Revive"}},
      {"challenge without its flips",
       Set::Challenge,
       stuntsMissing,
       {{"LevelProgression_Challenge", "Failed", "Level7"}},
       LevelApp{"LevelProgression_Challenge", 7, "Failed"},
       300},
      {"career pause", Set::Career, pause, {{"LevelDesignEvents", "PauseClicked", "Level7"}}},
      {"challenge pause",
       Set::Challenge,
       pause,
       {{"LevelDesignEvents", "PauseClickedChallange", "Level7"}}},
      {"third-set pause",
       Set::Third,
       pause,
       {{"LevelDesignEvents", "PauseClickedMultiplayer", "Level7"}}},
      {"bonus pause", Set::Bonus, pause, {}},
      {"career resume",
       Set::Career,
       resume,
       {{"LevelDesignEvents", "PauseClicked", "Level7"},
        {"LevelDesignEvents", "ResumeClicked", "Level7"}}},
      {"challenge resume",
       Set::Challenge,
       resume,
       {{"LevelDesignEvents", "PauseClickedChallange", "Level7"},
        {"LevelDesignEvents", "ResumeClickedChallange", "Level7"}}},
      {"third-set resume",
       Set::Third,
       resume,
       {{"LevelDesignEvents", "PauseClickedMultiplayer", "Level7"},
        {"LevelDesignEvents", "ResumeClickedMultiplayer", "Level7"}}},
      {"bonus resume", Set::Bonus, resume, {}},
      {"career restart", Set::Career, restart, {{"LevelDesignEvents", "RestartClicked", "Level7"}}},
      {"challenge restart",
       Set::Challenge,
       restart,
       {{"LevelDesignEvents", "RestartClickedChallange", "Level7"}}},
      {"third-set restart",
       Set::Third,
       restart,
       {{"LevelDesignEvents", "RestartClickedMultiplayer", "Level7"}}},
      {"bonus restart", Set::Bonus, restart, {}},
      {"career menu", Set::Career, menu, {{"LevelDesignEvents", "MainMenuClicked", "Level7"}}},
      {"challenge menu",
       Set::Challenge,
       menu,
       {{"LevelDesignEvents", "MainMenuClickedChallange", "Level7"}}},
      {"third-set menu",
       Set::Third,
       menu,
       {{"LevelDesignEvents", "MainMenuClickedMultiplayer", "Level7"}}},
      {"bonus menu", Set::Bonus, menu, {}},
      {"career next", Set::Career, next, {{"LevelDesignEvents", "NextLevelClicked", "Level7"}}},
      {"challenge next",
       Set::Challenge,
       next,
       {{"LevelDesignEvents", "NextLevelClickedChallange", "Level7"}}},
      {"third-set next",
       Set::Third,
       next,
       {{"LevelDesignEvents", "NextLevelClickedMultiplayer", "Level7"}}},
      {"bonus next", Set::Bonus, next, {}},
      {"career revive video",
       Set::Career,
       revive,
       {{"LevelDesignEvents", "ReviveClicked", "Level7"}}},
      {"challenge revive video",
       Set::Challenge,
       revive,
       {{"LevelDesignEvents", "ReviveClickedChallange", "Level7"}}},
      {"third-set revive video", Set::Third, revive, {}},
      {"career share", Set::Career, share, {{"LevelDesignEvents", "ShareScreenShot", "Level7"}}},
      {"bonus share", Set::Bonus, share, {{"LevelDesignEvents", "ShareScreenShot", "Level3"}}},
      {"timed reward video shown",
       Set::Career,
       rewardVideo(true),
       {{"MainMenuEvents", "LevelCompleteMultiplyCoins", "AdShown"}}},
      {"timed reward video missing",
       Set::Career,
       rewardVideo(false),
       {{"MainMenuEvents", "LevelCompleteMultiplyCoins", "AdFailed"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared before the race loads, so the start cases see the events of their own load and
    // nothing from the previous case.
    analytics->events.clear();
    analytics->appEvents.clear();
    GameManager* gm = Race(c.set);
    // These checks end the whole test when they fail, because the flow below dereferences both
    // instances.
    ASSERT_NE(gm, nullptr);
    ASSERT_FALSE(gm->courseMissing);
    ASSERT_NE(UIController::instance, nullptr);
    if (c.flow) {
      // Loading the race has just recorded its start events. They are dropped here so that the
      // list holds only what the flow sends; the start cases have no flow and keep them.
      analytics->events.clear();
      analytics->appEvents.clear();
      c.flow(*gm, *UIController::instance);
      // Long enough for the flows that wait (the missing-flips panel waits 2 s of game time).
      Frames(c.frames);
    }
    EXPECT_EQ(analytics->events, c.events);
    if (c.app) {
      // Checked before the first element is read, and it also catches a level event that is sent
      // twice.
      ASSERT_EQ(analytics->appEvents.size(), 1u);
      const auto& a = analytics->appEvents[0];
      EXPECT_EQ(a.name, c.app->name);
      EXPECT_EQ(a.valueToSum, 1.0f);
      // Both the key and the stored type are tested: at throws if LevelNo is missing, and std::get
      // throws if the value is not held as an int.
      EXPECT_EQ(std::get<int>(a.parameters.at("LevelNo")), c.app->level);
      EXPECT_EQ(std::get<std::string>(a.parameters.at("State")), c.app->state);
    } else {
      EXPECT_TRUE(analytics->appEvents.empty());
    }
    // These are static and survive the next scene load. The fuel flow turns control on, and a time
    // scale changed by one case would alter how much game time the frames of the next one cover.
    game::PlayerMove::hasEnterenCheckpoint = false;
    game::PlayerMove::isControllable = false;
    engine::Time::SetTimeScale(1.0f);
  }
}

TEST_F(AnalyticsCatalogueTest, MenuFlowsSendTheirEvents) {
  using game::MainMenuController;
  // Wraps a member function of the menu as a plain call. The instance is looked up when the button
  // is pressed, not when the table is built, because at that time no menu is loaded and every case
  // loads a new one.
  const auto handler = [](void (MainMenuController::*h)()) {
    return [h] { (MainMenuController::instance->*h)(); };
  };
  const auto bannerTap = [] {
    // Goes through the button in the scene instead of calling a handler, so the link from the
    // banner's button to its event is tested as well.
    engine::GameObject* banner = engine::Engine::Get().Find("BannerButton");
    banner->GetComponent<engine::Button>()->Press();
  };
  struct Case {
    const char* what;
    std::function<void()> press;
    E event;
  };
  const Case cases[] = {
      {"play",
       handler(&MainMenuController::PlayButton),
       {"MainMenuEvents", "ButtonClicked", "PlayButton"}},
      {"market",
       handler(&MainMenuController::OpenMarketPanel),
       {"MainMenuEvents", "ButtonClicked", "Store"}},
      {"rate",
       handler(&MainMenuController::RateUsClicked),
       {"MainMenuEvents", "ButtonClicked", "RateUs"}},
      {"share",
       handler(&MainMenuController::ShareClicked),
       {"MainMenuEvents", "ButtonClicked", "ShareClicked"}},
      {"more apps",
       handler(&MainMenuController::MoreApps),
       {"MainMenuEvents", "ButtonClicked", "MoreApps"}},
      {"cross-promotion banner", bannerTap, {"MainMenuEvents", "ButtonClicked", "BannerAd"}},
  };
  engine::Prefs::SetInt(game::PrefKeys::showConsent, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, because the flag is static while the scene is loaded anew. The menu
    // cases go past the splash; the network test below sets the flag to false because it needs the
    // splash.
    game::loading::splashShownOnce = true;
    engine_->LoadScene(game::kMenuScene);
    // One second for the menu to come up. Events sent during that time are dropped by the clear
    // that follows.
    Frames(120);
    ASSERT_NE(MainMenuController::instance, nullptr);
    analytics->events.clear();
    c.press();
    // No frame runs after the press, so the handler must send its event at once, and exactly one
    // of them.
    EXPECT_EQ(analytics->events, std::vector<E>{c.event});
  }
}

TEST_F(AnalyticsCatalogueTest, TheStartUpNetworkCheckNamesTheReachability) {
  using R = engine::NetworkReachability;
  struct Case {
    R state;
    // Serves both as the expected third text of the event and as the label in the failure trace.
    const char* value;
  };
  const Case cases[] = {{R::NotReachable, "NotReachable"},
                        {R::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
                        {R::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"}};
  engine::Prefs::SetInt(game::PrefKeys::showConsent, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The state is in place before the scene loads, so whatever the splash looks up while starting
    // already agrees with the case.
    engine::Application::SetInternetReachability(c.state);
    game::loading::splashShownOnce = false;
    engine_->LoadScene(game::kMenuScene);
    Frames(1);
    // Cleared between the first frame and the button press, so events from loading do not count
    // and only the check started by the button is compared.
    analytics->events.clear();
    // The splash's try-again button runs the check.
    engine::FindObjectOfType<game::loading>()->NetworkTestTryAgain();
    // The check does not have to answer at once: 150 frames give it about 1.25 s. Because the
    // whole list is compared, it must report exactly once in that time.
    Frames(150);
    const std::vector<E> expected = {{"SystemStateEvents", "InternetState", c.value}};
    EXPECT_EQ(analytics->events, expected);
  }
}

}  // namespace
