#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Picture.h"

namespace engine {

struct WindowOptions {
  std::string title = "Flume Rider";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  // Top-left corner on the desktop; centred when not given.
  bool placed = false;
  int x = 0;
  int y = 0;
};

// The game's window with its OpenGL 3.3 core context (SDL2 behind this header).
// While it is open it reports its size to Screen and acts on Screen::SetResolution.
class Window {
 public:
  // Opens the window and makes its context current; null with a reason on failure.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int drawableWidth() const;
  int drawableHeight() const;
  bool fullscreen() const;
  // Full screen at the desktop's size, or back to the last windowed size.
  void SetFullscreen(bool on);
  void ToggleFullscreen();
  void SetSize(int width, int height);
  // Where the window sits and how big it is when not in full screen (the size and
  // place it goes back to from full screen).
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool placed = false;  // x and y are known
  };
  Placement windowedPlacement() const;
  void SetVsync(bool on);
  bool vsync() const;

  // Handles the events that belong to the window itself (size changes, close,
  // the full-screen keys F11 and Alt+Enter). True when the window was asked to close.
  bool HandleEvent(const void* sdlEvent);

  // The picture now in the window's back buffer, top row first. Call after the frame
  // was drawn and before Present.
  Picture Capture() const;
  // A rectangle of the same (origin at the lower-left corner), clipped to the frame.
  Picture CaptureRect(int x, int y, int width, int height) const;
  void Present();
  // Waits until the GPU has finished every command (honest frame timing).
  void Finish();

  std::uint32_t id() const;
  const std::string& glVersion() const;
  const std::string& glRenderer() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  void ReportSize();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
