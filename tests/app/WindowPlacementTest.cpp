/*
 * Checks how the window's size and full screen state pass between the preferences, the command
 * line and a real window. RestoreWindowOptions fills the options before a window opens, and
 * RememberWindow stores the state of an open one. Values given on the command line win for that
 * run but leave the stored ones alone.
 */
#include "app/WindowPlacement.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/Prefs.h"
#include "engine/window/Window.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GlDriver.h"

namespace {

class WindowPlacementTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Done before any window opens, as is the choice of SDL's offscreen driver above it.
    testsupport::KeepGlDriverLoaded();
  }
  std::unique_ptr<engine::Window> Open(const app::Options& options) {
    engine::WindowOptions wo;
    app::RestoreWindowOptions(options, wo);
    std::string error;
    auto w = engine::Window::Open(wo, error);
    // Does not end the test, so callers check the returned pointer before using it.
    EXPECT_TRUE(w) << error;
    return w;
  }
};

TEST_F(WindowPlacementTest, ASecondStartOpensTheWindowAsTheFirstLeftIt) {
  const app::Options plain;
  {
    // The inner scope closes this window before the second one opens.
    auto first = Open(plain);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->drawableWidth(), 1280) << "nothing stored: the default size";
    first->SetSize(1000, 600);
    app::RememberWindow(plain, *first);
  }
  EXPECT_EQ(engine::Prefs::GetInt("WindowWidth"), 1000);
  EXPECT_EQ(engine::Prefs::GetInt("WindowHeight"), 600);
  // The fallback -1 tells a stored 0 from nothing stored.
  EXPECT_EQ(engine::Prefs::GetInt("FullScreen", -1), 0);
  engine::Prefs::Reload();
  auto second = Open(plain);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->drawableWidth(), 1000);
  EXPECT_EQ(second->drawableHeight(), 600);
}

TEST_F(WindowPlacementTest, TheCommandLineWinsForItsRunAndIsNotStored) {
  engine::Prefs::SetInt("WindowWidth", 900);
  engine::Prefs::SetInt("WindowHeight", 500);
  engine::Prefs::SetInt("FullScreen", 1);
  app::Options given;
  given.width = 640;
  given.height = 480;
  given.sizeGiven = true;
  engine::WindowOptions wo;
  app::RestoreWindowOptions(given, wo);
  EXPECT_EQ(wo.width, 640);
  EXPECT_EQ(wo.height, 480);
  EXPECT_TRUE(wo.fullscreen) << "full screen was not given: the stored one holds";

  given.fullscreen = true;
  // Set against the given value, so storing it by mistake would show up as 1.
  engine::Prefs::SetInt("FullScreen", 0);
  auto w = Open(given);
  ASSERT_TRUE(w);
  app::RememberWindow(given, *w);
  EXPECT_EQ(engine::Prefs::GetInt("WindowWidth"), 900) << "the given size is not stored";
  EXPECT_EQ(engine::Prefs::GetInt("FullScreen"), 0) << "--fullscreen is not stored";
}

TEST_F(WindowPlacementTest, AStoredSizeThatIsNoSizeIsIgnored) {
  struct Case {
    int width, height;
    int openWidth, openHeight;
  };
  // One bad side drops the pair: 800 by 0 opens at 1280 by 720, not at 800 by 720.
  const Case cases[] = {
      {10, 10, 1280, 720}, {800, 0, 1280, 720}, {99999, 600, 1280, 720}, {800, 600, 800, 600}};
  for (const Case& c : cases) {
    engine::Prefs::SetInt("WindowWidth", c.width);
    engine::Prefs::SetInt("WindowHeight", c.height);
    engine::WindowOptions wo;
    app::RestoreWindowOptions(app::Options{}, wo);
    EXPECT_EQ(wo.width, c.openWidth) << c.width << "x" << c.height;
    EXPECT_EQ(wo.height, c.openHeight) << c.width << "x" << c.height;
  }
}

}  // namespace
