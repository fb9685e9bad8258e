#pragma once

namespace game {

// What the menu chose for the next race and where it opens when the player comes back,
// kept across scene loads. The menu controller names these as its own statics
// (`MainMenuController::modeType` and the rest); they live down here so that the race,
// its HUD and the menu's animation events read and set them without the menu.
struct MenuChoice {
  // The level set chosen in the mode selection: 0 career, 1 challenge, 2 the third set.
  static inline int modeType = 0;
  // The menu opens on the level selection of the set when it loads.
  static inline bool levelSelection = false;
  // Set by a menu animation event when the rider's jump has played.
  static inline bool playAnim = false;
};

}  // namespace game
