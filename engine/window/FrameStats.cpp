/*
 * Sorts its own copy of the samples once, then reads the median, the 99th percentile and the
 * maximum from that order.
 */
#include "engine/window/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {
double NearestRank(const std::vector<double>& sorted, double percentile) {
  const auto n = static_cast<double>(sorted.size());
  // Of 10 samples, 50 gives rank 5 (index 4) and 99 gives rank 10, the largest.
  const auto rank = static_cast<std::size_t>(std::ceil(percentile / 100.0 * n));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

FrameStats SummariseFrameTimes(std::vector<double> ms) {
  FrameStats s;
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  s.frames = static_cast<int>(ms.size());
  s.median = NearestRank(ms, 50.0);
  s.p99 = NearestRank(ms, 99.0);
  s.worst = ms.back();
  s.mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  return s;
}

}  // namespace engine
