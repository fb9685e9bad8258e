#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/window/PlatformLoop.h"
#include "engine/window/Window.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GlDriver.h"

namespace testsupport {

// A real OpenGL window through SDL's offscreen driver (no display needed), the
// renderer, and a loop stepping fixed frames; Run() returns the last frame shown.
class WindowTest : public EngineTest {
 protected:
  void OpenWindow(int width, int height, float frameTime) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    KeepGlDriverLoaded();
    std::string error;
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    window_ = engine::Window::Open(options, error);
    ASSERT_NE(window_, nullptr) << "no OpenGL window with SDL's offscreen driver: " << error;
    renderer_ = &engine_->GetSystem<engine::Renderer>();
    loop_ = std::make_unique<engine::PlatformLoop>(*window_);
    loop_->SetFixedFrameTime(frameTime);
    loop_->SetPacing(false);
    loop_->AddBeforePresent([this] {
      if (capture_) picture_ = window_->Capture();
    });
  }

  void TearDown() override {
    loop_.reset();
    // The renderer frees its GL objects while the window's context is still alive.
    engine::Engine::Reset();
    window_.reset();
    EngineTest::TearDown();
  }

  engine::Picture Run(int frames) {
    picture_ = {};
    for (int i = 1; i <= frames; ++i) {
      capture_ = i == frames;
      EXPECT_TRUE(loop_->Step()) << "the loop ended at frame " << i;
    }
    capture_ = false;
    EXPECT_TRUE(renderer_->ready()) << "the renderer could not set up OpenGL";
    return picture_;
  }

  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::PlatformLoop> loop_;
  engine::Renderer* renderer_ = nullptr;
  bool capture_ = false;
  engine::Picture picture_;
};

}  // namespace testsupport
