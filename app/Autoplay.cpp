#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "content/TrackOrders.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/LevelSets.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/MotoAutopilot.h"
#include "game/ghost/GhostKeeper.h"
#include "game/menus/MainMenuController.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/progress/PrefKeys.h"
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
  int scene = game::kCareerRaceScene;
  bool bonus = false;
};

// The stunt park is no level set; its report names it as its mode.
const char* const kParkMode = "stunt_park";

SetChoice ChoiceOf(const std::string& mode) {
  const game::LevelSet* named = game::LevelSetNamed(mode);
  const game::LevelSet& set = named ? *named : game::CareerSet();
  return {std::string(set.mode), set.modeType, set.scene, &set == &game::BonusSet()};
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
  game::GameManager::levelsPlayed = 0;
  if (c.bonus) game::GameManager::ForceBonusRace();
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
  int slides = 0;
  int zones = 0;
  long long frames = 0;
  float fuelLeft = 0.0f;
  int refills = 0;
  // What the race rode: 1-based vehicle and rider numbers, the body shown and its speed.
  int vehicle = 0;
  int character = 0;
  std::string body;
  float speed = 0.0f;
  // The ghost raced (its race time), if any, and whether this run became the ghost.
  std::optional<float> ghostTime;
  bool ghostSaved = false;
};

Report ReadReport(const std::string& outcome, const SetChoice& c, const game::Autopilot& pilot,
                  long long frames) {
  Report r;
  r.slides = pilot.slides();
  r.zones = pilot.zones();
  r.outcome = outcome;
  r.mode = c.mode;
  r.frames = frames;
  r.score = game::PlayerMove::score;
  const bool park = c.mode == kParkMode;
  if (const game::GameManager* gm = game::GameManager::instance) {
    r.score = gm->RaceScore();
    r.level = park ? 0 : gm->currentLevel;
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
  if (const auto* bike = engine::FindObjectOfType<game::Motorcycle_Controller>(); park && bike) {
    r.body = bike->gameObject()->name();
    r.speed = bike->speed;
  }
  if (const game::UIController* ui = game::UIController::instance) {
    // The motorcycle's flips pay their own points each; the water vehicle's 200.
    const int front = park ? game::Motorcycle_Controller::kFrontFlipPoints : 200;
    const int back = park ? game::Motorcycle_Controller::kBackFlipPoints : 200;
    r.frontFlips = ui->frontflipScore / front;
    r.backFlips = ui->backflipScore / back;
  }
  if (const auto* fuel = engine::FindObjectOfType<game::FuelSystem>()) {
    r.fuelLeft = fuel->FuelLeft();
    r.refills = fuel->tanksPickedUp;
  }
  if (const game::GhostKeeper* ghost = game::GhostKeeper::instance) {
    r.ghostTime = ghost->racedGhostTime;
    r.ghostSaved = ghost->ghostSaved;
  }
  return r;
}

// Seconds as the report gives them: to the thousandth.
double Millis(float seconds) { return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0; }

nlohmann::json ReportJson(const Report& r) {
  return {{"outcome", r.outcome},
          {"level", r.level},
          {"mode", r.mode},
          {"race_time", Millis(r.raceTime)},
          {"coins_collected", r.coinsCollected},
          {"front_flips", r.frontFlips},
          {"back_flips", r.backFlips},
          {"score", r.score},
          {"stars", r.stars},
          {"rewarded_coins", r.rewardedCoins},
          {"slides", r.slides},
          {"zones", r.zones},
          {"frames", r.frames},
          {"vehicle", r.vehicle},
          {"vehicle_body", r.body},
          {"vehicle_speed", r.speed},
          {"character", r.character},
          {"fuel_left", std::round(static_cast<double>(r.fuelLeft) * 100.0) / 100.0},
          {"refills", r.refills},
          {"ghost_time", r.ghostTime ? nlohmann::json(Millis(*r.ghostTime)) : nlohmann::json()},
          {"ghost_saved", r.ghostSaved}};
}

void Print(const Report& r, bool json, std::ostream& out) {
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", static_cast<double>(r.raceTime));
  char fuel[32];
  std::snprintf(fuel, sizeof fuel, "%.1f", static_cast<double>(r.fuelLeft));
  out << "Autoplay: " << r.mode << " level " << r.level << ": " << r.outcome << '\n'
      << "  race time " << time << " s, coins collected " << r.coinsCollected << ", flips "
      << r.frontFlips << " front / " << r.backFlips << " back, score " << r.score << '\n'
      << "  slides " << r.slides << ", zones " << r.zones << ", stars " << r.stars
      << ", coins paid " << r.rewardedCoins << ", " << r.frames << " frames\n"
      << "  vehicle " << r.vehicle << " (" << r.body << ", speed " << r.speed << "), rider "
      << r.character << '\n'
      << "  fuel left " << fuel << ", tanks picked up " << r.refills << '\n';
  if (r.ghostTime) {
    char ghost[32];
    std::snprintf(ghost, sizeof ghost, "%.2f", static_cast<double>(*r.ghostTime));
    out << "  raced the ghost of " << ghost << " s\n";
  }
  if (r.ghostSaved) out << "  this run is the level's new ghost\n";
  if (!json) return;
  out << ReportJson(r).dump() << '\n';
}

// Steps frames until the race is over or the game time runs out. Returns the outcome's name.
// An empty name: the race scene closed under it (a course that could not be built).
template <class Pilot>
std::string Race(engine::Engine& e, int scene, Pilot& pilot, double maxSeconds,
                 const FrameStep& step, long long& frames) {
  game::RaceWatch watch;
  const double start = engine::Time::time();
  const double unscaledStart = engine::Time::unscaledTime();
  for (;;) {
    pilot.Drive();
    if (!step()) return "window_closed";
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
void LetResultSettle(const FrameStep& step, long long& frames) {
  game::Autopilot::Release();
  game::MotoAutopilot::Release();
  const double start = engine::Time::unscaledTime();
  while (engine::Time::unscaledTime() - start < kResultSettleSeconds && step()) ++frames;
}

int RunParkRide(const Options& options) {
  const SetChoice choice{kParkMode, 0, game::kStuntParkScene, false};
  if (options.seed) engine::Random::InitState(*options.seed);
  engine::Engine& e = engine::Engine::Get();
  e.SetWatched(false);
  engine::Time::SetTargetFrameRate(120);
  e.LoadScene(choice.scene);
  if (!game::GameManager::instance) {
    engine::LogError("Autoplay: the stunt park has no race controller");
    return 1;
  }
  game::MotoAutopilot pilot;
  const FrameStep step = [&e] {
    e.RunFrame(kFrameTime);
    return true;
  };
  long long frames = 0;
  const std::string outcome =
      Race(e, choice.scene, pilot, options.maxSeconds.value_or(300.0), step, frames);
  if (outcome.empty() || !game::GameManager::instance) {
    engine::LogError("Autoplay: the stunt park closed before the ride ended");
    return 1;
  }
  if (outcome == "completed") LetResultSettle(step, frames);
  // The park has no slides or water zones for the water vehicle's tallies.
  const game::Autopilot none;
  Print(ReadReport(outcome, choice, none, frames), options.json, std::cout);
  return 0;
}

// One race of the soak, from its scene load to its report; an empty outcome when the
// race scene did not hold a race to the end.
std::string SoakRace(engine::Engine& e, const SetChoice& choice, int level, double maxSeconds,
                     Report& report) {
  ChooseRace(choice, level);
  e.LoadScene(choice.scene);
  long long frames = 0;
  std::string outcome;
  game::Autopilot pilot;
  const FrameStep step = [&e] {
    e.RunFrame(kFrameTime);
    return true;
  };
  if (game::GameManager::instance) outcome = Race(e, choice.scene, pilot, maxSeconds, step, frames);
  if (outcome.empty() || !game::GameManager::instance) {
    game::Autopilot::Release();
    report = Report{};
    report.outcome = "error";
    report.level = level;
    report.mode = choice.mode;
    report.frames = frames;
    return "";
  }
  if (outcome == "completed") LetResultSettle(step, frames);
  game::Autopilot::Release();
  report = ReadReport(outcome, choice, pilot, frames);
  return outcome;
}

// A player's session in one process: the menu, a race, the menu, the next level,
// now and then a restart, for as many races as asked; one JSON line per race and a
// summary line with the resident memory after race 50 (or the last, if fewer) and at
// the end.
int RunSoak(const Options& options, const SetChoice& choice, int firstLevel) {
  engine::Engine& e = engine::Engine::Get();
  e.SetWatched(false);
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
      e.LoadScene(game::kMenuScene);
      for (int i = 0; i < kMenuFrames; ++i) e.RunFrame(kFrameTime);
    }
    if (options.seed) engine::Random::InitState(*options.seed + static_cast<std::uint32_t>(race));
    game::GhostKeeper::requestedSeed =
        options.seed
            ? std::optional<std::uint32_t>(*options.seed + static_cast<std::uint32_t>(race))
            : std::nullopt;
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

int RaceAndReport(const Options& options, const SetChoice& choice, const FrameStep& step) {
  engine::Engine& e = engine::Engine::Get();
  e.LoadScene(choice.scene);
  if (!game::GameManager::instance) {
    engine::LogError("Autoplay: the race scene has no race controller");
    return 1;
  }
  game::Autopilot pilot;
  long long frames = 0;
  const std::string outcome =
      Race(e, choice.scene, pilot, options.maxSeconds.value_or(300.0), step, frames);
  if (outcome.empty() || !game::GameManager::instance) {
    engine::LogError("Autoplay: the race scene closed before the race ended");
    return 1;
  }
  if (outcome == "completed") LetResultSettle(step, frames);
  Print(ReadReport(outcome, choice, pilot, frames), options.json, std::cout);
  return 0;
}

}  // namespace

bool HaveDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string(driver) == "offscreen") return true;
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

int RunAutoplay(const Options& options, AutoplayWindow window) {
  // The seed asked for holds for this run's races only.
  struct ForgetSeed {
    ~ForgetSeed() { game::GhostKeeper::requestedSeed.reset(); }
  } forgetSeed;
  if (options.scene == game::kStuntParkScene) return RunParkRide(options);
  const SetChoice choice = ChoiceOf(options.mode.value_or("career"));
  const int level = options.level.value_or(1);
  if (options.repeat) {
    engine::Time::SetTargetFrameRate(120);
    return RunSoak(options, choice, level);
  }
  if (options.seed) engine::Random::InitState(*options.seed);
  // The course is built from this seed (a stored ghost of another seed is not raced).
  game::GhostKeeper::requestedSeed = options.seed;
  ChooseRace(choice, level);
  engine::Time::SetTargetFrameRate(120);
  if (window && !options.headless && HaveDisplay()) {
    // With a display the race is shown at real speed, as a player would see it.
    const RaceOn race = [&](const FrameStep& step) { return RaceAndReport(options, choice, step); };
    if (const std::optional<int> code = window(options, choice.scene, race)) return *code;
  }
  engine::Engine& e = engine::Engine::Get();
  e.SetWatched(false);
  return RaceAndReport(options, choice, [&e] {
    e.RunFrame(kFrameTime);
    return true;
  });
}

}  // namespace app
