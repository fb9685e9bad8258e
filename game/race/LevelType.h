#pragma once

namespace game {

// The kind of race: the career, the timed challenge set, the third set, or a
// bonus course slipped in between levels.
enum class LevelType { Simple = 0, Challange = 1, Multiplayer = 2, BonusLevel = 3 };

}  // namespace game
