/*
 * Connects SDL to the engine's platform hooks and turns window events into application pause and
 * resume. The constructor installs the URL opener, clipboard writer and screen capture and then
 * subscribes to the loop; the destructor takes all of them out again. Window events feed two
 * flags, minimised and focused, and the engine hears of them only when the combined paused state
 * flips. The loop and the window are borrowed, so both must outlive this object.
 */
#include "engine/window/DesktopPlatform.h"

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/ScreenCapture.h"
#include "engine/window/PlatformLoop.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

// Reads the window's back buffer, where the frame just drawn waits to be shown.
class WindowScreenCapture final : public ScreenCapture {
 public:
  explicit WindowScreenCapture(Window& window) : window_(window) {}
  Picture Read(const PixelRect& rect) override {
    return window_.CaptureRect(rect.x, rect.y, rect.width, rect.height);
  }

 private:
  Window& window_;
};

void OpenInBrowser(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) LogError("OpenURL: " + url + ": " + SDL_GetError());
}

bool WriteClipboard(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace

DesktopPlatform::DesktopPlatform(PlatformLoop& loop, Window& window) : loop_(loop) {
  Application::SetURLOpener(OpenInBrowser);
  Application::SetClipboardWriter(WriteClipboard);
  ScreenCapture::Use(std::make_unique<WindowScreenCapture>(window));
  // The callback captures `this`, so the destructor has to remove it before the object goes.
  handler_ = loop_.AddEventHandler([this](const void* e) { HandleEvent(e); });
}

DesktopPlatform::~DesktopPlatform() {
  loop_.RemoveEventHandler(handler_);
  Application::SetURLOpener(nullptr);
  Application::SetClipboardWriter(nullptr);
  // The window may close before the engine goes: nothing may read it after this.
  ScreenCapture::Use(std::make_unique<NoScreenCapture>());
}

void DesktopPlatform::HandleEvent(const void* sdlEvent) {
  // The cast is unchecked: callers must pass a pointer to a real SDL_Event.
  const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      // Each event changes one flag and passes the other on as it was.
      Update(true, focused_);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      Update(false, focused_);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Update(minimised_, false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Update(minimised_, true);
      break;
    default:
      break;
  }
}

void DesktopPlatform::Update(bool minimised, bool focused) {
  // Read before the flags change, to detect a flip. Losing the focus and then minimising pauses
  // once, at the first event; restoring the window does not resume until the focus is back too.
  const bool was = paused();
  minimised_ = minimised;
  focused_ = focused;
  // Minimising usually also takes the focus: one pause for the two.
  if (paused() == was) return;
  Log(paused() ? "Application paused" : "Application resumed");
  Engine::Get().SendApplicationPause(paused());
}

void DesktopPlatform::SendQuit() {
  // Sent directly and not through Update, so the pause goes out whatever the two flags say, and
  // before the quit.
  Engine::Get().SendApplicationPause(true);
  Engine::Get().SendApplicationQuit();
}

}  // namespace engine
