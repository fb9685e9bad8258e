#pragma once

namespace content {

// The stunt park: a street course for the motorcycle, ridden in the side view,
// from a start line over table-tops, kickers and gaps to a finish, with coins,
// a checkpoint that revives the motorcycle, a death zone under the gaps, the
// race HUD with its panels and the motorcycle's touch panel.
void BuildStuntParkScene();

}  // namespace content
