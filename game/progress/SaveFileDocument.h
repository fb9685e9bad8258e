#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/progress/GameEconomy.h"

namespace game {

// Everything a save file holds, read and checked before any of it reaches the
// economy data, so a broken file can never leave progress half-loaded.
struct SaveFileContents {
  struct Stat {
    std::string name;
    int value = 0;
  };
  struct Owned {
    int id = 0;
    bool unlocked = false;
    bool equipped = false;
  };
  struct Level {
    int id = 0;
    bool completed = false;
    int highScore = 0;
    int mostStars = 0;
    float bestTime = 0.0f;
    float bailOutDistance = 0.0f;
  };

  std::optional<int> version;
  // The sections the file holds, in file order (each name once): what a write gives back.
  std::vector<std::string> sections;
  std::vector<Stat> userStats;  // in file order
  std::vector<Owned> characters;
  std::vector<Owned> vehicles;
  std::vector<Level> levels;
  std::vector<Level> levelsChallange;
  std::vector<Level> levelsMultiplayer;
};

// The whole file for the economy data's current values, indented, without an
// XML declaration.
std::string BuildSaveFileText(const GameEconomy& economy, int version);

// The file again from the economy data, holding the sections and entries `shape` (a
// file as read) holds, in its order: what the player's file holds stays, and nothing
// but the economy's own values is written.
std::string BuildSaveFileText(const GameEconomy& economy, int version,
                              const SaveFileContents& shape);

// Reads a save file against the catalogue's list sizes. On failure returns false
// with the first problem found: not valid UTF-8, not well-formed, an element name
// the format does not have, a duplicated attribute, a missing or unparsable
// attribute, an id outside its list.
bool ReadSaveFileText(const std::string& text, const GameEconomy& catalogue, SaveFileContents& out,
                      std::string& why);

}  // namespace game
