/*
 * Checks the ranges of the random functions and that a seed fixes their sequence. The generator is
 * shared state, so each test seeds it first.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace {

TEST(RandomTest, FloatRangeIncludesBothEndsIntRangeExcludesTheTop) {
  engine::Random::InitState(1);
  std::set<int> ints;
  // Start the wrong way round, so the first draw replaces both.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    const int n = engine::Random::Range(2, 5);
    ASSERT_GE(n, 2);
    ASSERT_LT(n, 5);
    ints.insert(n);
    const float f = engine::Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    lo = std::min(lo, f);
    hi = std::max(hi, f);
  }
  EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
  // Over 20000 even draws, about 100 should fall within 0.01 of each end; the fixed seed keeps the
  // outcome the same on each run.
  EXPECT_LT(lo, -0.99f);
  EXPECT_GT(hi, 0.99f);
  // An empty int range gives its lower bound.
  EXPECT_EQ(engine::Random::Range(3, 3), 3);
  EXPECT_EQ(engine::Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, SameSeedSameSequence) {
  engine::Random::InitState(99);
  std::vector<float> a;
  for (int i = 0; i < 10; ++i) a.push_back(engine::Random::value());
  engine::Random::InitState(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(engine::Random::value(), a[static_cast<size_t>(i)]);
  const std::vector<int> list = {7, 8, 9};
  engine::Random::InitState(5);
  const int first = engine::Random::Entry(list);
  // Entry draws from the same generator, so seeding again repeats its pick.
  engine::Random::InitState(5);
  EXPECT_EQ(engine::Random::Entry(list), first);
}

}  // namespace
