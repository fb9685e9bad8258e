/*
 * Runs the fuel gauge inside a race scene and checks when it drains, what refills it and what an
 * empty tank does to the rest of the game. SetUp() prepares the economy and the recording
 * services, a test adjusts the vehicles, and Race() then loads the scene and looks up its
 * controllers. After that the tests step frames and read the slider. Time scale and sound volume
 * are global, so both the game's exits from the empty-tank offer and the fixture's TearDown() have
 * to restore them.
 */
#include "game/race/FuelSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/scenes/RaceHud.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/PrefKeys.h"
#include "game/race/GameManager.h"
#include "game/race/Refill.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsLogger.h"
#include "game/services/RecordingAdNetwork.h"
#include "game/services/RecordingAnalytics.h"
#include "tests/game/progress/ProgressFixture.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using game::FuelSystem;
using game::GameManager;
using game::PlayerMove;
using game::UIController;

// Turns seconds into frame counts: the expectations below take one frame as 1/120 of a second, so
// a tick of 0.75 s is 90 frames.
constexpr int kFps = 120;
// The career countdown is four seconds; two frames more and the clock runs.
constexpr int kCountdownFrames = 4 * kFps + 3;

// A career race scene without a course: the race HUD with its fuel gauge, the
// race controller, an ads orchestrator with recording networks, and an economy
// whose four vehicles hold 60, 65, 70 and 75 units.
class FuelSystemTest : public testsupport::EngineTest {
 public:
  // The recorders are installed before any scene exists, so the whole race reports to them.
  // Vehicle 0 is the saved choice, and most tests change its tank or limit before they call
  // Race().
  void SetUp() override {
    EngineTest::SetUp();
    analytics = std::make_shared<game::RecordingAnalytics>();
    game::Analytics::SetLogger(analytics);
    admob = std::make_shared<game::RecordingAdNetwork>();
    game::AdsManager::SetNetworks(admob, std::make_shared<game::RecordingAdNetwork>());
    eco = progresstest::MakeCatalogue();
    for (std::size_t i = 0; i < eco->vehicles.size(); ++i)
      eco->vehicles[i].fuelTime = 60.0f + 5.0f * static_cast<float>(i);
    eco->userstats.user_Current_Vehicle = 0;
  }
  // A test may end with the race frozen and muted or with a trial key stored. These would carry
  // over into the next test, and the null networks and logger let go of this test's recorders.
  void TearDown() override {
    game::AdsManager::SetNetworks(nullptr, nullptr);
    game::Analytics::SetLogger(nullptr);
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetVolume(1.0f);
    game::DeleteTrialKeys();
    EngineTest::TearDown();
  }

  // Loads a race on the given level. Settings on eco have to be made before the call, because the
  // tank size and tick are taken up as the scene starts. It returns void because the fatal
  // assertions at its end require that.
  void Race(int level = 1) {
    // The level is stored before the scene loads, since the drain speed depends on it from the
    // start.
    Prefs::SetInt(game::PrefKeys::CurrentLevel, level);
    engine_->RegisterScene(0, "Menu", [] { engine::GameObject::Create("menu-marker"); });
    engine_->RegisterScene(1, "Race", [this] {
      auto& e = engine::Engine::Get();
      e.CreateObject("EconomyManager")->AddComponent<game::EconomyManager>()->Game_Eco = eco;
      auto* ads = e.CreateObject("Ads")->AddComponent<game::AdsManager>();
      game::AdsManager::AdPlaceholder rewarded;
      rewarded.rewardedAds = {game::AdsManager::AdPlaceholder::RewardedAdNetwork::Admob};
      ads->adPlaceholdersList = {{}, rewarded};
      content::BuildRaceHud();
      e.CreateObject("GameManager")->AddComponent<GameManager>()->generateTrackAtStart = false;
    });
    engine_->LoadScene(1);
    Frames(1);
    // Looked up anew on each call, as the objects of an earlier race are gone once the engine has
    // started over.
    fuel = engine::FindObjectOfType<FuelSystem>();
    ui = UIController::instance;
    gm = GameManager::instance;
    ASSERT_NE(fuel, nullptr);
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(fuel->_fuelSlider);
    ASSERT_TRUE(fuel->PanelForRefillFuel);
  }
  // Reads the slider the player sees, so the checks cover the easing of each drop and not just the
  // count behind it.
  float Gauge() const { return fuel->_fuelSlider->value(); }
  engine::Vec3 GaugeScale() const { return fuel->_fuelSlider->transform()->localScale(); }
  // Runs frames until the gauge first moves; false if it never does within `limit`.
  bool UntilTheGaugeMoves(int limit = 3 * kFps) {
    // Tests call this first to line their frame counts up with the start of a drop, instead of
    // relying on the exact frame on which the countdown ends.
    const float start = Gauge();
    for (int i = 0; i < limit; ++i) {
      Frames(1);
      if (Gauge() < start) return true;
    }
    return false;
  }
  // A fuel tank on the course: a trigger across the line, as the segments carry it.
  GameObject* Tank(float z) {
    // The tank gets a parent of its own because the smoke must outlive it: the pick-up removes the
    // tank and leaves the smoke under this holder.
    GameObject* holder = engine_->CreateObject("Segment");
    GameObject* tank = engine_->CreateObject("FuelTank", holder->transform());
    tank->SetLayer(engine::LayerMask::LevelTriggers);
    tank->transform()->SetLocalPosition({0.0f, 0.5f, z});
    auto* box = tank->AddComponent<engine::BoxCollider>();
    // Centred at height 0.5 and three units high, the trigger spans -1 to 2, so a vehicle riding
    // near height 0 cannot pass under or over it.
    box->size = {4.0f, 3.0f, 1.0f};
    box->isTrigger = true;
    GameObject* smoke = engine_->CreateTemplate("FuelSmoke");
    tank->AddComponent<game::Refill>()->SmokeParticle = smoke;
    return tank;
  }
  int AppEvents(const std::string& name, const std::string& state) const {
    return static_cast<int>(
        std::count_if(analytics->appEvents.begin(), analytics->appEvents.end(), [&](const auto& e) {
          // Events of the same name without a "State" parameter are passed over, not counted as a
          // mismatch.
          auto it = e.parameters.find("State");
          return e.name == name && it != e.parameters.end() &&
                 std::get<std::string>(it->second) == state;
        }));
  }

  // Shared with the scene's EconomyManager and kept across StartOver(), so a change made for one
  // case stays until it is set again.
  std::shared_ptr<game::GameEconomy> eco;
  std::shared_ptr<game::RecordingAnalytics> analytics;
  std::shared_ptr<game::RecordingAdNetwork> admob;
  // Valid from one Race() until the next scene load or StartOver().
  FuelSystem* fuel = nullptr;
  UIController* ui = nullptr;
  GameManager* gm = nullptr;
};

TEST_F(FuelSystemTest, DrainsOneUnitPerTickOfRunningRaceAndFasterPastTheLevelLimit) {
  struct Case {
    const char* what;
    int limit;
    int level;
    float tick;
  };
  // A limit of 0 means none, so even level 30 drains at one unit per second. The limit itself
  // already counts as late: with 21, level 20 ticks every 1 s and level 21 every 0.75 s.
  const Case cases[] = {
      {"no limit", 0, 5, 1.0f},          {"no limit on a late level", 0, 30, 1.0f},
      {"below the limit", 21, 20, 1.0f}, {"at the limit", 21, 21, 0.75f},
      {"past the limit", 21, 28, 0.75f},
  };
  for (const Case& c : cases) {
    StartOver();
    eco->vehicles[0].levelNumberLimit = c.limit;
    Race(c.level);
    EXPECT_FLOAT_EQ(fuel->Fuel_time, 60.0f) << c.what;
    EXPECT_FLOAT_EQ(fuel->_fuelSlider->maxValue(), 60.0f) << c.what;
    EXPECT_FLOAT_EQ(fuel->corutine_Multiplier, c.tick) << c.what;
    // Nothing burns in the countdown.
    Frames(kCountdownFrames - 10);
    EXPECT_FLOAT_EQ(Gauge(), 60.0f) << c.what;
    ASSERT_TRUE(UntilTheGaugeMoves()) << c.what;
    EXPECT_TRUE(gm->timerEnabled) << c.what;
    // Ten ticks later the gauge has come down ten units, each drop eased over its tick.
    Frames(static_cast<int>(10.0f * c.tick * kFps));
    // For the 0.75 s tick this is 900 frames, ten drops of one unit from 60. Half a tick later the
    // eleventh drop is half done, hence 49.5 below.
    EXPECT_NEAR(Gauge(), 50.0f, 0.05f) << c.what;
    Frames(static_cast<int>(c.tick * kFps / 2.0f));
    EXPECT_NEAR(Gauge(), 49.5f, 0.05f) << c.what;
  }
}

TEST_F(FuelSystemTest, NothingBurnsAfterACrashTheFinishOrInThePause) {
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the fixture is passed in.
    // The fixture's members are public because a test's derived class could not reach protected
    // ones through this base reference.
    void (*stop)(FuelSystemTest&);
  };
  const Case cases[] = {
      {"crash",
       [](FuelSystemTest&) {
         // What the crash hand-over leaves: a crashed vehicle out of control.
         PlayerMove::crashed = true;
         PlayerMove::isControllable = false;
       }},
      {"finish", [](FuelSystemTest& t) { t.gm->LevelComplete(4.0f); }},
      {"challenge stopped at the finish for its flips",
       [](FuelSystemTest& t) {
         ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.15f, 0.0f});
         t.gm->mainPlayer = v.move;
         // The race is not completed here: the finished mark on the vehicle that the GameManager
         // holds has to stop the drain by itself.
         v.move->isFinshed = true;
       }},
      {"pause", [](FuelSystemTest& t) { t.ui->PauseButton(); }},
  };
  for (const Case& c : cases) {
    StartOver();
    Race();
    Frames(kCountdownFrames);
    ASSERT_TRUE(UntilTheGaugeMoves()) << c.what;
    Frames(2 * kFps);
    c.stop(*this);
    // A drop eases over a full tick, so the gauge may still move for up to a second after the
    // stop. Reading it sooner would catch a value halfway down.
    Frames(kFps + 2);  // the drop under way ends
    const float stopped = Gauge();
    Frames(5 * kFps);
    EXPECT_FLOAT_EQ(Gauge(), stopped) << c.what;
    // About three units are gone by the stop, so anything above 55 shows that the drain ended
    // promptly and the gauge was not emptied.
    EXPECT_GT(stopped, 55.0f) << c.what;
    EXPECT_FALSE(fuel->_fuel_finished) << c.what;
  }
}

TEST_F(FuelSystemTest, APickUpFillsTheTankBouncesTheGaugeAndRestartsTheDrain) {
  eco->vehicles[0].fuelTime = 8.0f;
  Race();
  ridertest::Water();
  ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.15f, -2.0f});
  // A Ref reads as empty once its object is destroyed, which is how the loop below notices the
  // pick-up.
  engine::Ref<GameObject> tank = Tank(6.0f);
  Frames(kCountdownFrames);
  ASSERT_TRUE(UntilTheGaugeMoves());
  Frames(3 * kFps - 1);
  // The first moving frame plus 359 more make three whole ticks: 8 - 3 = 5.
  EXPECT_NEAR(Gauge(), 5.0f, 0.05f);
  // Taken before the pick-up, as the size the gauge must return to.
  const engine::Vec3 normal = GaugeScale();

  v.body->SetVelocity({0.0f, 0.0f, 12.0f});
  bool bounced = false;
  for (int i = 0; i < kFps && tank; ++i) {
    Frames(1);
    // The bounce may begin in the very frame that removes the tank, so both loops watch for it.
    bounced = bounced || GaugeScale() != normal;
  }
  EXPECT_FALSE(tank) << "the pick-up is removed";
  EXPECT_EQ(fuel->tanksPickedUp, 1);
  EXPECT_FALSE(fuel->_fuel_finished);
  // Close to the full 8, not exactly 8, because the new drain may already have begun to ease down.
  EXPECT_GT(Gauge(), 7.9f);
  // The smoke is left under the tank's parent, where the tank was.
  GameObject* smoke = engine_->Find("FuelSmoke");
  ASSERT_NE(smoke, nullptr);
  ASSERT_NE(smoke->transform()->parent(), nullptr);
  EXPECT_EQ(smoke->transform()->parent()->gameObject()->name(), "Segment");
  EXPECT_NEAR(smoke->transform()->localPosition().z, 6.0f, 1e-4f);
  // The gauge bounces and settles at its own size; the drain starts over from full.
  for (int i = 0; i < kFps / 2; ++i) {
    Frames(1);
    bounced = bounced || GaugeScale() != normal;
  }
  EXPECT_TRUE(bounced);
  EXPECT_EQ(GaugeScale(), normal);
  Frames(kFps);
  // About one and a half seconds after the refill, 8 - 1.5 = 6.5; the wide margin absorbs the
  // frames around the pick-up.
  EXPECT_NEAR(Gauge(), 6.5f, 0.6f);
}

TEST_F(FuelSystemTest, ACrashedVehicleLeavesTheTankWhereItIs) {
  Race();
  ridertest::Water();
  ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.15f, -2.0f});
  engine::Ref<GameObject> tank = Tank(4.0f);
  Frames(3);
  PlayerMove::crashed = true;
  v.body->SetVelocity({0.0f, 0.0f, 12.0f});
  Frames(kFps);
  // Proves the vehicle crossed the trigger, which ends at z 4.5. Otherwise the tank would survive
  // merely because nothing reached it.
  EXPECT_GT(v.root->transform()->position().z, 6.0f) << "the vehicle went through";
  EXPECT_TRUE(tank);
  EXPECT_EQ(fuel->tanksPickedUp, 0);
}

TEST_F(FuelSystemTest, TwoRefillsWithinTheBounceLeaveTheGaugeAtItsOwnSize) {
  Race();
  const engine::Vec3 normal = GaugeScale();
  fuel->SuccessRefill();
  // A third of the way in, the gauge is away from its normal size. A second bounce that took this
  // size as its resting one would leave the gauge distorted for good.
  Frames(static_cast<int>(fuel->PunchTime * kFps / 3.0f));
  ASSERT_NE(GaugeScale(), normal) << "mid-bounce";
  fuel->SuccessRefill();
  Frames(static_cast<int>(fuel->PunchTime * kFps) + 5);
  EXPECT_EQ(GaugeScale(), normal);
}

TEST_F(FuelSystemTest, AnEmptyTankFreezesTheRaceAndAVideoFillsItAgain) {
  eco->vehicles[0].fuelTime = 2.0f;
  Race(4);
  Frames(kCountdownFrames);
  ASSERT_TRUE(UntilTheGaugeMoves());
  // Two drops empty the gauge; the tick that finds it at 0 freezes the race.
  Frames(2 * kFps + 2);
  EXPECT_TRUE(fuel->_fuel_finished);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
  EXPECT_TRUE(fuel->PanelForRefillFuel->ActiveInHierarchy());
  EXPECT_EQ(AppEvents("Level", "FuelFailed"), 1);
  EXPECT_EQ(analytics->events.back(),
            (game::RecordingAnalytics::Event{"LevelProgression", "FuelFailed", "Level4"}));
  // Frozen: the race clock and the gauge stand still, and the back key does not pause.
  const float clock = gm->gameplayTimer;
  // The key is held for one frame and released, a full press, while the offer is open.
  engine::Input::SetKey(engine::KeyCode::Escape, true);
  Frames(1);
  engine::Input::SetKey(engine::KeyCode::Escape, false);
  Frames(2 * kFps);
  EXPECT_FALSE(ui->pausePanel->ActiveSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(gm->gameplayTimer, clock);
  EXPECT_FLOAT_EQ(Gauge(), 0.0f);
  // The tank stays empty for two more seconds of frames, yet the failure is reported just once.
  EXPECT_EQ(AppEvents("Level", "FuelFailed"), 1);

  // No video to be had: the notice shows on the offer, and nothing else changes.
  fuel->RefillUsingVideo();
  EXPECT_TRUE(ui->videoNotAvailable->ActiveInHierarchy());
  EXPECT_TRUE(fuel->_fuel_finished);

  // A watched video: sound, time and a full tank come back, and the drain resumes.
  admob->rewardedReady = true;
  fuel->RefillUsingVideo();
  EXPECT_EQ(game::AdsManager::Instance->rewardedVideoType,
            game::AdsManager::RewardedVideoType::FreeFuel);
  EXPECT_EQ(admob->Count("ShowRewarded"), 1);
  // Showing the video refills nothing; the refill comes with the network's Finished result.
  admob->Complete(game::AdResult::Finished);
  EXPECT_FALSE(fuel->_fuel_finished);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::AudioListener::volume(), 1.0f);
  EXPECT_FALSE(fuel->PanelForRefillFuel->ActiveSelf());
  EXPECT_FALSE(ui->videoNotAvailable->ActiveSelf());
  EXPECT_FLOAT_EQ(Gauge(), 2.0f);
  Frames(kFps / 2);
  EXPECT_LT(Gauge(), 2.0f);
  EXPECT_GT(gm->gameplayTimer, clock);
}

TEST_F(FuelSystemTest, ASkippedVideoLeavesTheTankEmpty) {
  eco->vehicles[0].fuelTime = 1.0f;
  Race();
  Frames(kCountdownFrames);
  // Three seconds cover the first tick, the single drop to 0 and the following tick that finds the
  // tank empty.
  Frames(3 * kFps);
  ASSERT_TRUE(fuel->_fuel_finished);
  admob->rewardedReady = true;
  fuel->RefillUsingVideo();
  // A skipped video also closes with a result, but it must neither fill the tank nor unfreeze the
  // race.
  admob->Complete(game::AdResult::Skipped);
  EXPECT_TRUE(fuel->_fuel_finished);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(FuelSystemTest, ARevivalRefillsTheTank) {
  Race();
  Frames(kCountdownFrames);
  ASSERT_TRUE(UntilTheGaugeMoves());
  Frames(4 * kFps);
  // Makes sure that enough has burned, about four units, for the refill to 60 to be visible.
  ASSERT_LT(Gauge(), 57.0f);
  ui->RewardCompleted();
  EXPECT_FLOAT_EQ(Gauge(), 60.0f);
  EXPECT_FALSE(fuel->_fuel_finished);
}

TEST_F(FuelSystemTest, LeavingTheEmptyTankOfferRestoresTimeAndSound) {
  struct Case {
    const char* what;
    bool menu;
    int scene;
  };
  const Case cases[] = {{"menu", true, 0}, {"restart", false, 1}};
  for (const Case& c : cases) {
    StartOver();
    eco->vehicles[0].fuelTime = 1.0f;
    Race();
    Frames(kCountdownFrames + 3 * kFps);
    ASSERT_TRUE(fuel->_fuel_finished) << c.what;
    if (c.menu)
      ui->LoadMainMenu();
    else
      ui->RestartButton();
    // Checked before another frame runs: the exit has to restore time and sound itself, not leave
    // it to the next scene.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.what;
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f) << c.what;
    // Gives the scene change time to finish; the volume is then checked again, since the new scene
    // must not start muted.
    Frames(3 * kFps);
    EXPECT_EQ(engine_->ActiveSceneIndex(), c.scene) << c.what;
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f) << c.what;
  }
}

TEST_F(FuelSystemTest, TheTankIsTheOneOfTheVehicleThisRaceRides) {
  struct Case {
    const char* what;
    int saved;
    int trial;  // -1: no trial
    float tank;
    float tick;
    bool replaced;  // the load puts an owned vehicle in place of the saved index
  };
  // Vehicle 2 drains faster from level 10 on; the race is on level 12.
  const Case cases[] = {
      {"the saved vehicle", 1, -1, 65.0f, 1.0f, false},
      {"a trial vehicle, with its own limit", 1, 2, 70.0f, 0.75f, false},
      {"a saved index past the list rides the first vehicle", 9, -1, 60.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    StartOver();
    errorLines_.clear();
    // A trial key left by the case before would override this case's saved vehicle.
    game::DeleteTrialKeys();
    // The economy is shared by the cases, so the limits are cleared before only vehicle 2 gets
    // one. On level 12 its limit of 10 gives the 0.75 s tick.
    for (auto& v : eco->vehicles) v.levelNumberLimit = 0;
    eco->vehicles[2].levelNumberLimit = 10;
    // The saved choice goes into the save file, as the garage writes it.
    Race();
    // Bought first, as the garage only equips what the player owns.
    if (c.saved < static_cast<int>(eco->vehicles.size()))
      eco->vehicles[static_cast<std::size_t>(c.saved)].Unlocked(true);
    // Needs the economy manager of the race just loaded, which is why a first race runs before the
    // one under test.
    eco->userstats.User_Current_Vehicle(c.saved);
    // Starting over makes the next race take the choice from the save file.
    StartOver();
    // Set only now, so that the trial applies to the second race and not to the one that saved the
    // choice.
    if (c.trial >= 0) Prefs::SetInt(game::PrefKeys::TrialVehicle, c.trial);
    Race(12);
    EXPECT_FLOAT_EQ(fuel->Fuel_time, c.tank) << c.what;
    EXPECT_FLOAT_EQ(Gauge(), c.tank) << c.what;
    EXPECT_FLOAT_EQ(fuel->corutine_Multiplier, c.tick) << c.what;
    // The replacement is logged just for the index beyond the list, and since it happens during
    // the load, the race never sees a bad index, as the next check shows.
    EXPECT_EQ(LoggedError("which is not one the player owns"), c.replaced) << c.what;
    EXPECT_FALSE(LoggedError("outside the vehicle list")) << c.what;
  }
}

}  // namespace
