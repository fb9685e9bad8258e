#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers every scene of the game with the engine by build index (the indices are
// the game's: game::kMenuScene and the others in game/LevelSets.h).
void RegisterScenes(engine::Engine& engine);

}  // namespace content
