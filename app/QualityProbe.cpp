#include "app/QualityProbe.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/window/FrameStats.h"
#include "engine/window/PlatformLoop.h"
#include "game/menus/FrameHeights.h"
#include "game/menus/MainMenuController.h"
#include "game/progress/PrefKeys.h"

namespace app {

namespace {

// Frames at a new level before counting: its shaders are built on the first one.
constexpr int kWarmUpFrames = 3;
constexpr int kCountedFrames = 9;

void UseQuality(int level) {
  engine::QualitySettings::SetQualityLevel(level);
  engine::Screen::SetRenderHeight(game::FrameHeightFor(level));
}

// The median work time of a few frames at `level`; none when the window closed.
std::optional<double> MeasureLevel(engine::PlatformLoop& loop, int level) {
  UseQuality(level);
  for (int i = 0; i < kWarmUpFrames; ++i)
    if (!loop.Step()) return std::nullopt;
  std::vector<double> times;
  for (int i = 0; i < kCountedFrames; ++i) {
    if (!loop.Step()) return std::nullopt;
    times.push_back(loop.lastWorkMilliseconds());
  }
  return engine::SummariseFrameTimes(times).median;
}

std::string Ms(const std::optional<double>& v) {
  if (!v) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", *v);
  return text;
}

}  // namespace

int PickQuality(const std::array<std::optional<double>, 3>& medianMs, double budgetMs) {
  for (int level = 2; level >= 0; --level) {
    const auto& m = medianMs[static_cast<std::size_t>(level)];
    if (m && *m <= budgetMs) return level;
  }
  if (!std::all_of(medianMs.begin(), medianMs.end(), [](const auto& m) { return m.has_value(); }))
    return 0;
  // The cheapest, unless a higher level reads within the measurement's noise of it.
  const double cheapest = **std::min_element(medianMs.begin(), medianMs.end());
  for (int level = 2; level > 0; --level)
    if (*medianMs[static_cast<std::size_t>(level)] <= cheapest * kQualityNoise) return level;
  return 0;
}

int MeasureQualityBehindSplash(engine::PlatformLoop& loop) {
  std::array<std::optional<double>, 3> medians;
  loop.SetSyncEachFrame(true);  // the GPU's part of the frame counts too
  // The splash hides the 3D frame, which the player will see once it lifts: draw it.
  auto* renderer = engine::Engine::Get().FindSystem<engine::Renderer>();
  if (renderer) renderer->SetDrawWhenCovered(true);
  for (int level = 2; level >= 0; --level) {
    const std::optional<double> ms = MeasureLevel(loop, level);
    medians[static_cast<std::size_t>(level)] = ms;
    if (!ms || *ms <= kQualityBudgetMs) break;  // the window closed, or this level holds
  }
  const int picked = PickQuality(medians);
  loop.SetSyncEachFrame(false);
  if (renderer) renderer->SetDrawWhenCovered(false);
  UseQuality(picked);
  engine::Prefs::SetInt(game::PrefKeys::Graphics, picked);
  // The settings screen shows what was picked.
  if (game::MainMenuController::instance)
    game::MainMenuController::instance->graphicsQuality = picked;
  engine::LogInfo("Graphics: quality " + std::to_string(picked) +
                  " picked by measurement (median " + Ms(medians[2]) + " / " + Ms(medians[1]) +
                  " / " + Ms(medians[0]) + " ms at High / Medium / Low)");
  return picked;
}

}  // namespace app
