#pragma once

namespace engine {
class GameObject;
}
namespace game {
class UIController;
}

namespace content {

// The race canvas: the in-race HUD, the challenge briefing, the offers and the
// panels the race controller and the HUD controller switch. Returns the controller.
game::UIController* BuildRaceHud();

// The on-screen race controls in the lower corners of the race canvas: flip back and
// forward on the left, reverse and throttle on the right. Each holds its axis
// ("Horizontal" -1/+1, "Vertical" -1/+1) while a mouse button or finger is down on it.
void BuildRaceControls(engine::GameObject* canvas);

}  // namespace content
