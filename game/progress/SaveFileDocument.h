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
  // The sections the file holds, in file order (each name once).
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

// The same, followed in each section by the entries of `kept` (a file as read) whose
// ids lie beyond the catalogue, exactly as they were read: a catalogue with fewer
// entries (another version's designer data) never takes the player's progress away.
std::string BuildSaveFileText(const GameEconomy& economy, int version,
                              const SaveFileContents& kept);

// Only the entries of `contents` whose ids lie beyond the catalogue's lists.
SaveFileContents EntriesBeyond(const GameEconomy& catalogue, const SaveFileContents& contents);

// Reads a save file. On failure returns false with the first problem found: not
// valid UTF-8, not well-formed, an element name the format does not have, a
// duplicated attribute, a missing or unparsable attribute, an id below 1. An id
// beyond the catalogue's list is no fault: it is read like any other.
bool ReadSaveFileText(const std::string& text, SaveFileContents& out, std::string& why);

}  // namespace game
