/*
 * Checks where a log line goes: to the console, to a listener and to a file. The tests write one
 * line at each level through WriteEachLevel and compare what arrives at each place. The console
 * filters by level, while the listener and the file get all four lines. The last tests cover
 * moving a big log aside when it is opened, and the level names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;

// A file that can't be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LogTest : public testsupport::EngineTest {
 protected:
  // These settings are made through free functions and not on the fixture, so they would carry
  // over into later tests if not put back.
  void TearDown() override {
    engine::SetLogFile("");
    engine::SetConsoleLevel(LogLevel::Warning);
    EngineTest::TearDown();
  }
  fs::path LogPath() const { return userFolder_ / "flume.log"; }

  // One line at each level; returns what the console showed.
  std::string WriteEachLevel() {
    engine::SetLogToStderr(true);
    // Capturing must begin before the first line is written, and GetCapturedStderr ends it;
    // googletest allows one stderr capture at a time.
    testing::internal::CaptureStderr();
    engine::Log("chatter line");
    engine::LogInfo("info line");
    engine::LogWarning("warning line");
    engine::LogError("error line");
    const std::string console = testing::internal::GetCapturedStderr();
    engine::SetLogToStderr(false);
    return console;
  }
};

TEST_F(LogTest, TheConsoleShowsWarningsAndErrorsUnlessVerbose) {
  struct Case {
    LogLevel consoleLevel;
    // Pieces of text looked for anywhere in the output. The "\n" at the end of a shown piece also
    // checks that nothing follows the message on its line.
    std::vector<std::string> shown, hidden;
  };
  const Case cases[] = {
      {LogLevel::Warning,
       {"[warning] warning line\n", "[error] error line\n"},
       {"chatter line", "info line"}},
      {LogLevel::Debug,
       {"chatter line\n", "info line\n", "[warning] warning line\n", "[error] error line\n"},
       {"[debug]", "[info]"}},
  };
  for (const Case& c : cases) {
    engine::SetConsoleLevel(c.consoleLevel);
    const std::string console = WriteEachLevel();
    for (const std::string& s : c.shown) EXPECT_NE(console.find(s), std::string::npos) << s;
    for (const std::string& s : c.hidden) EXPECT_EQ(console.find(s), std::string::npos) << s;
  }
}

TEST_F(LogTest, LogIsDebugLevelAndListenersHearEveryLevel) {
  std::vector<LogLevel> heard;
  engine::SetLogListener([&](LogLevel level, const std::string&) { heard.push_back(level); });
  WriteEachLevel();
  const std::vector<LogLevel> expected = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning,
                                          LogLevel::Error};
  EXPECT_EQ(heard, expected);
}

TEST_F(LogTest, TheFileKeepsEveryLineWithTimeAndLevel) {
  engine::SetLogFile(LogPath().string());
  WriteEachLevel();
  engine::SetLogFile("");
  const std::string text = ReadAll(LogPath());
  // Date, time with milliseconds, level in brackets, then the text. A line ending in "[debug]
  // chatter line" is stored below as "debug: chatter line".
  const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(\w+)\] (.*)$)");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, stamp)) << line;
    lines.push_back(m[1].str() + ": " + m[2].str());
  }
  const std::vector<std::string> expected = {"debug: chatter line", "info: info line",
                                             "warning: warning line", "error: error line"};
  EXPECT_EQ(lines, expected);
}

// The third size equals the limit and must not rotate, so only a file larger than kLogRotateBytes
// moves aside. The move happens in SetLogFile, and the ".1" copy is overwritten, not numbered
// further.
TEST_F(LogTest, ABigLogMovesAsideAtStartAndASmallOneGrows) {
  struct Case {
    std::uintmax_t oldSize;
    bool rotated;
  };
  const Case cases[] = {{3 * 1024 * 1024, true}, {1000, false}, {engine::kLogRotateBytes, false}};
  for (const Case& c : cases) {
    fs::remove(LogPath());
    fs::remove(LogPath().string() + ".1");
    // The temporary stream closes at the end of the statement, so the full size is on disk before
    // SetLogFile looks at it.
    std::ofstream(LogPath()) << std::string(c.oldSize, 'x');
    std::ofstream(LogPath().string() + ".1") << "older copy";
    engine::SetLogFile(LogPath().string());
    engine::Log("first line of this run");
    engine::SetLogFile("");
    const std::string now = ReadAll(LogPath());
    const std::string old = ReadAll(LogPath().string() + ".1");
    EXPECT_NE(now.find("first line of this run"), std::string::npos);
    if (c.rotated) {
      // One stamped line is well under 200 characters, so any of the old content would break this
      // bound.
      EXPECT_LT(now.size(), 200u) << "the new log starts empty";
      EXPECT_EQ(old.size(), c.oldSize) << "the big log replaced the older copy";
    } else {
      EXPECT_GT(now.size(), c.oldSize) << "appended";
      EXPECT_EQ(old, "older copy");
    }
  }
}

TEST_F(LogTest, LevelNames) {
  EXPECT_STREQ(engine::LogLevelName(LogLevel::Debug), "debug");
  EXPECT_STREQ(engine::LogLevelName(LogLevel::Info), "info");
  EXPECT_STREQ(engine::LogLevelName(LogLevel::Warning), "warning");
  EXPECT_STREQ(engine::LogLevelName(LogLevel::Error), "error");
}

}  // namespace
