#pragma once

namespace game {

// The height the 3D frame is drawn at for each graphics quality level (the settings'
// SAVE and every start use the same); 0 for a level that sets none.
inline int FrameHeightFor(int level) {
  switch (level) {
    case 2:
      return 900;
    case 1:
      return 720;
    case 0:
      return 576;
    default:
      return 0;
  }
}

// The settings' AUTO choice: not a level of its own, it asks for a new measurement.
inline constexpr int kAutoQuality = 3;

// Set when SETTINGS saves AUTO; the window's frame loop takes it and measures which
// quality the machine holds 60 fps at (a run without a window never does).
inline bool& QualityMeasureRequested() {
  static bool requested = false;
  return requested;
}

}  // namespace game
