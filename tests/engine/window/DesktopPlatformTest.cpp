/*
 * Checks two links between the desktop window and the game: how window events become pause, resume
 * and quit calls, and whether a screen capture reads the same pixels as the window shows. The
 * window events are filled in by hand and given straight to the platform, so no window has to be
 * minimised for real. Small behaviours in the scene record what the game side sees, and the tests
 * compare those records.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/UiKit.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Texture.h"
#include "engine/window/DesktopPlatform.h"
#include "engine/window/PlatformLoop.h"
#include "tests/support/GameWindowFixture.h"

namespace {

// Writes down what the application callbacks said, in order.
class LifecycleListener final : public engine::Behaviour {
  FLUME_COMPONENT(LifecycleListener)
 public:
  // Points to a list owned by the test. It has to be set before the first callback, because the
  // callbacks use it unchecked.
  std::vector<std::string>* heard = nullptr;
  void OnApplicationPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { heard->push_back("quit"); }
};

// Reads a rectangle of the finished frame, as a share capture does.
class FrameReader final : public engine::Behaviour {
  FLUME_COMPONENT(FrameReader)
 public:
  // The same size as the rectangle read below, so one texel stands for one screen pixel.
  engine::Texture texture{64, 32};
  bool read = false;
  void Start() override { StartCoroutine(Read()); }

 private:
  engine::Routine Read() {
    for (;;) {
      // The frame has to be fully drawn before it is read; an earlier read would miss whatever is
      // drawn after it.
      co_await engine::WaitForEndOfFrame{};
      // Runs again every frame, so the texture and the flag tell about the latest frame only.
      read = engine::ScreenCapture::ReadInto(texture, {100, 50, 64, 32});
    }
  }
};

class DesktopPlatformTest : public testsupport::GameWindowTest {
 protected:
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    game_->platform().HandleEvent(&e);
  }
  std::vector<std::string> heard;
};

TEST_F(DesktopPlatformTest, TheWindowGoingAwayIsOnePauseAndComingBackOneResume) {
  auto* l = engine::GameObject::Create("Listener")->AddComponent<LifecycleListener>();
  l->heard = &heard;
  struct Step {
    Uint8 event;
    // Everything heard since the start, not just what this step adds, so an extra call shows up at
    // the step that caused it.
    std::vector<std::string> heard;
  };
  // Focus and visibility count separately, and the game runs only with both. After the first
  // minimise the restore is not enough, as the focus is still gone; after the second one it is, as
  // the focus was never lost.
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, {"pause"}},
      {SDL_WINDOWEVENT_MINIMIZED, {"pause"}},  // already away: nothing new
      {SDL_WINDOWEVENT_RESTORED, {"pause"}},   // shown again, still without the focus
      {SDL_WINDOWEVENT_FOCUS_GAINED, {"pause", "resume"}},
      {SDL_WINDOWEVENT_MINIMIZED, {"pause", "resume", "pause"}},
      {SDL_WINDOWEVENT_RESTORED, {"pause", "resume", "pause", "resume"}},
  };
  for (const Step& s : steps) {
    Window(s.event);
    EXPECT_EQ(heard, s.heard) << "after window event " << int(s.event);
  }
  heard.clear();
  // The game is running at this point, and quitting still sends a pause first.
  game_->platform().SendQuit();
  EXPECT_EQ(heard, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(DesktopPlatformTest, CaptureReadsTheFrameTheWindowShows) {
  engine::GameObject* cam = engine::GameObject::Create("Camera");
  cam->AddComponent<engine::Camera>()->backgroundColor = {0.2f, 0.6f, 0.9f, 1.0f};
  // A red square over the left half of the rectangle read, so a misplaced read shows.
  engine::GameObject* canvas = content::UiKit::Canvas("Canvas");
  content::UiKit::Panel(canvas, "Red", {{0, 0}, {0, 0}, {32, 32}, {100, 50}, {0, 0}},
                        {1.0f, 0.0f, 0.0f, 1.0f});
  auto* reader = engine::GameObject::Create("Reader")->AddComponent<FrameReader>();
  // Nothing in the scene moves, so the reader's last capture and the returned picture can be
  // compared pixel by pixel.
  const engine::Picture shown = Run(3);
  ASSERT_TRUE(reader->read);
  ASSERT_FALSE(shown.empty());
  // Texture row 0 is the rectangle's top row: screen y 81, picture row height - 1 - 81.
  EXPECT_LT(reader->texture.GetPixel(0, 31)[1], 60);
  // Green tells the two halves apart: the red square has none, while the background has 0.6, about
  // 153 of 255.
  EXPECT_GT(reader->texture.GetPixel(63, 31)[1], 100);
  // Columns 31 and 32 lie on either side of the colour edge, so a read that is one pixel off
  // sideways gets the wrong colour.
  for (int x : {0, 31, 32, 63})
    for (int y : {0, 15, 31}) {
      const auto got = reader->texture.GetPixel(x, y);
      // Both images start at the top while screen y counts from the bottom. Texture row 31, for
      // example, is screen y 50, which is picture row height - 51.
      const std::uint8_t* want = shown.At(100 + x, shown.height - 1 - (50 + 31 - y));
      EXPECT_EQ(got[0], want[0]);
      EXPECT_EQ(got[1], want[1]);
      EXPECT_EQ(got[2], want[2]);
    }
}

}  // namespace
