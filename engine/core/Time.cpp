/*
 * Serves the game's time queries and settings from the one Clock that the Engine holds; no time is
 * stored here. While inFixedStep is set, deltaTime() and time() both switch to the fixed-step
 * values, so code shared by Update and FixedUpdate can call the same methods.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
Engine::Clock& C() { return Engine::Get().clock(); }
}  // namespace

float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float s) {
  // A step of zero or less is refused and the old one stays in force.
  if (s <= 0.0f) {
    LogError("Time.fixedDeltaTime must be positive");
    return;
  }
  C().fixedDeltaTime = s;
}
float Time::timeScale() { return C().timeScale; }
// Negative scales become 0 without an error: -0.5 stops game time, it does not run it backwards.
void Time::SetTimeScale(float s) { C().timeScale = s < 0.0f ? 0.0f : s; }
double Time::time() { return C().inFixedStep ? C().fixedTime : C().time; }
double Time::unscaledTime() { return C().unscaledTime; }
std::uint64_t Time::frameCount() { return C().frameCount; }
int Time::targetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }

}  // namespace engine
