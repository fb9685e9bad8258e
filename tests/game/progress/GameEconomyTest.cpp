/*
 * Checks that player progress reaches the save document as soon as a property is set. The save
 * tests start a manager on the fixture's catalogue, call one setter and read the document back,
 * comparing it with what it held before or looking up single attributes. Other tests need no
 * manager: they cover the capped balance arithmetic, an economy that lives in memory alone, and
 * the values a fresh level record starts with.
 */
#include "game/progress/GameEconomy.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/progress/ProgressFixture.h"

namespace {

using game::GameEconomy;
using progresstest::MakeCatalogue;

class GameEconomyTest : public progresstest::ProgressTest {};

// Every attribute of the file, keyed by section, element, id and attribute.
std::map<std::string, std::string> Flatten(const pugi::xml_document& doc) {
  std::map<std::string, std::string> out;
  // A document without a root yields an empty map, since pugixml hands back a null node whose
  // children are an empty range.
  for (pugi::xml_node section : doc.child("root").children())
    for (pugi::xml_node e : section.children()) {
      // A vehicle with id 2 gives keys such as "Vehicles/Vehicle#2@unlocked". An element without
      // an id leaves that part empty, as in "UserStats/Coins#@value". Two elements sharing
      // section, name and id would share keys, and the later one would win.
      const std::string key =
          std::string(section.name()) + "/" + e.name() + "#" + e.attribute("id").value() + "@";
      for (pugi::xml_attribute a : e.attributes()) out[key + a.name()] = a.value();
    }
  return out;
}

// The whole flattened document is compared, not just the changed attribute, so a setter that also
// touches a neighbouring record or section fails here.
TEST_F(GameEconomyTest, EachSavingPropertyWritesExactlyItsOwnAttribute) {
  struct Case {
    const char* what;
    std::function<void(GameEconomy&)> set;
    // Reads the value back from memory, apart from the check on the saved text.
    std::function<bool(const GameEconomy&)> stored;
    std::string key;  // section/element#id@attribute
    std::string text;
  };
  // List indexes start at 0 and saved ids at 1, so vehicles[1] is expected at Vehicle#2 and
  // level_detailsChallange[29] at Level#30. Booleans are saved as "True" or "False", and 0.1f as
  // "0.1" without the extra digits of its binary value. A new case needs a value that differs from
  // the one already saved, because an equal one would match even if nothing was written.
  const std::vector<Case> cases = {
      {"coins", [](GameEconomy& e) { e.userstats.User_Coins(150); },
       [](const GameEconomy& e) { return e.userstats.User_Coins() == 150; },
       "UserStats/Coins#@value", "150"},
      {"gems", [](GameEconomy& e) { e.userstats.User_Gems(-2); },
       [](const GameEconomy& e) { return e.userstats.user_Gems == -2; }, "UserStats/Gems#@value",
       "-2"},
      {"experience", [](GameEconomy& e) { e.userstats.User_Expericence(12); },
       [](const GameEconomy& e) { return e.userstats.user_Expericence == 12; },
       "UserStats/Exp#@value", "12"},
      {"stars", [](GameEconomy& e) { e.userstats.User_Stars(4); },
       [](const GameEconomy& e) { return e.userstats.user_Stars == 4; }, "UserStats/Stars#@value",
       "4"},
      {"player level", [](GameEconomy& e) { e.userstats.User_Level(2); },
       [](const GameEconomy& e) { return e.userstats.user_Level == 2; }, "UserStats/Level#@value",
       "2"},
      {"current vehicle", [](GameEconomy& e) { e.userstats.User_Current_Vehicle(3); },
       [](const GameEconomy& e) { return e.userstats.user_Current_Vehicle == 3; },
       "UserStats/CurrentVehicle#@value", "3"},
      {"current character", [](GameEconomy& e) { e.userstats.User_Current_Character(2); },
       [](const GameEconomy& e) { return e.userstats.user_Current_Character == 2; },
       "UserStats/CurrentCharacter#@value", "2"},
      {"vehicle unlocked", [](GameEconomy& e) { e.vehicles[1].Unlocked(true); },
       [](const GameEconomy& e) { return e.vehicles[1].unlocked; }, "Vehicles/Vehicle#2@unlocked",
       "True"},
      {"vehicle unequipped", [](GameEconomy& e) { e.vehicles[0].Equipped(false); },
       [](const GameEconomy& e) { return !e.vehicles[0].equipped; }, "Vehicles/Vehicle#1@equipped",
       "False"},
      {"character unlocked", [](GameEconomy& e) { e.characters[2].Unlocked(true); },
       [](const GameEconomy& e) { return e.characters[2].unlocked; },
       "Characters/Character#3@unlocked", "True"},
      {"character equipped", [](GameEconomy& e) { e.characters[1].Equipped(true); },
       [](const GameEconomy& e) { return e.characters[1].equipped; },
       "Characters/Character#2@equipped", "True"},
      {"career completed", [](GameEconomy& e) { e.level_details[4].Completed(true); },
       [](const GameEconomy& e) { return e.level_details[4].completed; },
       "Levels/Level#5@completed", "True"},
      {"career best time", [](GameEconomy& e) { e.level_details[1].Best_time(12.5f); },
       [](const GameEconomy& e) { return e.level_details[1].best_time == 12.5f; },
       "Levels/Level#2@bestTime", "12.5"},
      {"career high score", [](GameEconomy& e) { e.level_details[0].Highscore(-3); },
       [](const GameEconomy& e) { return e.level_details[0].highscore == -3; },
       "Levels/Level#1@highScore", "-3"},
      {"challenge stars", [](GameEconomy& e) { e.level_detailsChallange[0].Most_Stars(3); },
       [](const GameEconomy& e) { return e.level_detailsChallange[0].most_Stars == 3; },
       "LevelsChallange/Level#1@mostStars", "3"},
      {"challenge bail-out",
       [](GameEconomy& e) { e.level_detailsChallange[29].BailoutDistance(0.1f); },
       [](const GameEconomy& e) { return e.level_detailsChallange[29].bailoutDistance == 0.1f; },
       "LevelsChallange/Level#30@bailOutDistance", "0.1"},
      {"third set best time",
       [](GameEconomy& e) { e.level_detailsMultiplayer[1].Best_time(37.25f); },
       [](const GameEconomy& e) { return e.level_detailsMultiplayer[1].best_time == 37.25f; },
       "LevelsMultiplayer/Level#2@bestTime", "37.25"},
  };
  game::EconomyManager* m = Start(MakeCatalogue());
  for (const Case& c : cases) {
    // Taken afresh on each pass, because all cases share one economy and the changes of earlier
    // cases stay in the document.
    auto expected = Flatten(SaveDocument());
    // The key must exist before the next line assigns to it. Otherwise the map would gain a new
    // entry, and a mistyped key would show up only as a confusing mismatch.
    ASSERT_TRUE(expected.count(c.key)) << c.key;
    expected[c.key] = c.text;
    c.set(*m->Game_Eco);
    EXPECT_TRUE(c.stored(*m->Game_Eco)) << c.what;
    // No save call stands between the setter and this read, so the setter itself has to bring the
    // document up to date.
    EXPECT_EQ(Flatten(SaveDocument()), expected) << c.what;
  }
}

// Every catalogue entry is written, under its place in the list: a record whose id
// field says otherwise still has its progress saved.
TEST_F(GameEconomyTest, AnEntryIsWrittenUnderItsPlaceWhateverItsIdField) {
  game::EconomyManager* m = Start(MakeCatalogue());
  // A reference, so the changes below land in the economy's own entry and not in a copy. Index 2
  // is place 3.
  GameEconomy::Vehicles& v = m->Game_Eco->vehicles[2];
  v.id = 40;
  v.Equipped(true);
  EXPECT_TRUE(v.equipped);
  EXPECT_EQ(Attr(SaveDocument(), "Vehicles", 3, "equipped"), "True");
  EXPECT_EQ(Attr(SaveDocument(), "Vehicles", 40, "equipped"), "<none>");
}

TEST(BalanceAfterTest, ABalanceStaysBetweenNoneAndTheLargestInt) {
  struct Case {
    int balance;
    // Wider than the balance on purpose: 4294967294 cut down to 32 bits would be -2, and the full
    // balance would drop instead of staying at the cap.
    long long change;
    int expected;
  };
  constexpr int kMax = 2147483647;
  // Both ends are covered: kMax - 5 plus 2000 stops at kMax, and 10 minus 30 stops at 0 instead of
  // -20. The last case lands on 0 exactly, with no capping needed.
  const Case cases[] = {
      {150, 50, 200}, {kMax, 1, kMax}, {kMax - 5, 2000, kMax}, {kMax, 4294967294LL, kMax},
      {10, -30, 0},   {0, 0, 0},       {kMax, -kMax, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(game::BalanceAfter(c.balance, c.change), c.expected) << c.balance << " " << c.change;
}

TEST_F(GameEconomyTest, WithoutASaveFileManagerValuesLiveInMemoryOnly) {
  // Start is not called here, so the setters must cope with having no manager to write through.
  auto eco = MakeCatalogue();
  eco->userstats.User_Coins(150);
  eco->level_detailsMultiplayer[0].Completed(true);
  EXPECT_EQ(eco->userstats.User_Coins(), 150);
  EXPECT_TRUE(eco->level_detailsMultiplayer[0].Completed());
  EXPECT_FALSE(engine::FileExists(SavePath()));
}

TEST_F(GameEconomyTest, NewRecordsCarryTheirDesignDefaults) {
  const GameEconomy::LevelDetailsChallange challenge;
  EXPECT_EQ(challenge.Reward_coins, 200);
  EXPECT_FLOAT_EQ(challenge.Clear_time_mps, 5.0f);
  EXPECT_EQ(challenge.TimeOffsetMultiplier, 15);
  // The spelling is part of the save format: it is the section name used in the saved keys above,
  // so changing it here alone would not match them.
  EXPECT_EQ(challenge.SaveSection(), "LevelsChallange");
  EXPECT_EQ(GameEconomy::LevelDetailsMultiplayer().SaveSection(), "LevelsMultiplayer");
  EXPECT_EQ(GameEconomy::LevelDetails().SaveSection(), "Levels");
}

}  // namespace
