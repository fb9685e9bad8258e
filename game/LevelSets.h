#pragma once

#include <cstddef>
#include <string_view>

namespace game {

class GameEconomy;

// The kind of race: the career, the timed challenge set, the third set, or a
// bonus course slipped in between levels.
enum class LevelType { Simple = 0, Challange = 1, Multiplayer = 2, BonusLevel = 3 };

// Build indices of the game's scenes.
enum SceneIndex {
  kMenuScene = 0,
  kCareerRaceScene = 1,
  kChallengeRaceScene = 2,
  kBonusRaceScene = 3,
  kStuntParkScene = 4
};

// Levels in each set: the menu's row, the track orders and the unlock counters.
inline constexpr int kLevelsPerSet = 30;
// Bonus layouts the track orders hold at least.
inline constexpr int kBonusLayouts = 5;

// What one race set is called and where it lives. The menu's mode index
// (`MainMenuController::modeType`) numbers the three sets; the bonus race is
// reached from any of them and keeps the career's index.
struct LevelSet {
  std::string_view mode;  // the command line's and the report's name
  int modeType;
  LevelType type;
  int scene;              // the race scene it is raced on
  const char* unlockKey;  // the store's count of levels unlocked; null for the bonus race
  // The set opens once the previous set's unlock counter reaches this (0: always open).
  int opensAt;
};

// Career, challenge, third, bonus.
const LevelSet& CareerSet();
const LevelSet& BonusSet();
// The set of a menu mode index; career for an index that names none.
const LevelSet& LevelSetOf(int modeType);
// The set of a race's level type.
const LevelSet& LevelSetOf(LevelType type);
// The set a command-line name names ("career", "challenge", "third", "bonus"), or null.
const LevelSet* LevelSetNamed(std::string_view mode);

// The number of level records a set has in the economy (0 for the bonus race).
std::size_t LevelsInSet(const GameEconomy& economy, LevelType type);

}  // namespace game
