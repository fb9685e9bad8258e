#pragma once

namespace game {
class UIController;
}

namespace content {

// The race's ghost and replay: the ghost keeper with the HUD's gap text, the replay's
// panel (REPLAY, the run's clock, CLOSE) and a REPLAY button on the result screen and
// on the crash offers.
void BuildGhostAndReplay(game::UIController* hud);

}  // namespace content
