#pragma once

#include <vector>

namespace content {

// The stunt park's course along +X, so tools and tests read the same numbers
// the scene is built from. Heights are the riding surface.
struct ParkPiece {
  enum Kind { Road, Ramp } kind;
  float x0, y0, x1, y1;
};

struct StuntParkLayout {
  std::vector<ParkPiece> pieces;
  float spawnX = 0.0f;
  float startLineX = 4.0f;
  float checkpointX = 88.0f;
  float finishX = 232.0f;
  float deathZoneY = -5.0f;
};

const StuntParkLayout& ParkLayout();

}  // namespace content
