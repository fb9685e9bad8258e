#include "game/rider/MoveMe.h"

#include "engine/core/Time.h"

namespace game {

void MoveMe::Update() {
  const float step = engine::Time::deltaTime();
  if (translate)
    transform()->Translate(
        {translation.x * step, translation.y * step, translation.z * direction * step});
  if (!rotate) return;
  // At a steady frame rate every frame turns by the same degrees: their turn is kept.
  const engine::Vec3 degrees = rotation * step;
  if (!hasTurn_ || !engine::SameBits(degrees, turnDegrees_)) {
    turn_ = engine::EulerDegrees(degrees);
    turnDegrees_ = degrees;
    hasTurn_ = true;
  }
  transform()->Rotate(turn_);
}

}  // namespace game
