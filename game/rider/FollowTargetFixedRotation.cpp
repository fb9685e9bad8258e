/*
 * Places itself at the target's position plus a world-space offset in each physics step; without a
 * target it stays put.
 */
#include "game/rider/FollowTargetFixedRotation.h"

namespace game {

void FollowTargetFixedRotation::FixedUpdate() {
  if (!target) return;
  const engine::Transform* t = target->transform();
  transform()->SetPosition(t->position() + offset);
  if (followRotation)
    transform()->SetRotation(t->rotation());
  else
    transform()->SetEulerAngles(newRotation);
}

}  // namespace game
