#pragma once

#include <filesystem>
#include <memory>

#include "app/WindowedGame.h"
#include "engine/render/Picture.h"
#include "tests/support/EngineFixture.h"

namespace testsupport {

// The windowed game as the executable wires it (window, renderer, UI pass, input
// backend) in SDL's offscreen video driver, which needs no display. Frames run in
// fixed steps of 1/60 s.
class GameWindowTest : public EngineTest {
 protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;
  static constexpr float kStep = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  // Loads the menu as a player who answered the ads question, saw the splash in this run
  // and has had the daily reward open by itself once.
  void OpenMenuAsAReturningPlayer();
  // Runs the frames and returns the last one as shown in the window.
  engine::Picture Run(int frames);
  // <build>/render-test, where the pictures are kept for a look.
  static std::filesystem::path OutputFolder();

  std::unique_ptr<app::WindowedGame> game_;

 private:
  bool capture_ = false;
  engine::Picture picture_;
};

}  // namespace testsupport
