#pragma once

#include "game/LevelSets.h"

namespace game {

// What a level record holds before a completion is settled.
struct LevelRecordState {
  bool completed = false;
  float bestTime = 0.0f;
  int mostStars = 0;
  int rewardCoins = 0;  // R; challenge levels pay on 1000 whatever the record says
};

// What the race brought in.
struct RaceOutcome {
  LevelType type = LevelType::Simple;
  int stars = 3;           // S
  int coinsCollected = 0;  // C
  int score = 0;           // P, the flip points
  float raceTime = 0.0f;
};

// How the completion changes the record and what it pays.
struct CompletionSettlement {
  bool setCompleted = false;
  bool setBestTime = false;
  float bestTime = 0.0f;
  bool setMostStars = false;
  int mostStars = 0;
  bool showBestTimeNewRecord = false;
  int timeCompleteCoins = 0;
  int rewardedCoins = 0;
};

// Stars from the revive offers of the level: 0 or 1 give 3, exactly 2 give 2, more give 1.
int StarsForRevivals(int numberOfRevivals);

// The reward coins a challenge level pays on, whatever its record says.
inline constexpr int kChallengeRewardCoins = 1000;

// Settles a completion of a career, challenge or third-set level (not a bonus level).
CompletionSettlement SettleCompletion(const LevelRecordState& record, const RaceOutcome& race);

}  // namespace game
