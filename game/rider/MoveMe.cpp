#include "game/rider/MoveMe.h"

#include "engine/core/Time.h"

namespace game {

void MoveMe::Update() {
  const float step = engine::Time::deltaTime();
  if (translate)
    transform()->Translate(
        {translation.x * step, translation.y * step, translation.z * direction * step});
  if (rotate) transform()->Rotate(rotation * step);
}

}  // namespace game
