#include <gtest/gtest.h>

#include <string>

#include "game/progress/EconomyManager.h"
#include "tests/game/progress/ProgressFixture.h"

namespace {

using game::EconomyManager;
using progresstest::MakeCatalogue;

class StoredPickTest : public progresstest::ProgressTest {};

// The fixture's four vehicles: 1 and 2 owned (2 equipped), 3 and 4 locked.
std::string SaveWithVehiclePick(const std::string& pick, bool secondEquipped = true) {
  const std::string equipped = secondEquipped ? "True" : "False";
  return "<root><UserStats><CurrentVehicle value=\"" + pick +
         "\"/></UserStats><Vehicles>"
         "<Vehicle id=\"1\" unlocked=\"True\" equipped=\"False\"/>"
         "<Vehicle id=\"2\" unlocked=\"True\" equipped=\"" +
         equipped +
         "\"/>"
         "<Vehicle id=\"3\" unlocked=\"False\" equipped=\"False\"/>"
         "<Vehicle id=\"4\" unlocked=\"False\" equipped=\"False\"/>"
         "</Vehicles></root>";
}

TEST_F(StoredPickTest, AVehiclePickThePlayerDoesNotOwnRidesTheEquippedOne) {
  struct Case {
    const char* stored;
    bool secondEquipped;
    int expected;
    bool warned;
  };
  const Case cases[] = {
      {"0", true, 0, false},    // owned: kept, even when another carries the mark
      {"1", true, 1, false},    // owned and equipped
      {"999", true, 1, true},   // beyond the catalogue
      {"-3", true, 1, true},    // below it
      {"2", true, 1, true},     // a locked vehicle
      {"999", false, 0, true},  // nothing marked equipped: the first owned
  };
  for (const Case& c : cases) {
    logLines_.clear();
    WriteSave(SaveWithVehiclePick(c.stored, c.secondEquipped));
    EconomyManager* m = Restart(MakeCatalogue());
    EXPECT_FALSE(m->firstRun) << c.stored;
    EXPECT_EQ(m->Game_Eco->userstats.User_Current_Vehicle(), c.expected) << c.stored;
    EXPECT_EQ(Logged("\"CurrentVehicle\" is " + std::string(c.stored)), c.warned) << c.stored;
  }
}

TEST_F(StoredPickTest, ARiderPickBeyondTheRosterRidesAnOwnedOne) {
  struct Case {
    const char* stored;
    int expected;
  };
  // The fixture's three riders are all owned; none is marked equipped in this file.
  for (const Case c : {Case{"2", 2}, Case{"3", 0}, Case{"-1", 0}, Case{"2147483647", 0}}) {
    WriteSave(std::string("<root><UserStats><CurrentCharacter value=\"") + c.stored +
              "\"/></UserStats><Characters>"
              "<Character id=\"1\" unlocked=\"True\" equipped=\"False\"/>"
              "</Characters></root>");
    EconomyManager* m = Restart(MakeCatalogue());
    EXPECT_EQ(m->Game_Eco->userstats.User_Current_Character(), c.expected) << c.stored;
  }
}

}  // namespace
