/*
 * Carries the window's size, position and full-screen state from one run to the next through the
 * preferences. One function fills the options before the window is created, the other stores the
 * placement of an existing window. A size given on the command line is neither replaced by the
 * stored one nor saved over it.
 */
#include "app/WindowPlacement.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/window/Window.h"
#include "game/menus/DesktopSettings.h"
#include "game/progress/PrefKeys.h"

namespace app {

namespace {

constexpr int kMinSide = 64;
constexpr int kMaxSide = 16384;

// Both bounds are inclusive, and the same test guards reading and storing.
bool UsableSide(int side) { return side >= kMinSide && side <= kMaxSide; }

}  // namespace

void RestoreWindowOptions(const Options& options, engine::WindowOptions& out) {
  using engine::Prefs;
  namespace K = game::PrefKeys;
  // The command line's size goes in first, so it remains when the stored one is missing or
  // unusable: a stored 40x720 fails on its width and both sides are ignored.
  out.width = options.width;
  out.height = options.height;
  out.fullscreen = options.fullscreen || game::DesktopSettings::StoredFullScreen();
  if (!options.sizeGiven && Prefs::HasKey(K::WindowWidth) && Prefs::HasKey(K::WindowHeight)) {
    const int w = Prefs::GetInt(K::WindowWidth, options.width);
    const int h = Prefs::GetInt(K::WindowHeight, options.height);
    if (UsableSide(w) && UsableSide(h)) {
      out.width = w;
      out.height = h;
    } else {
      engine::LogWarning("Window: stored size " + std::to_string(w) + "x" + std::to_string(h) +
                         " is not usable; opening at " + std::to_string(out.width) + "x" +
                         std::to_string(out.height));
    }
  }
  // The position is restored even when --width or --height was given, but only if both coordinates
  // are stored.
  if (Prefs::HasKey(K::WindowX) && Prefs::HasKey(K::WindowY)) {
    out.placed = true;
    out.x = Prefs::GetInt(K::WindowX, 0);
    out.y = Prefs::GetInt(K::WindowY, 0);
  }
}

void RememberWindow(const Options& options, const engine::Window& window) {
  using engine::Prefs;
  namespace K = game::PrefKeys;
  const engine::Window::Placement p = window.windowedPlacement();
  if (p.placed) {
    Prefs::SetInt(K::WindowX, p.x);
    Prefs::SetInt(K::WindowY, p.y);
  }
  if (!options.sizeGiven && UsableSide(p.width) && UsableSide(p.height)) {
    Prefs::SetInt(K::WindowWidth, p.width);
    Prefs::SetInt(K::WindowHeight, p.height);
  }
  // A run started with --fullscreen leaves the stored choice alone, so the option holds for that
  // run only.
  if (!options.fullscreen) game::DesktopSettings::StoreFullScreen(window.fullscreen());
}

}  // namespace app
