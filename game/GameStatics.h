#pragma once

namespace game {

// Puts every value the game keeps in statics between scenes back to what a fresh run
// starts with. The instance handles need no reset: they read as empty once their
// object is gone. Tests call it beside engine::Engine::Reset().
void ResetGameStatics();

}  // namespace game
