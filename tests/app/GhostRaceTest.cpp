// The autopilot races its own ghost through the executable, as a player's folder has it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Files.h"
#include "tests/support/EngineFixture.h"

namespace {

nlohmann::json RaceJson(const std::string& args) {
  const std::string cmd = std::string(FLUME_BINARY_DIR) + "/flume " + args + " 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string last;
  char buf[1024];
  while (p && std::fgets(buf, sizeof buf, p)) last = buf;
  if (p) ::pclose(p);
  return nlohmann::json::parse(last, nullptr, false);
}

class GhostRaceTest : public testsupport::EngineTest {};

TEST_F(GhostRaceTest, TheSecondRaceRacesTheFirstsGhostAndGarbageIsReplaced) {
  const std::string race = "--headless --autoplay --level 3 --json";
  const nlohmann::json first = RaceJson(race);
  ASSERT_TRUE(first.is_object());
  ASSERT_EQ(first.value("outcome", ""), "completed") << first.dump();
  EXPECT_TRUE(first.at("ghost_time").is_null());
  EXPECT_TRUE(first.value("ghost_saved", false));
  const std::string ghost = UserFile("ghosts/career-3.ghost");
  ASSERT_TRUE(engine::FileExists(ghost));

  // The ghost plays back in the window (off screen here) on its course.
  const std::string shot = UserFile("replay.png");
  const std::string replay = std::string(FLUME_BINARY_DIR) + "/flume --replay '" + ghost +
                             "' --screenshot '" + shot + "' --exit-after 1 >/dev/null 2>&1";
  // The child's Mesa driver unloads at its exit, where LeakSanitizer cannot name what it
  // kept; the test process keeps its own loaded (tests/support/GlDriver.h), a child cannot.
  const std::string env = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 ";
  if (std::system((env + replay).c_str()) == 0)
    EXPECT_TRUE(engine::FileExists(shot));
  else
    ADD_FAILURE() << "--replay of a good ghost failed: " << replay;

  const nlohmann::json second = RaceJson(race);
  ASSERT_TRUE(second.is_object());
  ASSERT_TRUE(second.at("ghost_time").is_number()) << second.dump();
  EXPECT_DOUBLE_EQ(second.at("ghost_time").get<double>(), first.at("race_time").get<double>());
  EXPECT_FALSE(second.value("ghost_saved", true)) << "the same time is no better";

  // A seed other than the ghost's races a course of its own, without the ghost.
  const nlohmann::json seeded = RaceJson(race + " --seed 5 --max-seconds 1");
  ASSERT_TRUE(seeded.is_object());
  EXPECT_TRUE(seeded.at("ghost_time").is_null()) << seeded.dump();

  ASSERT_TRUE(engine::WriteFileAtomic(ghost, "garbage over the ghost"));
  const nlohmann::json third = RaceJson(race);
  ASSERT_TRUE(third.is_object());
  ASSERT_EQ(third.value("outcome", ""), "completed") << third.dump();
  EXPECT_TRUE(third.at("ghost_time").is_null());
  EXPECT_TRUE(third.value("ghost_saved", false)) << "the garbage is replaced by this run";
  const std::string log = engine::ReadFile(UserFile("flume.log")).value_or("");
  EXPECT_NE(log.find("career-3.ghost is ignored: not a ghost file"), std::string::npos);

  const nlohmann::json fourth = RaceJson(race);
  ASSERT_TRUE(fourth.is_object());
  ASSERT_TRUE(fourth.at("ghost_time").is_number()) << fourth.dump();
  EXPECT_DOUBLE_EQ(fourth.at("ghost_time").get<double>(), third.at("race_time").get<double>());
}

TEST_F(GhostRaceTest, ABadReplayFileExitsTwoWithAMessage) {
  ASSERT_TRUE(engine::WriteFileAtomic(UserFile("bad.ghost"), "not a ghost"));
  const std::string cmd =
      std::string(FLUME_BINARY_DIR) + "/flume --replay '" + UserFile("bad.ghost") + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = p ? ::pclose(p) : -1;
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_NE(out.find("cannot replay"), std::string::npos) << out;
  EXPECT_NE(out.find("not a ghost file"), std::string::npos) << out;
}

}  // namespace
