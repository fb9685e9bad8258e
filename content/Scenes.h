#pragma once

namespace engine {
class Engine;
}

namespace content {

// Registers every scene of the game with the engine by build index.
void RegisterScenes(engine::Engine& engine);

}  // namespace content
