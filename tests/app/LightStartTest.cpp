// What flume loads: headless runs and the tools start without the window's libraries, and a
// run that shows a window is handed over to flume-window, which has them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunFlume.h"

namespace {

using testsupport::FlumeRun;

// Standard output and errors, and the loader's list of the libraries it loaded.
FlumeRun RunFlume(const std::string& env, const std::string& args) {
  return testsupport::RunFlume("LD_DEBUG=libs " + env, args, "2>&1");
}

// The libraries only a window, its text or the sound card needs.
const std::vector<std::string> kDeviceLibraries = {"libSDL2",     "libSDL2_ttf", "libepoxy",
                                                   "libGL",       "libasound",   "libpulse",
                                                   "libfreetype", "libX11"};

// The first of them the loader's lines name, or nothing.
std::string DeviceLibraryIn(const std::string& loaderLines) {
  for (const std::string& lib : kDeviceLibraries)
    if (loaderLines.find("/" + lib + ".so") != std::string::npos ||
        loaderLines.find("/" + lib + "-") != std::string::npos)
      return lib;
  return "";
}

class LightStartTest : public testsupport::EngineTest {};

TEST_F(LightStartTest, HeadlessRunsAndToolsLoadNoWindowLibrary) {
  const std::string env = "FLUME_DATA_DIR='" + userFolder_.string() + "'";
  for (const std::string args : {"--headless --frames 1", "tool generate-track"}) {
    const FlumeRun r = RunFlume(env, args);
    EXPECT_EQ(r.code, 0) << args << ":\n" << r.out;
    EXPECT_NE(r.out.find("libstdc++"), std::string::npos) << "the loader's list is read";
    EXPECT_EQ(DeviceLibraryIn(r.out), "") << args << " loaded it";
  }
}

TEST_F(LightStartTest, AWindowedRunGoesOnAsTheWindowedBuild) {
  const std::string shot = UserFile("shot.png");
  // The child's Mesa driver unloads at its exit, where LeakSanitizer cannot name what it kept.
  const std::string env =
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
      "FLUME_DATA_DIR='" +
      userFolder_.string() + "'";
  const FlumeRun r = RunFlume(env, "--screenshot '" + shot + "' --exit-after 0.05");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_TRUE(std::filesystem::exists(shot)) << r.out;
  EXPECT_EQ(DeviceLibraryIn(r.out), "libSDL2") << "flume-window has the window's libraries";
}

}  // namespace
