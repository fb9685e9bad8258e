/*
 * Checks the loader of the economy file, first on small files made here and then on the shipped
 * catalogue. Minimal builds the smallest valid document; the fault cases damage one copy each and
 * expect an error that names the file and the entry. The catalogue test adds rules of balance that
 * the loader does not have to know, such as prices, speeds and the challenge curve. The last test
 * starts the real executable on broken data and expects it to stop before it writes a save.
 */
#include "content/EconomyData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Files.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class EconomyDataTest : public testsupport::EngineTest {
 protected:
  std::string WriteData(const std::string& name, const json& doc) {
    const std::string path = UserFile(name);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a loader opens the path.
    std::ofstream(path) << doc.dump(2);
    return path;
  }

  // The smallest file the loader accepts: one vehicle, one character, one
  // level in each set.
  static json Minimal() {
    const json level = {{"Reward_coins", 200},
                        {"Total_required_stars", 0},
                        {"Clear_time_mps", 5},
                        {"requiredStunts", 0}};
    // A challenge entry is a level entry with three more fields. The missing field case below
    // removes one of them and expects a refusal.
    json challenge = level;
    challenge["requiredStuntsFront"] = 1;
    challenge["requiredStuntsBack"] = 2;
    challenge["TimeOffsetMultiplier"] = 4;
    // The JSON library reads a braced list as an object when each element is a pair that starts
    // with a string, and as an array otherwise. That is why the single vehicle has an extra pair
    // of braces around it.
    return {{"gameTitle", "fixture"},
            {"vehicles",
             {{{"attributes", {{{"name", "Speed"}, {"value", 0.5}}}},
               {"Coins_To_Buy", 0},
               {"Gems_To_Buy", 0},
               {"Speed", 30},
               {"fuelTime", 60},
               {"levelNumberLimit", 0},
               {"unlocked", true}}}},
            {"characters",
             {{{"Character_Name", "Max"},
               {"Characterimage", "character_max"},
               {"riderType", "male"},
               {"Coins_To_Buy", 0},
               {"Gems_To_Buy", 0}}}},
            {"daily_Rewards",
             {{{"rewardTilte", "Day 1"}, {"rewardImage", "coins"}, {"Coins", 100}, {"Gems", 0}}}},
            {"coinsPacks", {{{"Coins", 1000}, {"Price_Diamonds", 10}}}},
            {"Level_Reward_Coins", 200},
            {"level_details", {level}},
            {"level_detailsChallange", {challenge}},
            {"level_detailsMultiplayer", {level}}};
  }
};

TEST_F(EconomyDataTest, TheMinimalFileLoadsWithPositionsAsIds) {
  game::GameEconomy eco;
  std::string error;
  ASSERT_TRUE(content::LoadGameEconomy(WriteData("eco.json", Minimal()), eco, error)) << error;
  ASSERT_EQ(eco.vehicles.size(), 1u);
  // Ids count from 1 although the list counts from 0, and the file itself gives none.
  EXPECT_EQ(eco.vehicles[0].id, 1);
  EXPECT_TRUE(eco.vehicles[0].unlocked);
  EXPECT_FALSE(eco.vehicles[0].equipped);  // progress left out reads as not set
  EXPECT_FLOAT_EQ(eco.vehicles[0].attributes[0].value, 0.5f);
  EXPECT_EQ(eco.characters[0].riderType, "male");
  EXPECT_EQ(eco.level_detailsChallange[0].TimeOffsetMultiplier, 4);
  EXPECT_EQ(eco.level_detailsChallange[0].requiredStuntsBack, 2);
  EXPECT_EQ(eco.coinsPacks[0].Price_Diamonds, 10);
}

TEST_F(EconomyDataTest, AFaultyEntryIsRejectedWithTheFileAndTheEntryNamed) {
  struct Case {
    const char* what;
    std::function<void(json&)> damage;
    // They include the path to the entry, such as vehicles[0].attributes[0], and not just the name
    // of the field.
    std::vector<std::string> named;  // fragments the error must hold
  };
  // Each case makes a single change to the valid document, so the refusal can only come from that
  // change. In the id case the entry at position 0 would have to carry id 1, so 3 is refused.
  const std::vector<Case> cases = {
      {"wrong type",
       [](json& d) { d["vehicles"][0]["Speed"] = "fast"; },
       {"vehicles[0]", "\"Speed\"", "must be a number", "a string"}},
      {"missing field",
       [](json& d) { d["level_detailsChallange"][0].erase("TimeOffsetMultiplier"); },
       {"level_detailsChallange[0]", "missing field \"TimeOffsetMultiplier\""}},
      {"fraction for a whole number",
       [](json& d) { d["coinsPacks"][0]["Coins"] = 10.5; },
       {"coinsPacks[0]", "\"Coins\"", "whole number"}},
      {"misspelt field",
       [](json& d) { d["characters"][0]["Coins_to_Buy"] = 5; },
       {"characters[0] (\"Max\")", "\"Coins_to_Buy\""}},
      {"unknown rider type",
       [](json& d) { d["characters"][0]["riderType"] = "robot"; },
       {"characters[0] (\"Max\")", "robot"}},
      {"bar fill above one",
       [](json& d) { d["vehicles"][0]["attributes"][0]["value"] = 1.5; },
       {"vehicles[0].attributes[0]", "\"value\""}},
      {"negative price",
       [](json& d) { d["vehicles"][0]["Gems_To_Buy"] = -1; },
       {"vehicles[0]", "\"Gems_To_Buy\""}},
      {"id not its position",
       [](json& d) { d["level_details"][0]["id"] = 3; },
       {"level_details[0]", "\"id\" is 3"}},
      {"list is an object",
       [](json& d) { d["daily_Rewards"] = json::object(); },
       {"\"daily_Rewards\" must be a list"}},
      {"no vehicles",
       [](json& d) { d["vehicles"] = json::array(); },
       {"\"vehicles\" needs at least one entry"}},
      {"missing list",
       [](json& d) { d.erase("level_detailsMultiplayer"); },
       {"missing field \"level_detailsMultiplayer\""}},
  };
  for (const Case& c : cases) {
    // A fresh document for each case, so the damage does not add up.
    json doc = Minimal();
    c.damage(doc);
    game::GameEconomy eco;
    // A marker for the check below: a failed load must leave the caller's object as it was, with
    // neither the title replaced nor vehicles half filled in.
    eco.gameTitle = "untouched";
    std::string error;
    EXPECT_FALSE(content::LoadGameEconomy(WriteData("broken-eco.json", doc), eco, error)) << c.what;
    EXPECT_NE(error.find("broken-eco.json"), std::string::npos) << c.what << ": " << error;
    for (const std::string& fragment : c.named)
      EXPECT_NE(error.find(fragment), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(eco.gameTitle, "untouched") << c.what;
    EXPECT_TRUE(eco.vehicles.empty()) << c.what;
  }
}

TEST_F(EconomyDataTest, TextThatIsNotJsonIsRejected) {
  const std::string path = UserFile("eco.json");
  game::GameEconomy eco;
  std::string error;
  // A number too large for any type is reported like every other fault.
  for (const char* text :
       {"{\"gameTitle\": \"x\", ", "{\"vehicles\": [{\"Speed\": 1e999}]}", "[-1e400]"}) {
    // Opening the stream empties the file, so the same path serves each text in turn.
    std::ofstream(path) << text;
    // Otherwise the message of the previous round could satisfy the search.
    error.clear();
    EXPECT_FALSE(content::LoadGameEconomy(path, eco, error)) << text;
    EXPECT_NE(error.find("eco.json: not valid JSON"), std::string::npos) << error;
  }
  EXPECT_FALSE(content::LoadGameEconomy(UserFile("absent.json"), eco, error));
  EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
}

TEST_F(EconomyDataTest, TheDataFolderComesFromTheEnvironmentFirst) {
  ::setenv("FLUME_CONTENT_DIR", userFolder_.c_str(), 1);
  EXPECT_EQ(content::ContentDataFolder(), userFolder_.string());
  ::unsetenv("FLUME_CONTENT_DIR");
  // With the variable gone the function falls back to a folder that must hold the economy file.
  // The tests of the shipped catalogue below rely on that.
  EXPECT_TRUE(fs::exists(fs::path(content::ContentDataFolder()) / "economy.json"));
}

// The shipped catalogue: what the garage, the daily reward and the three level
// sets need, and a challenge curve that tightens without jumps.
TEST_F(EconomyDataTest, TheGamesCatalogueIsCompleteAndFair) {
  game::GameEconomy eco;
  std::string error;
  const std::string path = (fs::path(content::ContentDataFolder()) / "economy.json").string();
  ASSERT_TRUE(content::LoadGameEconomy(path, eco, error)) << error;

  ASSERT_GE(eco.vehicles.size(), 8u);
  // Every vehicle has its own name for the garage, and a line about it.
  std::set<std::string> vehicleNames;
  for (const auto& v : eco.vehicles) {
    EXPECT_FALSE(v.Vehicle_Line.empty()) << v.Vehicle_Name;
    // Searching backwards from position 0 can only match at the start, so this refuses names that
    // begin with a bare number label and allows the text elsewhere.
    EXPECT_EQ(v.Vehicle_Name.rfind("No. ", 0), std::string::npos) << v.Vehicle_Name;
    vehicleNames.insert(v.Vehicle_Name);
  }
  // A set drops duplicates, so equal sizes mean that no two vehicles share a name.
  EXPECT_EQ(vehicleNames.size(), eco.vehicles.size());
  // With no negative prices a sum of zero means that both are zero, so the first vehicle is free.
  EXPECT_EQ(eco.vehicles[0].Coins_To_Buy + eco.vehicles[0].Gems_To_Buy, 0);
  EXPECT_TRUE(eco.vehicles[0].unlocked && eco.vehicles[0].equipped);
  int coinsOnly = 0, gemsOnly = 0;
  for (std::size_t i = 1; i < eco.vehicles.size(); ++i) {
    const auto& v = eco.vehicles[i];
    EXPECT_GT(v.Coins_To_Buy + v.Gems_To_Buy, 0) << "vehicle " << i + 1 << " is free";
    // Adds 1 when the comparison holds. As the sum was just checked to be above zero, no gems
    // means the price is in coins alone. A vehicle priced in both counts in neither total.
    coinsOnly += v.Gems_To_Buy == 0;
    gemsOnly += v.Coins_To_Buy == 0;
    // Equal speeds may follow each other, but a later vehicle is not slower than the one before
    // it.
    EXPECT_GE(v.Speed, eco.vehicles[i - 1].Speed) << "vehicle " << i + 1;
    EXPECT_EQ(v.attributes.size(), eco.vehicles[0].attributes.size()) << "vehicle " << i + 1;
    EXPECT_GT(v.fuelTime, 0.0f);
  }
  EXPECT_GT(coinsOnly, 0);
  EXPECT_GT(gemsOnly, 0);

  ASSERT_GE(eco.characters.size(), 10u);
  std::set<std::string> types, names;
  for (const auto& c : eco.characters) {
    types.insert(c.riderType);
    names.insert(c.Character_Name);
  }
  // Compared as whole sets, so a type that no character uses fails just as an extra one does.
  EXPECT_EQ(types, (std::set<std::string>{"male", "girl", "kid"}));
  EXPECT_EQ(names.size(), eco.characters.size());
  EXPECT_EQ(eco.characters[0].Coins_To_Buy + eco.characters[0].Gems_To_Buy, 0);

  EXPECT_EQ(eco.daily_Rewards.size(), 7u);
  EXPECT_EQ(eco.coinsPacks.size(), 4u);
  // The division is done in double because whole numbers would hide small gains: 50 coins for 20
  // and 14 coins for 5 are 2.5 and 2.8 each, but both come to 2 when cut off.
  for (std::size_t i = 1; i < eco.coinsPacks.size(); ++i)  // bigger packs are better value
    EXPECT_GT(double(eco.coinsPacks[i].Coins) / eco.coinsPacks[i].Price_Diamonds,
              double(eco.coinsPacks[i - 1].Coins) / eco.coinsPacks[i - 1].Price_Diamonds);

  // These three checks end the test on a wrong size, since the loop below uses indexes up to 29 in
  // all three lists.
  ASSERT_EQ(eco.level_details.size(), 30u);
  ASSERT_EQ(eco.level_detailsChallange.size(), 30u);
  ASSERT_EQ(eco.level_detailsMultiplayer.size(), 30u);
  for (std::size_t i = 1; i < 30; ++i) {
    const auto& prev = eco.level_detailsChallange[i - 1];
    const auto& c = eco.level_detailsChallange[i];
    // Together with the next line: the multiplier may stay or fall from one challenge to the next,
    // by 1 at most. A smaller multiplier means less time.
    EXPECT_LE(c.TimeOffsetMultiplier, prev.TimeOffsetMultiplier) << "challenge " << i + 1;
    EXPECT_GE(c.TimeOffsetMultiplier, prev.TimeOffsetMultiplier - 1) << "challenge " << i + 1;
    EXPECT_GE(c.requiredStuntsFront, prev.requiredStuntsFront) << "challenge " << i + 1;
    EXPECT_GE(c.requiredStuntsBack, prev.requiredStuntsBack) << "challenge " << i + 1;
    // Neither count may fall, and their sum may rise by one at most. After 1 front and 1 back the
    // next challenge can ask for 2 and 1 or for 1 and 2, but not for 2 and 2.
    EXPECT_LE(c.requiredStuntsFront + c.requiredStuntsBack,
              prev.requiredStuntsFront + prev.requiredStuntsBack + 1)
        << "challenge " << i + 1;
    EXPECT_EQ(c.requiredStunts, c.requiredStuntsFront + c.requiredStuntsBack);
    EXPECT_GE(eco.level_details[i].Reward_coins, eco.level_details[i - 1].Reward_coins);
    EXPECT_GE(eco.level_detailsMultiplayer[i].Reward_coins,
              eco.level_detailsMultiplayer[i - 1].Reward_coins);
  }
  // A challenge's limit (course length / 5 x multiplier x 0.5 s) asks for an average speed
  // of 10 / multiplier units a second: between 16 and 22, tight for a rider who dawdles
  // and still loose for one who keeps the throttle open (about 30 a second).
  for (const auto& c : eco.level_detailsChallange) {
    // A course of 1000 units with multiplier 0.5 allows 1000 / 5 x 0.5 x 0.5 = 50 s, which is 20
    // units a second. The two bounds hold the multiplier between about 0.455 and 0.625.
    EXPECT_GE(10.0f / c.TimeOffsetMultiplier, 16.0f) << "challenge " << c.id;
    EXPECT_LE(10.0f / c.TimeOffsetMultiplier, 22.0f) << "challenge " << c.id;
  }
}

TEST_F(EconomyDataTest, TheGameRefusesToStartOnBrokenData) {
  json doc = Minimal();
  doc["vehicles"][0].erase("fuelTime");
  const fs::path folder = userFolder_ / "content";
  fs::create_directories(folder);
  std::ofstream(folder / "economy.json") << doc.dump();
  const fs::path out = userFolder_ / "out.txt";
  // FLUME_DATA_DIR points the child at this test's own folder, so the check for a save at the end
  // looks where one would be written. The single quotes keep paths with spaces in one piece.
  const std::string command = "FLUME_CONTENT_DIR='" + folder.string() + "' FLUME_DATA_DIR='" +
                              userFolder_.string() +
                              "' '" FLUME_BINARY_DIR
                              "/flume' --headless "
                              "--frames 1 > '" +
                              out.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // Any non-zero status passes here, even a crash or a failed start, so it takes the printed
  // message below to show that the data was the reason.
  EXPECT_NE(status, 0);
  const std::string printed = engine::ReadFile(out.string()).value_or("");
  EXPECT_NE(printed.find("economy.json: vehicles[0]: missing field \"fuelTime\""),
            std::string::npos)
      << printed;
  // The refusal has to come before any progress is written.
  EXPECT_FALSE(fs::exists(userFolder_ / "GameSave01.dat"));
}

}  // namespace
