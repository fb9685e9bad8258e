#include "app/Autoplay.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "content/Scenes.h"
#include "content/TrackOrders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"
#include "game/race/Autopilot.h"
#include "game/race/FuelSystem.h"
#include "game/race/GameManager.h"
#include "game/race/RaceWatch.h"
#include "game/race_ui/UIController.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/VehicleSettings_Gameplay.h"

namespace app {

namespace {

constexpr float kFrameTime = 1.0f / 120.0f;
// The result panel counts up and shows its stars in real time; this covers three stars.
constexpr float kResultSettleSeconds = 4.0f;
// A race frozen with no panel up (it should not happen) still ends this long after T.
constexpr float kFrozenGraceSeconds = 60.0f;

// What the level selection would leave for the race scene of a set.
struct SetChoice {
  std::string mode;
  int modeType = 0;
  int scene = content::kCareerRaceScene;
  bool bonus = false;
};

SetChoice ChoiceOf(const std::string& mode) {
  if (mode == "challenge") return {mode, 1, content::kChallengeRaceScene, false};
  if (mode == "third") return {mode, 2, content::kChallengeRaceScene, false};
  if (mode == "bonus") return {mode, 0, content::kBonusRaceScene, true};
  return {"career", 0, content::kCareerRaceScene, false};
}

std::size_t LevelsIn(const SetChoice& c) {
  const content::TrackOrders& orders = content::GameTrackOrders();
  if (c.mode == "challenge") return orders.challenge.size();
  if (c.mode == "third") return orders.third.size();
  return orders.career.size();
}

void ChooseRace(const SetChoice& c, int level) {
  engine::Prefs::SetInt(game::PrefKeys::CurrentLevel, level);
  game::MainMenuController::modeType = c.modeType;
  // The race controller makes the race a bonus level when the count of next-level
  // presses has reached its cadence; its cadence is content, so go well past it.
  game::GameManager::levelsPlayed = c.bonus ? std::numeric_limits<int>::max() / 2 : 0;
}

struct Report {
  std::string outcome;
  int level = 0;
  std::string mode;
  float raceTime = 0.0f;
  int coinsCollected = 0;
  int frontFlips = 0;
  int backFlips = 0;
  int score = 0;
  int stars = 0;
  int rewardedCoins = 0;
  long long frames = 0;
  float fuelLeft = 0.0f;
  int refills = 0;
  // What the race rode: 1-based vehicle and rider numbers, the body shown and its speed.
  int vehicle = 0;
  int character = 0;
  std::string body;
  float speed = 0.0f;
};

Report ReadReport(const std::string& outcome, const SetChoice& c, long long frames) {
  Report r;
  r.outcome = outcome;
  r.mode = c.mode;
  r.frames = frames;
  r.score = game::PlayerMove::score;
  if (const game::GameManager* gm = game::GameManager::instance) {
    r.level = gm->currentLevel;
    r.raceTime = gm->gameplayTimer;
    r.coinsCollected = gm->gameplayCoinsCollected;
    r.stars = gm->rewardedStars;
    r.rewardedCoins = gm->rewardedCoins;
    r.vehicle = gm->currentVehicle + 1;
    r.character = gm->currentCharacter + 1;
  }
  if (const auto* body = engine::FindObjectOfType<game::VehicleSettings_Gameplay>()) {
    r.body = body->gameObject()->name();
    r.speed = body->speed;
  }
  if (const game::UIController* ui = game::UIController::instance) {
    r.frontFlips = ui->frontflipScore / 200;
    r.backFlips = ui->backflipScore / 200;
  }
  if (const auto* fuel = engine::FindObjectOfType<game::FuelSystem>()) {
    r.fuelLeft = fuel->FuelLeft();
    r.refills = fuel->tanksPickedUp;
  }
  return r;
}

nlohmann::json ReportJson(const Report& r) {
  return {{"outcome", r.outcome},
          {"level", r.level},
          {"mode", r.mode},
          {"race_time", std::round(static_cast<double>(r.raceTime) * 1000.0) / 1000.0},
          {"coins_collected", r.coinsCollected},
          {"front_flips", r.frontFlips},
          {"back_flips", r.backFlips},
          {"score", r.score},
          {"stars", r.stars},
          {"rewarded_coins", r.rewardedCoins},
          {"frames", r.frames},
          {"vehicle", r.vehicle},
          {"vehicle_body", r.body},
          {"vehicle_speed", r.speed},
          {"character", r.character},
          {"fuel_left", std::round(static_cast<double>(r.fuelLeft) * 100.0) / 100.0},
          {"refills", r.refills}};
}

void Print(const Report& r, bool json, std::ostream& out) {
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", static_cast<double>(r.raceTime));
  char fuel[32];
  std::snprintf(fuel, sizeof fuel, "%.1f", static_cast<double>(r.fuelLeft));
  out << "Autoplay: " << r.mode << " level " << r.level << ": " << r.outcome << '\n'
      << "  race time " << time << " s, coins collected " << r.coinsCollected << ", flips "
      << r.frontFlips << " front / " << r.backFlips << " back, score " << r.score << '\n'
      << "  stars " << r.stars << ", coins paid " << r.rewardedCoins << ", " << r.frames
      << " frames\n"
      << "  vehicle " << r.vehicle << " (" << r.body << ", speed " << r.speed << "), rider "
      << r.character << '\n'
      << "  fuel left " << fuel << ", tanks picked up " << r.refills << '\n';
  if (!json) return;
  out << ReportJson(r).dump() << '\n';
}

// Steps frames until the race is over or the game time runs out. Returns the outcome's name.
// An empty name: the race scene closed under it (a course that could not be built).
std::string Race(engine::Engine& e, int scene, game::Autopilot& pilot, double maxSeconds,
                 long long& frames) {
  game::RaceWatch watch;
  const double start = engine::Time::time();
  const double unscaledStart = engine::Time::unscaledTime();
  for (;;) {
    pilot.Drive();
    e.RunFrame(kFrameTime);
    ++frames;
    if (e.ActiveSceneIndex() != scene) return "";
    const game::RaceEnd end = watch.Observe();
    if (end != game::RaceEnd::Running) return game::RaceEndName(end);
    if (engine::Time::time() - start >= maxSeconds) return "timeout";
    if (engine::Time::unscaledTime() - unscaledStart >= maxSeconds + kFrozenGraceSeconds)
      return "timeout";
  }
}

// The result screen keeps counting in real time after the race stopped.
void LetResultSettle(engine::Engine& e, long long& frames) {
  game::Autopilot::Release();
  const int n = static_cast<int>(kResultSettleSeconds / kFrameTime);
  for (int i = 0; i < n; ++i, ++frames) e.RunFrame(kFrameTime);
}

// One race of the soak, from its scene load to its report; an empty outcome when the
// race scene did not hold a race to the end.
std::string SoakRace(engine::Engine& e, const SetChoice& choice, int level, double maxSeconds,
                     Report& report) {
  ChooseRace(choice, level);
  e.LoadScene(choice.scene);
  long long frames = 0;
  std::string outcome;
  if (game::GameManager::instance) {
    game::Autopilot pilot;
    outcome = Race(e, choice.scene, pilot, maxSeconds, frames);
  }
  if (outcome.empty() || !game::GameManager::instance) {
    game::Autopilot::Release();
    report = Report{};
    report.outcome = "error";
    report.level = level;
    report.mode = choice.mode;
    report.frames = frames;
    return "";
  }
  if (outcome == "completed") LetResultSettle(e, frames);
  game::Autopilot::Release();
  report = ReadReport(outcome, choice, frames);
  return outcome;
}

// A player's session in one process: the menu, a race, the menu, the next level,
// now and then a restart, for as many races as asked; one JSON line per race and a
// summary line with the resident memory after race 50 (or the last, if fewer) and at
// the end.
int RunSoak(const Options& options, const SetChoice& choice, int firstLevel) {
  engine::Engine& e = engine::Engine::Get();
  const int races = *options.repeat;
  const int levels = static_cast<int>(LevelsIn(choice));
  const double maxSeconds = options.maxSeconds.value_or(300.0);
  constexpr int kMenuFrames = 120;  // a second on the menu between races
  constexpr int kMemoryMark = 50;
  std::map<std::string, int> outcomes;
  long long memoryAtMark = 0, memory = 0;
  int level = firstLevel;
  for (int race = 1; race <= races; ++race) {
    // Every third race replays the one before, as the pause menu's restart does.
    const bool restart = race % 3 == 0;
    if (!restart) {
      if (race > 1) level = level % levels + 1;
      e.LoadScene(content::kMenuScene);
      for (int i = 0; i < kMenuFrames; ++i) e.RunFrame(kFrameTime);
    }
    if (options.seed) engine::Random::InitState(*options.seed + static_cast<std::uint32_t>(race));
    Report report;
    SoakRace(e, choice, level, maxSeconds, report);
    ++outcomes[report.outcome];
    memory = engine::SystemInfo::residentMemoryKb();
    if (race == std::min(kMemoryMark, races)) memoryAtMark = memory;
    nlohmann::json line = ReportJson(report);
    line["race"] = race;
    line["restart"] = restart;
    line["rss_kb"] = memory;
    std::cout << line.dump() << std::endl;
  }
  const double growth =
      memoryAtMark > 0 ? static_cast<double>(memory - memoryAtMark) / memoryAtMark : 0.0;
  const nlohmann::json summary = {{"summary", true},
                                  {"races", races},
                                  {"mode", choice.mode},
                                  {"outcomes", outcomes},
                                  {"rss_kb_at_race", std::min(kMemoryMark, races)},
                                  {"rss_kb_then", memoryAtMark},
                                  {"rss_kb_end", memory},
                                  {"rss_growth", std::round(growth * 10000.0) / 10000.0}};
  std::cout << summary.dump() << std::endl;
  return outcomes.count("error") ? 1 : 0;
}

}  // namespace

int RunAutoplay(const Options& options) {
  const SetChoice choice = ChoiceOf(options.mode.value_or("career"));
  const int level = options.level.value_or(1);
  if (!choice.bonus && static_cast<std::size_t>(level) > LevelsIn(choice)) {
    std::cerr << "flume: the " << choice.mode << " set has " << LevelsIn(choice)
              << " levels; there is no level " << level << '\n';
    return 2;
  }
  if (options.repeat) {
    engine::Time::SetTargetFrameRate(120);
    return RunSoak(options, choice, level);
  }
  if (options.seed) engine::Random::InitState(*options.seed);
  ChooseRace(choice, level);
  engine::Engine& e = engine::Engine::Get();
  engine::Time::SetTargetFrameRate(120);
  e.LoadScene(choice.scene);
  if (!game::GameManager::instance) {
    engine::LogError("Autoplay: the race scene has no race controller");
    return 1;
  }
  game::Autopilot pilot;
  long long frames = 0;
  const std::string outcome =
      Race(e, choice.scene, pilot, options.maxSeconds.value_or(300.0), frames);
  if (outcome.empty() || !game::GameManager::instance) {
    engine::LogError("Autoplay: the race scene closed before the race ended");
    return 1;
  }
  if (outcome == "completed") LetResultSettle(e, frames);
  Print(ReadReport(outcome, choice, frames), options.json, std::cout);
  return 0;
}

}  // namespace app
