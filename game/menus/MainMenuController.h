#pragma once

namespace game {

// The menu scene's controller. The race reads the menu's choices from its
// statics, which outlive scene loads; the menu screens themselves come with the
// menu scene.
class MainMenuController {
 public:
  // The level set chosen in the mode selection: 0 career, 1 challenge, 2 the third set.
  static inline int modeType = 0;
  // The menu opens on the level selection of the set when it loads.
  static inline bool LevelSelection = false;
};

}  // namespace game
