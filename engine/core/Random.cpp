/*
 * All draws share one generator with a fixed starting seed, so the same calls in the same order
 * repeat their results.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(0x5eed);
  return gen;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

std::uint32_t Random::NextBits() { return static_cast<std::uint32_t>(Generator()()); }

float Random::value() { return static_cast<float>(static_cast<double>(NextBits()) / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first because max - min can overflow an int. For Range(0, 6), bits of 2147483648 times
  // 6, shifted by 32, pick 3.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Multiply-shift keeps every value equally likely for small spans.
  const std::uint64_t pick = (static_cast<std::uint64_t>(NextBits()) * span) >> 32;
  return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

}  // namespace engine
