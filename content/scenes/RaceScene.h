#pragma once

namespace content {

// Build indices 1 (career), 2 (challenge and the third set) and 3 (bonus): the
// race scene with its controller, track generator, HUD and camera rig.
void BuildRaceScene(int buildIndex);

}  // namespace content
