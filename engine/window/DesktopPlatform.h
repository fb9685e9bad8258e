#pragma once

namespace engine {

class PlatformLoop;
class Window;

// What a desktop gives the platform calls a phone gives the game: web addresses open
// in the system browser, the clipboard is the desktop's, screen capture reads the
// window's last frame, and the window going to the background (minimised or losing
// the focus) is the application's pause; coming back is the resume.
class DesktopPlatform {
 public:
  // Installs the desktop's opener, clipboard and screen capture, and follows the
  // window's events through the loop until this object is destroyed.
  DesktopPlatform(PlatformLoop& loop, Window& window);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // One raw SDL event (tests feed synthetic ones).
  void HandleEvent(const void* sdlEvent);
  // Leaving counts as going to the background: a pause, then the quit callbacks.
  void SendQuit();
  bool paused() const { return minimised_ || !focused_; }

 private:
  void Update(bool minimised, bool focused);

  PlatformLoop& loop_;
  int handler_ = 0;
  bool minimised_ = false;
  bool focused_ = true;
};

}  // namespace engine
