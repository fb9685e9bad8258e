#pragma once

namespace game {
class UIController;
}

namespace content {

// The race canvas: the in-race HUD, the challenge briefing, the offers and the
// panels the race controller and the HUD controller switch. Returns the controller.
game::UIController* BuildRaceHud();

}  // namespace content
