/*
 * Works out what a finished race pays and which record fields change. SettleCompletion only reads
 * its inputs and returns the changes, leaving the caller to apply them; a first completion sets
 * everything, a later one only what it improves.
 */
#include "game/race/CompletionRewards.h"

namespace game {

namespace {
// trunc(x) of a single-precision value, toward zero.
int Trunc(float x) { return static_cast<int>(x); }
// Dividing as float keeps the fraction: 2 stars of 100 coins give about 66.67, where integer
// division would give 0.
float Share(int stars, int reward) {
  return static_cast<float>(stars) / 3.0f * static_cast<float>(reward);
}
}  // namespace

int StarsForRevivals(int numberOfRevivals) {
  if (numberOfRevivals <= 1) return 3;
  if (numberOfRevivals == 2) return 2;
  return 1;
}

CompletionSettlement SettleCompletion(const LevelRecordState& record, const RaceOutcome& race) {
  CompletionSettlement out;
  const int R = race.type == LevelType::Challange ? kChallengeRewardCoins : record.rewardCoins;
  const int S = race.stars;
  const int M = record.mostStars;
  const int C = race.coinsCollected;
  const int P = race.score;
  if (!record.completed) {
    out.setCompleted = true;
    out.setBestTime = true;
    out.bestTime = race.raceTime;
    out.showBestTimeNewRecord = true;
    out.setMostStars = true;
    out.mostStars = S;
    out.timeCompleteCoins = Trunc(Share(S, R));
    out.rewardedCoins = C + Trunc(Share(S, R)) + P;
    return out;
  }
  // A stored best of 0 is no time at all (a race that ran no clock): any timed race beats it.
  const bool noBest = !(record.bestTime > 0.0f) && race.raceTime > 0.0f;
  if (race.raceTime < record.bestTime || noBest) {
    out.showBestTimeNewRecord = true;
    out.setBestTime = true;
    out.bestTime = race.raceTime;
  }
  if (M < S) {
    out.timeCompleteCoins = Trunc(Share(S, R));
    // Only the stars gained are paid: going from 1 to 3 with a reward of 1000 adds 666, while
    // timeCompleteCoins still holds the full 1000.
    out.rewardedCoins = C + Trunc(Share(S, R) - Share(M, R)) + P;
    out.setMostStars = true;
    out.mostStars = S;
  } else {
    out.rewardedCoins = race.type == LevelType::Multiplayer ? C + P / 10 : C + P;
  }
  return out;
}

}  // namespace game
