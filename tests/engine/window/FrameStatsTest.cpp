/*
 * Checks SummariseFrameTimes on lists worked out by hand, from no frames at all to a hundred in
 * falling order.
 */
#include "engine/window/FrameStats.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameStatsTest, NearestRankPercentiles) {
  struct Case {
    std::vector<double> samples;
    double median, p99, worst, mean;
  };
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // unsorted on purpose
  // Percentiles are real samples, not averages: of four, the median is rank 2, so 2 and not 2.5,
  // and p99 is rank 4.
  const Case cases[] = {
      {{}, 0, 0, 0, 0},
      {{4.0}, 4, 4, 4, 4},
      {{3.0, 1.0, 2.0}, 2, 3, 3, 2},
      {{1.0, 2.0, 3.0, 10.0}, 2, 10, 10, 4},
      {hundred, 50, 99, 100, 50.5},
  };
  for (const Case& c : cases) {
    const engine::FrameStats s = engine::SummariseFrameTimes(c.samples);
    EXPECT_EQ(s.frames, static_cast<int>(c.samples.size()));
    EXPECT_DOUBLE_EQ(s.median, c.median);
    EXPECT_DOUBLE_EQ(s.p99, c.p99);
    EXPECT_DOUBLE_EQ(s.worst, c.worst);
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
  }
}

}  // namespace
