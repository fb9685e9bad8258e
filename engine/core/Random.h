#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The game's random numbers, seedable so tests and headless runs repeat.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // Uniform in [min, max], both ends included.
  static float Range(float min, float max);
  // Uniform in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Uniform in [0, 1].
  static float value();
  template <class T>
  static const T& Entry(const std::vector<T>& list) {
    return list[static_cast<std::size_t>(Range(0, static_cast<int>(list.size())))];
  }

 private:
  static std::uint32_t NextBits();
};

}  // namespace engine
