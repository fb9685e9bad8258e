#pragma once

#include <algorithm>
#include <iterator>

namespace engine {

// What each quality level costs: the offscreen picture's share of the window, edge
// smoothing (multisampling or the screen-pass filter) and the shading detail.
struct QualityProfile {
  float resolutionScale;
  int samples;
  bool smoothing;
  int detail;  // 0 lights per vertex and leaves the water calm; 2 adds sun glints
};
// The offscreen target can multisample, but no level asks for it: on Mesa's software
// renderer 4x samples doubled the frame time, so High smooths edges in the screen pass
// instead. Medium does without: on two cores that pass cost a third of its frame, and
// a frame of the window's size with no pass goes straight into the window.
inline constexpr QualityProfile kProfiles[] = {
    {0.5f, 1, false, 0},   // Low
    {0.75f, 1, false, 1},  // Medium
    {1.0f, 1, true, 2},    // High
};

inline const QualityProfile& ProfileFor(int level) {
  const int last = static_cast<int>(std::size(kProfiles)) - 1;
  return kProfiles[std::clamp(level, 0, last)];
}

}  // namespace engine
