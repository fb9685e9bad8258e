#include <gtest/gtest.h>

#include "engine/render/QualityProfile.h"

namespace {

// Each step up the quality ladder must show: a sharper picture, smoother edges or
// more shading detail (calm water at LOW, ripples from MEDIUM, sun glints at HIGH).
TEST(QualityProfileTest, EachLevelDrawsDifferentlyFromTheOneBelow) {
  for (int level = 1; level <= 2; ++level) {
    const engine::QualityProfile& below = engine::ProfileFor(level - 1);
    const engine::QualityProfile& here = engine::ProfileFor(level);
    EXPECT_GT(here.detail, below.detail) << "level " << level;
    EXPECT_GT(here.resolutionScale, below.resolutionScale) << "level " << level;
    EXPECT_GE(here.smoothing, below.smoothing) << "level " << level;
  }
  EXPECT_FALSE(engine::ProfileFor(0).smoothing);
  EXPECT_TRUE(engine::ProfileFor(2).smoothing);
}

TEST(QualityProfileTest, LevelsOutsideTheLadderUseItsEnds) {
  EXPECT_EQ(engine::ProfileFor(-3).detail, engine::ProfileFor(0).detail);
  EXPECT_EQ(engine::ProfileFor(9).detail, engine::ProfileFor(2).detail);
}

}  // namespace
