/*
 * Runs the executable and compares what reaches the terminal with what goes to flume.log in the
 * user folder. Errors are merged into the captured output, so the limit on a quiet run's lines
 * counts both streams.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/Game.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RunFlume.h"

namespace {

using testsupport::FlumeRun;

// Standard output and errors together, as a terminal shows them.
FlumeRun RunFlume(const std::string& args) { return testsupport::RunFlume("", args, "2>&1"); }

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class ConsoleTest : public testsupport::EngineTest {
 protected:
  // A log that cannot be opened reads as empty text, so a search for an expected line fails.
  std::string LogFile() const {
    std::ifstream in(userFolder_ / "flume.log");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(ConsoleTest, VersionPrintsTheNameAndVersion) {
  const FlumeRun r = RunFlume("--version");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, game::GameTitle() + " " + game::GameVersion() + "\n");
}

TEST_F(ConsoleTest, AHeadlessRaceIsQuietAndTheLogKeepsTheChatter) {
  const FlumeRun quiet = RunFlume("--headless --autoplay --level 1");
  EXPECT_EQ(quiet.code, 0);
  EXPECT_LE(Lines(quiet.out), 8) << quiet.out;
  EXPECT_NE(quiet.out.find("completed"), std::string::npos) << quiet.out;
  EXPECT_EQ(quiet.out.find("is per check point banega"), std::string::npos);
  // The log has to be read before the verbose run, which shares the folder and could otherwise
  // supply this line itself.
  EXPECT_NE(LogFile().find("[debug] is per check point banega : 2"), std::string::npos);

  const FlumeRun verbose = RunFlume("--headless --autoplay --level 1 --verbose");
  EXPECT_EQ(verbose.code, 0);
  EXPECT_GT(Lines(verbose.out), Lines(quiet.out));
  EXPECT_NE(verbose.out.find("is per check point banega : 2"), std::string::npos);
}

}  // namespace
