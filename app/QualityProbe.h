#pragma once

#include <array>
#include <optional>

namespace engine {
class PlatformLoop;
}

namespace app {

// The work time a frame may take for the game to hold 60 frames a second, with room
// for the race being busier than the splash it is measured behind.
constexpr double kQualityBudgetMs = 14.0;

// How much dearer than the cheapest level a higher one may read and still be kept when
// no level fits: a few frames' medians differ by that much from one start to the next.
constexpr double kQualityNoise = 1.1;

// The highest quality level whose measured median frame fits the budget. When none
// does: the cheapest of the three if all were measured (on the software renderer a
// lower level can cost more, its smaller frame scaled up by a full-screen copy), or a
// higher one that reads within the noise of it; else the lowest. A level without a
// measurement does not count.
int PickQuality(const std::array<std::optional<double>, 3>& medianMs,
                double budgetMs = kQualityBudgetMs);

// At the first start, behind the splash: draws a few frames at each quality level from
// the highest down, keeps the first that holds 60 fps, applies it (with its frame
// height) and stores it as the settings' choice. Returns the level picked.
int MeasureQualityBehindSplash(engine::PlatformLoop& loop);

}  // namespace app
