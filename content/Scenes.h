#pragma once

namespace engine {
class Engine;
}

namespace content {

// Build indices of the game's scenes.
enum SceneIndex {
  kMenuScene = 0,
  kCareerRaceScene = 1,
  kChallengeRaceScene = 2,
  kBonusRaceScene = 3,
  kStuntParkScene = 4
};

// Registers every scene of the game with the engine by build index.
void RegisterScenes(engine::Engine& engine);

}  // namespace content
