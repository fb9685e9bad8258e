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
  std::vector<Stat> userStats;  // in file order; names other than the seven are dropped
  std::vector<Owned> characters;
  std::vector<Owned> vehicles;
  std::vector<Level> levels;
  std::vector<Level> levelsChallange;
  std::vector<Level> levelsMultiplayer;
};

// The whole file for the economy data's current values, indented, without an
// XML declaration.
std::string BuildSaveFileText(const GameEconomy& economy, int version);

// Reads a save file against the catalogue's list sizes. On failure returns
// false with the first problem found (not well-formed, a missing or unparsable
// attribute, an id outside its list).
bool ReadSaveFileText(const std::string& text, const GameEconomy& catalogue, SaveFileContents& out,
                      std::string& why);

enum class SaveFileUpdate {
  NotWellFormed,  // text untouched, why says where
  Rewritten,      // text is the document written back (changed or not)
  Empty,          // the document element has no child: nothing to write back
};

// One attribute change in a save file's text. The section is the first element
// named parentNodeTag below the document element; the target its first child
// named nodeTag (whose "id" equals *id when id is given). A missing target
// changes nothing, but the document is still written back.
SaveFileUpdate UpdateSaveFileText(std::string& text, const std::string& parentNodeTag,
                                  const std::string& nodeTag, const int* id,
                                  const std::string& attributeName,
                                  const std::string& attributeValue, std::string& why);

}  // namespace game
