/*
 * Runs the built executable with tool commands and other options, and checks its exit code and
 * printed text. RunFlume joins both output streams, so a test can look for results and error
 * messages in one string. The cases cover printed courses, levels out of range, a damaged track
 * file and a written wave file. Exit code 2 stands for unusable arguments, 1 for faulty data and 0
 * for success.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/Files.h"

#include "tests/support/EngineFixture.h"

namespace {

// Runs the built executable and returns what it printed and its exit code.
std::pair<std::string, int> RunFlume(const std::string& args, const std::string& env = "") {
  // env goes straight in front of the program path, so a setting passed in must end with a space,
  // as in the test with the damaged track file.
  const std::string cmd = env + std::string(FLUME_BINARY_DIR) + "/flume " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = p ? ::pclose(p) : -1;
  // A failed start or an end by signal gives -1, which none of the tests expect.
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

class ToolTest : public testsupport::EngineTest {};

TEST_F(ToolTest, DesignCommandsPrintTheCourse) {
  struct Case {
    const char* args;
    const char* expected;
  };
  // Level 3 is "1,4,5,4,2": three middles between a random first and last segment.
  const Case cases[] = {
      {"tool generate-track-predefined --level 3", "5 segments"},
      {"tool generate-bonus-track-predefined --level 1", "5 segments"},
      {"tool generate-track", "12 segments"},
  };
  for (const Case& c : cases) {
    auto [out, code] = RunFlume(c.args);
    EXPECT_EQ(code, 0) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.args << "\n" << out;
    EXPECT_NE(out.find("checkpoint"), std::string::npos) << c.args;
  }
  auto [out, code] = RunFlume("tool generate-track-predefined --level x");
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("bad option"), std::string::npos);
}

TEST_F(ToolTest, ALevelBeyondTheOrdersIsRefusedWithItsRange) {
  struct Case {
    const char* args;
    const char* reason;
  };
  const Case cases[] = {
      {"tool generate-track-predefined --level -2147483648",
       "there is no level -2147483648; the track orders hold 30"},
      {"tool generate-track-predefined --level 0", "there is no level 0"},
      {"tool generate-track-predefined --level 31", "there is no level 31"},
      {"tool generate-bonus-track-predefined --level 2147483647", "there is no bonus layout"},
  };
  for (const Case& c : cases) {
    auto [out, code] = RunFlume(c.args);
    EXPECT_EQ(code, 2) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.reason), std::string::npos) << c.args << "\n" << out;
    // The undefined behaviour sanitizer prints these words, for instance when one is subtracted
    // from the lowest int, -2147483648. The exit code alone would not show it.
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;  // no overflow
  }
}

// A track order with a fault: the tool says what it is instead of a bare "0 segments".
TEST_F(ToolTest, AFaultInTheDataIsNamed) {
  const std::filesystem::path data = userFolder_ / "content";
  std::filesystem::create_directories(data);
  // FLUME_CONTENT_DIR replaces the whole content folder, so the intact economy file has to lie
  // beside the damaged track file.
  std::filesystem::copy_file(std::string(FLUME_CONTENT_DIR) + "/economy.json",
                             data / "economy.json");
  std::string tracks = engine::ReadFile(std::string(FLUME_CONTENT_DIR) + "/tracks.json").value();
  const std::size_t at = tracks.find("\"1,4,5,4,2\"");
  // If the shipped order for level 3 changes, the test stops here instead of running on undamaged
  // data.
  ASSERT_NE(at, std::string::npos);
  // 11 is the length of the order with its two quotes, so the text around it stays valid JSON and
  // only the second entry is wrong.
  tracks.replace(at, 11, "\"1,x,5,4,2\"");
  ASSERT_TRUE(engine::WriteFileAtomic((data / "tracks.json").string(), tracks));
  auto [out, code] = RunFlume("tool generate-track-predefined --level 3",
                              "FLUME_CONTENT_DIR='" + data.string() + "' ");
  EXPECT_EQ(code, 1) << out;
  // Orders are counted from zero in the message, so level 3 is order 2.
  EXPECT_NE(out.find("flume tool: Track order 2"), std::string::npos) << out;
  EXPECT_NE(out.find("\"x\" is not a whole number"), std::string::npos) << out;
}

TEST_F(ToolTest, HeadlessFramesAndBadOptions) {
  EXPECT_EQ(RunFlume("--headless --frames 3").second, 0);
  auto [out, code] = RunFlume("--no-such-option");
  EXPECT_EQ(code, 2);
  EXPECT_NE(out.find("unknown option"), std::string::npos);
  EXPECT_NE(RunFlume("--help").first.find("--frames"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(ToolTest, MusicIsWrittenAsAWaveFileToListenTo) {
  const std::string path = UserFile("menu.wav");
  auto [out, code] = RunFlume("tool music menu '" + path + "'");
  EXPECT_EQ(code, 0) << out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(f);
  char header[44] = {};
  // 44 bytes is the size of a plain PCM wave header.
  EXPECT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fclose(f);
  EXPECT_EQ(std::string(header, 4), "RIFF");
  EXPECT_EQ(std::string(header + 8, 8), "WAVEfmt ");
  // 80 x 22050 samples of 2 bytes are 3528000 bytes, and the header makes it 3528044.
  EXPECT_EQ(size, 44 + 80L * 22050 * 2) << "80 s of 16-bit mono at 22050 Hz";
  struct Bad {
    const char* args;
    int code;
  };
  // An unknown piece of music, then a missing output path.
  for (const Bad& b : {Bad{"tool music polka x.wav", 2}, Bad{"tool music menu", 2}}) {
    auto [text, got] = RunFlume(b.args);
    EXPECT_EQ(got, b.code) << b.args << "\n" << text;
  }
}

}  // namespace
