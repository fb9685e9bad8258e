/*
 * Runs the built game as a child process for several autopilot races in a row and checks the JSON
 * lines it prints. RunFlume collects standard output, parses it line by line and hands back the
 * exit code. The tests then compare each race line, the closing summary and the code for unusable
 * arguments.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

// The flume of this build (under the sanitizers in the test build), stdout only.
struct FlumeRun {
  // A line that is not JSON is kept as a discarded value instead of throwing, and is_object() is
  // false for it.
  std::vector<nlohmann::json> lines;
  int code = -1;
};

FlumeRun RunFlume(const std::string& args) {
  const std::string cmd = std::string(FLUME_BINARY_DIR) + "/flume " + args + " 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[1024];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = p ? ::pclose(p) : -1;
  FlumeRun r;
  // Stays -1 when the process could not be started or was ended by a signal.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    r.lines.push_back(nlohmann::json::parse(line, nullptr, false));
  return r;
}

class SoakTest : public testsupport::EngineTest {};

TEST_F(SoakTest, RacesLevelAfterLevelThroughTheMenuWithARestartAndReportsMemory) {
  const FlumeRun r = RunFlume("--headless --autoplay --repeat 3 --level 1 --max-seconds 40");
  ASSERT_EQ(r.code, 0);
  // Three race lines and the summary.
  ASSERT_EQ(r.lines.size(), 4u);
  struct Expected {
    int level;
    bool restart;
  };
  const Expected expected[] = {{1, false}, {2, false}, {2, true}};
  for (int i = 0; i < 3; ++i) {
    const nlohmann::json& line = r.lines[static_cast<std::size_t>(i)];
    ASSERT_TRUE(line.is_object()) << i;
    EXPECT_EQ(line.value("race", 0), i + 1);
    EXPECT_EQ(line.value("level", 0), expected[i].level) << i;
    // The fallback is the opposite of the expected value, so a missing field fails too.
    EXPECT_EQ(line.value("restart", !expected[i].restart), expected[i].restart) << i;
    EXPECT_EQ(line.value("outcome", ""), "completed") << line.dump();
    EXPECT_GT(line.value("rss_kb", 0LL), 0) << i;
  }
  const nlohmann::json& summary = r.lines.back();
  EXPECT_TRUE(summary.value("summary", false));
  EXPECT_EQ(summary.value("races", 0), 3);
  EXPECT_EQ(summary["outcomes"].value("completed", 0), 3) << summary.dump();
  // The fallbacks differ, so two missing fields do not pass as equal.
  EXPECT_EQ(summary.value("rss_kb_end", 0LL), r.lines[2].value("rss_kb", -1LL));
}

TEST_F(SoakTest, RepeatNeedsTheAutopilotAndARaceCount) {
  for (const char* args : {"--repeat 3", "--headless --autoplay --repeat 0",
                           "--headless --autoplay --repeat many", "--autoplay --repeat"})
    EXPECT_EQ(RunFlume(args).code, 2) << args;
}

}  // namespace
