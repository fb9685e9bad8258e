#pragma once

#include <vector>

namespace engine {

// Frame times of a benchmark run, in milliseconds.
struct FrameStats {
  int frames = 0;
  double median = 0.0;
  double p99 = 0.0;
  double worst = 0.0;
  double mean = 0.0;
};

// Nearest-rank percentiles of the samples; all zero for no samples.
FrameStats SummariseFrameTimes(std::vector<double> milliseconds);

}  // namespace engine
