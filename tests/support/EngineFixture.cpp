/*
 * Gives each test its own engine, data folder and log capture, and undoes them afterwards. SetUp
 * points the process at the folder before it resets the engine and the game's statics, which are
 * shared by the whole process. Tests then step engine_ by frames and search the captured lines.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/GameStatics.h"

namespace testsupport {

namespace fs = std::filesystem;

void EngineTest::SetUp() {
  std::random_device rd;
  // Process id and random number together keep test processes running side by side out of each
  // other's folders.
  userFolder_ = fs::temp_directory_path() /
                ("flume-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  fs::create_directories(userFolder_);
  ::setenv("FLUME_DATA_DIR", userFolder_.c_str(), 1);
  engine::Prefs::Reload();
  engine::ResetPlatformForTests();
  engine::ResetFailedAtomicWritesForTests();
  engine::Random::InitState(12345);
  engine::SetLogToStderr(false);
  engine::SetLogListener([this](engine::LogLevel level, const std::string& line) {
    // Warnings count as problems too: tests of a fault ask for either.
    (level >= engine::LogLevel::Warning ? errorLines_ : logLines_).push_back(line);
  });
  engine_ = &engine::Engine::Reset();
  game::ResetGameStatics();
}

void EngineTest::TearDown() {
  engine::Engine::Reset();
  game::ResetGameStatics();
  // The listener captures this fixture, so it must go before the fixture dies; coming after the
  // reset, it still catches lines logged during it.
  engine::SetLogListener(nullptr);
  engine::SetLogToStderr(true);
  engine::Prefs::Reload();
  std::error_code ec;
  // The error_code overload reports a failed delete through ec instead of throwing out of
  // TearDown.
  fs::remove_all(userFolder_, ec);
}

void EngineTest::StartOver() {
  engine_ = &engine::Engine::Reset();
  game::ResetGameStatics();
}

std::vector<std::string> EngineTest::CorruptCopies(const std::string& file) const {
  std::vector<std::string> names;
  const std::string prefix = file + ".corrupt-";
  for (const fs::directory_entry& entry : fs::directory_iterator(userFolder_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  // Directory iteration has no set order; sorting by name gives oldest first as long as the time
  // suffixes sort as text.
  std::sort(names.begin(), names.end());
  return names;
}

void EngineTest::Frames(int n, float dt) {
  for (int i = 0; i < n; ++i) engine_->RunFrame(dt);
}

bool EngineTest::Logged(const std::string& fragment) const {
  for (const auto& l : logLines_)
    if (l.find(fragment) != std::string::npos) return true;
  return LoggedError(fragment);
}

bool EngineTest::LoggedError(const std::string& fragment) const {
  for (const auto& l : errorLines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

std::string EngineTest::UserFile(const std::string& name) const {
  return (userFolder_ / name).string();
}

}  // namespace testsupport
