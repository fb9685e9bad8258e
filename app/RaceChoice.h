#pragma once

#include "app/Options.h"

namespace app {

// What opening a race from the command line stores, as the level selection would:
// the level number, the menu's mode and, for a bonus race, enough races played.
// Returns the scene to open: --scene when given, else the mode's race scene, else
// the career race for a bare --level, else the menu.
int ApplyRaceChoice(const Options& options);

// --level must name a level of its set (a bonus race counts in the career's levels,
// among which it is slipped in); false with a message when it does not.
bool CheckLevel(const Options& options, std::string& error);

// The race scene a mode races on (career 1, challenge and third 2, bonus 3).
int SceneForMode(const std::string& mode);
// The menu's mode index (0 career, 1 challenge, 2 third; bonus keeps career's sets).
int ModeTypeFor(const std::string& mode);

// Applies --quality, else the quality level the settings hold (or the device default).
void ApplyQuality(const Options& options);

}  // namespace app
