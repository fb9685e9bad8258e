/*
 * Keeps one constant table of race sets and answers lookups by menu index, level type or name with
 * references or pointers into it, so results stay valid and are never copies. Unknown indexes and
 * types fall back to career, while an unknown name gives null.
 */
#include "game/LevelSets.h"

#include "game/progress/GameEconomy.h"
#include "game/progress/PrefKeys.h"

namespace game {

namespace {

// The pro league opens once this many challenge levels are unlocked.
constexpr int kThirdOpensAt = 15;

// Order matters: the first three rows sit at their own modeType, and the bonus row must follow at
// kMenuSets.
constexpr LevelSet kSets[] = {
    {"career", 0, LevelType::Simple, kCareerRaceScene, PrefKeys::LevelsUnlocked, 0},
    {"challenge", 1, LevelType::Challange, kChallengeRaceScene, PrefKeys::ChallangeUnlocked,
     kLevelsPerSet},
    {"third", 2, LevelType::Multiplayer, kChallengeRaceScene, PrefKeys::MultiplayerUnlocked,
     kThirdOpensAt},
    {"bonus", 0, LevelType::BonusLevel, kBonusRaceScene, nullptr, 0},
};
constexpr int kMenuSets = 3;

}  // namespace

const LevelSet& CareerSet() { return kSets[0]; }
const LevelSet& BonusSet() { return kSets[kMenuSets]; }

const LevelSet& LevelSetOf(int modeType) {
  // Index 3 yields career, not bonus, which only its type or name finds.
  return modeType >= 0 && modeType < kMenuSets ? kSets[modeType] : kSets[0];
}

const LevelSet& LevelSetOf(LevelType type) {
  for (const LevelSet& s : kSets)
    if (s.type == type) return s;
  return kSets[0];
}

const LevelSet* LevelSetNamed(std::string_view mode) {
  for (const LevelSet& s : kSets)
    if (s.mode == mode) return &s;
  return nullptr;
}

std::size_t LevelsInSet(const GameEconomy& economy, LevelType type) {
  switch (type) {
    case LevelType::Simple:
      return economy.level_details.size();
    case LevelType::Challange:
      return economy.level_detailsChallange.size();
    case LevelType::Multiplayer:
      return economy.level_detailsMultiplayer.size();
    case LevelType::BonusLevel:
      break;
  }
  return 0;
}

}  // namespace game
