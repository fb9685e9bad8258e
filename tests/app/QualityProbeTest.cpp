#include "app/QualityProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

namespace {

using Medians = std::array<std::optional<double>, 3>;  // Low, Medium, High

TEST(QualityProbeTest, PicksTheHighestLevelWhoseFrameFitsTheBudgetElseTheCheapest) {
  struct Case {
    Medians ms;
    int want;
  };
  const std::vector<Case> cases = {
      {{5.0, 8.0, 12.0}, 2},
      {{5.0, 8.0, 20.0}, 1},
      {{9.0, 16.0, 30.0}, 0},
      {{std::nullopt, std::nullopt, 10.0}, 2},  // measured from the top down: High held
      {{std::nullopt, 13.0, 25.0}, 1},
      {{5.0, app::kQualityBudgetMs, 20.0}, 1},  // the budget itself holds
      {{std::nullopt, std::nullopt, std::nullopt}, 0},
      {{40.0, 60.0, 90.0}, 0},          // nothing holds: the cheapest
      {{23.3, 21.2, 54.3}, 1},          // LOW's scaling copy costs more than MEDIUM's extra pixels
      {{20.5, 21.2, 54.3}, 1},          // LOW cheaper only by noise: MEDIUM's picture is kept
      {{18.0, 21.2, 54.3}, 0},          // LOW clearly cheaper
      {{30.0, 40.0, 32.0}, 2},          // HIGH within the noise of the cheapest
      {{std::nullopt, 21.2, 54.3}, 0},  // not all measured (the window closed): the lowest
  };
  for (const Case& c : cases) EXPECT_EQ(app::PickQuality(c.ms), c.want);
}

}  // namespace
