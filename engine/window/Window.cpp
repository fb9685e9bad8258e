/*
 * Creates the SDL window with its OpenGL context and keeps Screen informed of the drawable size
 * and the full-screen state. Resolution requests come back through a listener that Open registers.
 * The full-screen keys take the same route: HandleEvent calls ToggleFullscreen, which asks Screen,
 * and the listener then calls SetFullscreen. The windowed size and place are remembered during
 * full screen. Swapping and reading pixels use the context Open made current, so they belong on
 * the thread that called Open.
 */
#include "engine/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

// Created once the video subsystem is up, so each later way out of Open, failures included, cleans
// up through this destructor.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int windowedWidth = 1280;
  int windowedHeight = 720;
  int windowedX = 0;
  int windowedY = 0;
  bool windowedPlaceKnown = false;  // not when the window opened in full screen, centred
  bool vsync = false;
  std::string glVersion;
  std::string glRenderer;

  ~Impl() {
    // The context goes before its window, and the video subsystem last.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {
std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "?";
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // Mesa's software renderer frees and re-allocates megabytes of binning memory every
  // frame; with glibc's default trim threshold those pages go back to the system and
  // fault in again, which cost about a third of a frame in our benchmark.
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->windowedWidth = options.width;
  impl->windowedHeight = options.height;
  impl->windowedX = options.x;
  impl->windowedY = options.y;
  impl->windowedPlaceKnown = options.placed;
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = options.placed ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = options.placed ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  // With a depth buffer of its own the window can take the 3D frame straight, without an
  // offscreen picture to copy; a system that has none still shows the game through one.
  for (const int depthBits : {24, 0}) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    impl->window =
        SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    // A failure on the 24-bit pass still leads to a try without depth. The first message can
    // remain in error after the second pass succeeds, so success is judged by the returned
    // pointer.
    if (!impl->window) {
      error = std::string("cannot open the window: ") + SDL_GetError();
      continue;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (impl->context) break;
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    // The pixel format is settled when the window is created, so another depth size needs a new
    // window.
    SDL_DestroyWindow(impl->window);
    impl->window = nullptr;
  }
  if (!impl->window || !impl->context) return nullptr;
  SDL_GL_MakeCurrent(impl->window, impl->context);
  impl->glVersion = GlString(GL_VERSION);
  impl->glRenderer = GlString(GL_RENDERER);
  std::unique_ptr<Window> w(new Window(std::move(impl)));
  w->SetVsync(true);
  w->ReportSize();
  Window* self = w.get();
  // The raw pointer holds because the Window lives on the heap and its destructor removes the
  // listener. The mode changes before the size, as SetSize in full screen merely stores its
  // values; a request for full screen ignores width and height.
  Screen::SetResolutionListener([self](int width, int height, bool full) {
    if (full != self->fullscreen()) self->SetFullscreen(full);
    if (!full) self->SetSize(width, height);
  });
  Log("Window: " + std::to_string(w->drawableWidth()) + "x" + std::to_string(w->drawableHeight()) +
      ", OpenGL " + self->glVersion() + " on " + self->glRenderer() + " (video driver " +
      SDL_GetCurrentVideoDriver() + ")");
  return w;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() { Screen::SetResolutionListener(nullptr); }

int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::SetFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (on) {
    // Recorded before the switch, as afterwards SDL would report the full-screen geometry.
    SDL_GetWindowSize(impl_->window, &impl_->windowedWidth, &impl_->windowedHeight);
    SDL_GetWindowPosition(impl_->window, &impl_->windowedX, &impl_->windowedY);
    impl_->windowedPlaceKnown = true;
  }
  if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    LogError(std::string("Window: cannot change full screen: ") + SDL_GetError());
  // Set explicitly because SetSize may have stored a new size during full screen.
  if (!on) SDL_SetWindowSize(impl_->window, impl_->windowedWidth, impl_->windowedHeight);
  ReportSize();
}

void Window::ToggleFullscreen() {
  // Through Screen, so the game's view of the screen follows the window.
  Screen::SetResolution(impl_->windowedWidth, impl_->windowedHeight, !fullscreen());
}

void Window::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  // Kept for the return to a window: SetSize(1024, 768) in full screen shows no effect until
  // SetFullscreen(false) applies it.
  if (fullscreen()) {
    impl_->windowedWidth = width;
    impl_->windowedHeight = height;
    return;
  }
  SDL_SetWindowSize(impl_->window, width, height);
  ReportSize();
}

Window::Placement Window::windowedPlacement() const {
  Placement p{impl_->windowedX, impl_->windowedY, impl_->windowedWidth, impl_->windowedHeight,
              impl_->windowedPlaceKnown};
  // In full screen the remembered values stand; in a window the live ones replace them, and the
  // place is then known even if Open centred it.
  if (fullscreen()) return p;
  p.placed = true;
  SDL_GetWindowPosition(impl_->window, &p.x, &p.y);
  SDL_GetWindowSize(impl_->window, &p.width, &p.height);
  return p;
}

void Window::SetVsync(bool on) {
  // vsync() keeps its earlier value if the interval is refused.
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) impl_->vsync = on;
}

bool Window::vsync() const { return impl_->vsync; }

void Window::ReportSize() {
  Screen::ReportSize(drawableWidth(), drawableHeight());
  Screen::ReportFullScreen(fullscreen());
}

bool Window::HandleEvent(const void* sdlEvent) {
  const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
  const Uint32 myId = SDL_GetWindowID(impl_->window);
  switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.windowID != myId) return false;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      // Sent for the user's resizing as well as for sizes set by code, so Screen follows both.
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ReportSize();
      return false;
    case SDL_KEYDOWN: {
      // Holding F11 would otherwise flip the mode with each repeat.
      if (e.key.repeat) return false;
      const SDL_Keycode k = e.key.keysym.sym;
      const bool altEnter =
          (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0;
      if (k == SDLK_F11 || altEnter) ToggleFullscreen();
      return false;
    }
    default:
      return false;
  }
}

Picture Window::Capture() const { return CaptureRect(0, 0, drawableWidth(), drawableHeight()); }

Picture Window::CaptureRect(int x, int y, int width, int height) const {
  // Both edges are clipped: x = -10 with width 30 gives x0 = 0 and a width of 20. A rectangle
  // wholly outside shrinks to zero and returns an empty picture.
  const int x0 = std::clamp(x, 0, drawableWidth());
  const int y0 = std::clamp(y, 0, drawableHeight());
  Picture p;
  p.width = std::clamp(x + width, x0, drawableWidth()) - x0;
  p.height = std::clamp(y + height, y0, drawableHeight()) - y0;
  if (p.empty()) return {};
  const std::size_t row = static_cast<std::size_t>(p.width) * 3;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(p.height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Packs rows without padding, to match row. With GL's default alignment of 4, a width of 5 would
  // take 16 bytes a row instead of 15, and several rows would overrun the buffer.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, p.width, p.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; pictures count from the top.
  p.rgb.resize(bottomUp.size());
  for (int r = 0; r < p.height; ++r)
    std::memcpy(p.rgb.data() + static_cast<std::size_t>(r) * row,
                bottomUp.data() + static_cast<std::size_t>(p.height - 1 - r) * row, row);
  return p;
}

void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

void Window::Finish() { glFinish(); }

std::uint32_t Window::id() const { return SDL_GetWindowID(impl_->window); }
const std::string& Window::glVersion() const { return impl_->glVersion; }
const std::string& Window::glRenderer() const { return impl_->glRenderer; }

}  // namespace engine
