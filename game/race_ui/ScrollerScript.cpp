/*
 * Checks both indices and the three marker transforms, then places the two vehicles at their
 * starting points and tweens both at once over MoveDuration.
 */
#include "game/race_ui/ScrollerScript.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace game {

void ScrollerScript::ScrollTubes(int PreviousTube, int NextTube) {
  if (PreviousTube == NextTube) return;
  const int count = static_cast<int>(Tubes.size());
  if (PreviousTube < 0 || NextTube < 0 || PreviousTube >= count || NextTube >= count) {
    engine::Log("ScrollerScript: no tube " + std::to_string(PreviousTube) + " or " +
                std::to_string(NextTube) + " among " + std::to_string(count));
    return;
  }
  engine::GameObject* previous = Tubes[static_cast<std::size_t>(PreviousTube)].get();
  engine::GameObject* next = Tubes[static_cast<std::size_t>(NextTube)].get();
  if (!previous || !next || !BackWardPosiotion || !SelectedPosition || !ForwardPosition) return;
  // Moving up the list the new tube comes in from the front and the old one leaves
  // backwards; moving down, the other way round.
  const bool up = PreviousTube < NextTube;
  // Going from 1 to 2, vehicle 2 starts at ForwardPosition and vehicle 1 leaves to
  // BackWardPosiotion; from 2 to 1 the ends swap.
  engine::Transform* enter = up ? ForwardPosition.get() : BackWardPosiotion.get();
  engine::Transform* leave = up ? BackWardPosiotion.get() : ForwardPosition.get();
  // A quick second browse can find the last slide still running, and its tweens would fight the
  // new ones. Setting the start positions below then makes both vehicles jump to clean starting
  // points.
  engine::Tweens().Kill(previous->transform());
  engine::Tweens().Kill(next->transform());
  previous->transform()->SetPosition(SelectedPosition->position());
  next->transform()->SetPosition(enter->position());
  engine::Tweens().Move(previous->transform(), leave->position(), MoveDuration);
  engine::Tweens().Move(next->transform(), SelectedPosition->position(), MoveDuration);
}

}  // namespace game
