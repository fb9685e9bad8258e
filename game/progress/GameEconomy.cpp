/*
 * Each setter here stores the new value in its record first, then turns it into text and passes it
 * to the live EconomyManager, which is asked to change that one attribute in the save file. User
 * stats are addressed by element name alone, while vehicles, characters and levels also need the
 * record's id. The three level sets share one set of setters and differ only in the section name
 * that a virtual call returns. BalanceAfter stands apart: it works out a number and stores
 * nothing.
 */
#include "game/progress/GameEconomy.h"

#include <algorithm>
#include <limits>

#include "game/progress/EconomyManager.h"
#include "game/progress/SaveFileNames.h"
#include "game/progress/SaveValueText.h"

namespace game {

namespace {

using N = SaveFileNames;

// Without a save-file manager (a test scene, a tool) the value lives in memory only.
void WriteUserStat(const std::string& element, int value) {
  if (EconomyManager* manager = EconomyManager::instance)
    manager->SaveAttributeValue(N::UserStatsRoot, element, N::value, IntText(value));
}

// The whole-file writer numbers entries by place (index + 1), so a record's own id has to match
// its place for both ways of writing to reach the same entry.
void WriteById(const std::string& section, const std::string& element, int id,
               const std::string& attributeName, const std::string& text) {
  if (EconomyManager* manager = EconomyManager::instance)
    manager->SaveAttributeValueById(section, element, id, attributeName, text);
}

}  // namespace

void GameEconomy::Vehicles::Unlocked(bool value) {
  unlocked = value;
  WriteById(N::VehiclesRoot, N::Vehicle, id, N::unlocked, BoolText(value));
}

// Touches this record only. Equipping one vehicle leaves the flags of the others as they were, so
// a switch takes two calls.
void GameEconomy::Vehicles::Equipped(bool value) {
  equipped = value;
  WriteById(N::VehiclesRoot, N::Vehicle, id, N::equipped, BoolText(value));
}

void GameEconomy::Character::Unlocked(bool value) {
  unlocked = value;
  WriteById(N::CharactersRoot, N::Character, id, N::unlocked, BoolText(value));
}

void GameEconomy::Character::Equipped(bool value) {
  equipped = value;
  WriteById(N::CharactersRoot, N::Character, id, N::equipped, BoolText(value));
}

void GameEconomy::UserStats::User_Expericence(int value) {
  user_Expericence = value;
  WriteUserStat(N::Exp, value);
}

void GameEconomy::UserStats::User_Level(int value) {
  user_Level = value;
  WriteUserStat(N::Level, value);
}

void GameEconomy::UserStats::User_Coins(int value) {
  user_Coins = value;
  WriteUserStat(N::SoftCurrency, value);
}

void GameEconomy::UserStats::User_Gems(int value) {
  user_Gems = value;
  WriteUserStat(N::HardCurrency, value);
}

void GameEconomy::UserStats::User_Stars(int value) {
  user_Stars = value;
  WriteUserStat(N::Stars, value);
}

// The value is a 0-based index into vehicles, whereas the vehicle entries in the file carry ids
// that start at 1.
void GameEconomy::UserStats::User_Current_Vehicle(int value) {
  user_Current_Vehicle = value;
  WriteUserStat(N::CurrentVehicle, value);
}

void GameEconomy::UserStats::User_Current_Character(int value) {
  user_Current_Character = value;
  WriteUserStat(N::CurrentCharacter, value);
}

void GameEconomy::LevelDetails::Completed(bool value) {
  completed = value;
  Write(N::completed, BoolText(value));
}

// Overwrites the old score without comparing the two; whether the new one is better is for the
// caller to decide.
void GameEconomy::LevelDetails::Highscore(int value) {
  highscore = value;
  Write(N::highScore, IntText(value));
}

void GameEconomy::LevelDetails::Most_Stars(int value) {
  most_Stars = value;
  Write(N::mostStars, IntText(value));
}

void GameEconomy::LevelDetails::Best_time(float value) {
  best_time = value;
  Write(N::bestTime, FloatText(value));
}

void GameEconomy::LevelDetails::BailoutDistance(float value) {
  bailoutDistance = value;
  Write(N::bailOutDistance, FloatText(value));
}

void GameEconomy::LevelDetails::Write(const std::string& attributeName,
                                      const std::string& text) const {
  WriteById(SaveSection(), N::Level, id, attributeName, text);
}

const std::string& GameEconomy::LevelDetails::SaveSection() const { return N::LevelsRoot; }

const std::string& GameEconomy::LevelDetailsChallange::SaveSection() const {
  return N::LevelsRootChallange;
}

const std::string& GameEconomy::LevelDetailsMultiplayer::SaveSection() const {
  return N::LevelsRootMultiplayer;
}

// The sum is made in long long because an int sum could overflow before the clamp sees it.
// 2147483000 + 1000 gives 2147484000, held at 2147483647; 50 - 80 gives -30, held at 0.
int BalanceAfter(int balance, long long change) {
  const long long after = static_cast<long long>(balance) + change;
  return static_cast<int>(std::clamp<long long>(after, 0, std::numeric_limits<int>::max()));
}

}  // namespace game
