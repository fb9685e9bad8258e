#pragma once

#include <string>

namespace game {

// Every element and attribute name of the save file. Readers and writers take
// the names from here so a typo cannot split the format in two.
struct SaveFileNames {
  static inline const std::string xmlConfigVersion = "ConfigVersion";
  static inline const std::string UserStatsRoot = "UserStats";
  static inline const std::string Exp = "Exp";
  // Also the element of one level in the three level sections.
  static inline const std::string Level = "Level";
  static inline const std::string SoftCurrency = "Coins";
  static inline const std::string HardCurrency = "Gems";
  static inline const std::string Stars = "Stars";
  static inline const std::string CurrentCharacter = "CurrentCharacter";
  static inline const std::string CurrentVehicle = "CurrentVehicle";
  static inline const std::string CharactersRoot = "Characters";
  static inline const std::string Character = "Character";
  static inline const std::string VehiclesRoot = "Vehicles";
  static inline const std::string Vehicle = "Vehicle";
  static inline const std::string LevelsRoot = "Levels";
  static inline const std::string LevelsRootChallange = "LevelsChallange";
  static inline const std::string LevelsRootMultiplayer = "LevelsMultiplayer";
  static inline const std::string value = "value";
  static inline const std::string id = "id";
  static inline const std::string unlocked = "unlocked";
  static inline const std::string equipped = "equipped";
  static inline const std::string completed = "completed";
  static inline const std::string highScore = "highScore";
  static inline const std::string mostStars = "mostStars";
  static inline const std::string bestTime = "bestTime";
  static inline const std::string bailOutDistance = "bailOutDistance";
};

}  // namespace game
