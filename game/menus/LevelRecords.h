#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

class GameEconomy;

// The player's records in the level selection: best stars and best time on every
// completed level button, and each set's star total on its row header and mode tile.
// It reads the economy records (the save file's mostStars and bestTime) when the
// menu scene first runs.
class LevelRecords final : public engine::Behaviour {
  FLUME_COMPONENT(LevelRecords)
 public:
  // What one level button shows of its record; hidden until the level is completed.
  struct ButtonRecord {
    engine::Ref<engine::GameObject> root;
    std::array<engine::Ref<engine::GameObject>, 3> stars;
    engine::Ref<engine::Text> time;
  };
  // One level set: its buttons in level order and where its total shows.
  struct SetRecords {
    std::vector<ButtonRecord> buttons;
    engine::Ref<engine::Text> rowTotal;
    engine::Ref<engine::Text> tileTotal;
  };
  // Career, challenge, third set.
  std::array<SetRecords, 3> sets;

  void Start() override;
  // Shows what the economy holds; levels above a set's unlock counter show nothing.
  void Show(const GameEconomy& eco, const std::array<int, 3>& unlocked);

  // A best time as the level buttons write it: "m:ss.cc" (75.25 s reads "1:15.25").
  static std::string TimeText(float seconds);
  // Stars won over stars possible: "6/90".
  static std::string TotalText(int won, int possible);
};

}  // namespace game
