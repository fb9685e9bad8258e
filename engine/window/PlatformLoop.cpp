#include "engine/window/PlatformLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// The first frame has no previous one to measure against.
constexpr double kFirstFrameSeconds = 1.0 / 60.0;

template <class List>
void RemoveById(List& list, int id) {
  std::erase_if(list, [id](const auto& e) { return e.id == id; });
}

}  // namespace

PlatformLoop::PlatformLoop(Window& window) : window_(window) {}

int PlatformLoop::AddEventHandler(EventHandler handler) {
  handlers_.push_back({nextId_, std::move(handler)});
  return nextId_++;
}

void PlatformLoop::RemoveEventHandler(int id) { RemoveById(handlers_, id); }

int PlatformLoop::AddBeforePresent(FrameHook hook) {
  beforePresent_.push_back({nextId_, std::move(hook)});
  return nextId_++;
}

void PlatformLoop::RemoveBeforePresent(int id) { RemoveById(beforePresent_, id); }

void PlatformLoop::PumpEvents() {
  // A handler that loads a scene gets it at the end of the frame, not mid-dispatch.
  Engine::CallbackScope scope;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT || window_.HandleEvent(&e)) running_ = false;
    // A handler may remove itself; walk a copy.
    const auto handlers = handlers_;
    for (const auto& h : handlers) h.fn(&e);
  }
}

void PlatformLoop::ApplySwapInterval() {
  // With a target frame rate we pace ourselves; otherwise the display does.
  const int target = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : -1;
  if (target == appliedTargetRate_) return;
  appliedTargetRate_ = target;
  window_.SetVsync(target <= 0);
}

void PlatformLoop::Pace(double frameStart) {
  const int target = Time::targetFrameRate();
  if (!pacing_ || target <= 0) return;
  const double until = frameStart + 1.0 / target;
  // Sleep most of the wait, then spin the last millisecond for an even pace.
  for (double now = Seconds(); now < until; now = Seconds()) {
    if (until - now > 0.002) SDL_Delay(static_cast<Uint32>((until - now) * 1000.0) - 1);
  }
}

bool PlatformLoop::Step() {
  if (!running_) return false;
  const double start = Seconds();
  PumpEvents();
  if (Application::quitRequested()) running_ = false;
  if (!running_) return false;
  ApplySwapInterval();
  const double measured = lastFrameStart_ < 0.0 ? kFirstFrameSeconds : start - lastFrameStart_;
  lastFrameStart_ = start;
  const float dt = fixedFrameTime_ > 0.0f ? fixedFrameTime_ : static_cast<float>(measured);
  Engine::Get().RunFrame(dt);
  const auto hooks = beforePresent_;
  for (const auto& h : hooks) h.fn();
  window_.Present();
  if (syncEachFrame_) window_.Finish();
  lastWorkMs_ = (Seconds() - start) * 1000.0;
  Pace(start);
  return true;
}

void PlatformLoop::Run() {
  while (Step()) {
  }
}

}  // namespace engine
