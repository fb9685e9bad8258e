/*
 * Checks the autopilot's command line from outside: exit codes for refused options, the text
 * summary, and the JSON report that --json adds as the last line. RunFlume runs the executable and
 * LastLine parses the report out of its output. The races are cut short by --max-seconds, since
 * the report matters here and not the finish.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunFlume.h"

namespace {

using testsupport::FlumeRun;

// Its standard output only: the summary, and the JSON line last.
FlumeRun RunFlume(const std::string& args) {
  return testsupport::RunFlume("", args, "2>/dev/null");
}

nlohmann::json LastLine(const std::string& out) {
  // Trailing newlines go first; otherwise rfind would stop at the final one and leave nothing to
  // parse. From "summary\n{...}\n" the text after the remaining newline is the object.
  std::string text = out;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::size_t nl = text.rfind('\n');
  return nlohmann::json::parse(nl == std::string::npos ? text : text.substr(nl + 1), nullptr,
                               false);
}

class AutoplayTest : public testsupport::EngineTest {};

TEST_F(AutoplayTest, BadOptionsExitTwo) {
  // The cases cover unknown modes, values out of range or not numbers, --frames combined with
  // --autoplay, and options that need --autoplay given without it.
  const char* cases[] = {
      "--autoplay --mode space",
      "--autoplay --level 0",
      "--autoplay --level 31",
      "--autoplay --mode challenge --level 99",
      "--autoplay --seed minus",
      "--autoplay --max-seconds 0",
      "--autoplay --max-seconds soon",
      "--autoplay --frames 3",
      "--json",
      "--seed 4",
  };
  for (const char* args : cases) EXPECT_EQ(RunFlume(args).code, 2) << args;
}

TEST_F(AutoplayTest, JsonLineCarriesEveryValueAndTheTimeLimitHolds) {
  struct Case {
    const char* args;
    const char* mode;
    int level;
  };
  // Two seconds of game time end every one of these before the finish.
  const Case cases[] = {
      {"--headless --autoplay --level 3 --max-seconds 2 --json", "career", 3},
      {"--headless --autoplay --mode challenge --level 2 --max-seconds 2 --json", "challenge", 2},
      {"--headless --autoplay --mode third --level 5 --max-seconds 2 --json", "third", 5},
      {"--headless --autoplay --mode bonus --max-seconds 2 --json", "bonus", 1},
  };
  for (const Case& c : cases) {
    const FlumeRun r = RunFlume(c.args);
    ASSERT_EQ(r.code, 0) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find("Autoplay: "), std::string::npos) << r.out;
    const nlohmann::json j = LastLine(r.out);
    ASSERT_TRUE(j.is_object()) << r.out;
    for (const char* key : {"outcome", "level", "mode", "race_time", "coins_collected",
                            "front_flips", "back_flips", "score", "stars", "rewarded_coins",
                            "frames", "vehicle", "vehicle_body", "vehicle_speed", "character"})
      EXPECT_TRUE(j.contains(key)) << key << " in " << r.out;
    EXPECT_EQ(j.value("mode", ""), c.mode);
    // The bonus case passes no --level, so its expected 1 pins the default.
    EXPECT_EQ(j.value("level", 0), c.level);
    const std::string outcome = j.value("outcome", "");
    EXPECT_TRUE(outcome == "timeout" || outcome == "crashed") << c.args << ": " << outcome;
    // A crash ends the run early, so the frame count is fixed only for a timeout: 2 × 120 = 240,
    // with two frames of slack.
    if (outcome == "timeout") {
      // 2 s of 1/120 s frames.
      EXPECT_GE(j.value("frames", 0), 240) << c.args;
      EXPECT_LE(j.value("frames", 0), 242) << c.args;
    }
    // Here and below, the fallback value lies outside what is accepted, so a missing key fails
    // too.
    EXPECT_LE(j.value("race_time", 99.0), 2.0) << c.args;
    EXPECT_EQ(j.value("stars", -1), 0);
    // A new player rides the first vehicle with the first rider.
    EXPECT_EQ(j.value("vehicle", 0), 1);
    EXPECT_EQ(j.value("character", 0), 1);
    EXPECT_GT(j.value("vehicle_speed", 0.0), 0.0);
  }
}

TEST_F(AutoplayTest, TheSameSeedRacesTheSameRace) {
  const std::string args = "--headless --autoplay --level 7 --seed 99 --max-seconds 12 --json";
  const FlumeRun a = RunFlume(args);
  const FlumeRun b = RunFlume(args);
  ASSERT_EQ(a.code, 0);
  ASSERT_EQ(b.code, 0);
  // The whole objects are compared, so a report value that varies between runs, such as a
  // wall-clock time, would break this. The second run also starts in the folder the first has
  // used, so what a run leaves there must not alter the result.
  EXPECT_EQ(LastLine(a.out), LastLine(b.out));
}

TEST_F(AutoplayTest, WithoutJsonOnlyTheSummary) {
  const FlumeRun r = RunFlume("--headless --autoplay --max-seconds 1");
  ASSERT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("career level 1"), std::string::npos) << r.out;
  // No brace anywhere in the output stands for no JSON line.
  EXPECT_EQ(r.out.find('{'), std::string::npos) << r.out;
}

}  // namespace
