/*
 * Checks the pure arithmetic that ends a race: revivals become stars, and the stored record plus
 * the race outcome become coins and a set of record updates. The settlement only says what to
 * change, through flags paired with values, so a value is compared only when its flag is expected.
 */
#include <gtest/gtest.h>

#include "game/race/CompletionRewards.h"

namespace {

using game::LevelType;

TEST(CompletionRewardsTest, StarsFromReviveOffers) {
  const std::pair<int, int> cases[] = {{0, 3}, {1, 3}, {2, 2}, {3, 1}, {5, 1}};
  for (auto [revivals, stars] : cases)
    EXPECT_EQ(game::StarsForRevivals(revivals), stars) << revivals;
}

TEST(CompletionRewardsTest, SettlementTable) {
  struct Case {
    const char* name;
    game::LevelRecordState record;
    game::RaceOutcome race;
    int timeCompleteCoins, rewardedCoins;
    bool newRecord;
    bool setsStars;
    int mostStars;
  };
  // Stars scale the base reward in thirds, and a replay is paid only for stars gained. Going from
  // 2 to 3 on a base of 150 gives 150 - 100 = 50, and with 200 and 12 added that makes 262. In the
  // third set the 200 shrinks to 20, hence 32. A challenge ignores the stored 40 and pays 1000 * 2
  // / 3, cut to 666.
  const Case cases[] = {
      {"first completion, career",
       {false, 0, 0, 150},
       {LevelType::Simple, 3, 12, 200, 80},
       150,
       362,
       true,
       true,
       3},
      {"slower replay with fewer stars",
       {true, 70, 3, 150},
       {LevelType::Simple, 2, 12, 200, 90},
       0,
       212,
       false,
       false,
       3},
      {"same replay in the third set pays a tenth of the flips",
       {true, 70, 3, 150},
       {LevelType::Multiplayer, 2, 12, 200, 90},
       0,
       32,
       false,
       false,
       3},
      {"replay with more stars pays the difference",
       {true, 70, 2, 150},
       {LevelType::Simple, 3, 12, 200, 65},
       150,
       262,
       true,
       true,
       3},
      {"challenge pays on 1000",
       {false, 0, 0, 40},
       {LevelType::Challange, 2, 0, 0, 50},
       666,
       666,
       true,
       true,
       2},
      {"a stored best of 0 ran no clock: any timed replay sets the record",
       {true, 0, 3, 150},
       {LevelType::Multiplayer, 3, 0, 0, 90},
       0,
       0,
       true,
       false,
       3},
      {"equal time is no new record",
       {true, 50, 3, 150},
       {LevelType::Simple, 3, 0, 0, 50},
       0,
       0,
       false,
       false,
       3},
  };
  for (const Case& c : cases) {
    const auto s = game::SettleCompletion(c.record, c.race);
    EXPECT_EQ(s.timeCompleteCoins, c.timeCompleteCoins) << c.name;
    EXPECT_EQ(s.rewardedCoins, c.rewardedCoins) << c.name;
    EXPECT_EQ(s.showBestTimeNewRecord, c.newRecord) << c.name;
    EXPECT_EQ(s.setBestTime, c.newRecord) << c.name;
    if (c.newRecord) {
      EXPECT_FLOAT_EQ(s.bestTime, c.race.raceTime) << c.name;
    }
    EXPECT_EQ(s.setMostStars, c.setsStars) << c.name;
    if (c.setsStars) {
      EXPECT_EQ(s.mostStars, c.mostStars) << c.name;
    }
    // Only a first completion asks for the completed mark.
    EXPECT_EQ(s.setCompleted, !c.record.completed) << c.name;
  }
}

}  // namespace
