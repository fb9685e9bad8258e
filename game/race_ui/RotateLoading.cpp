#include "game/race_ui/RotateLoading.h"

#include "engine/core/Time.h"

namespace game {

namespace {
void Turn(engine::Transform* t, float degrees) {
  t->SetLocalRotation(t->localRotation() * engine::EulerDegrees(0.0f, 0.0f, degrees));
}
}  // namespace

void RotateLoading::FixedUpdate() {
  if (engine::Time::timeScale() == 1.0f) Turn(transform(), speed * engine::Time::fixedDeltaTime());
}

// Fixed steps stop at time scale 0; the spinner keeps turning slowly then.
void RotateLoading::Update() {
  if (engine::Time::timeScale() != 1.0f) Turn(transform(), speed / 100.0f);
}

}  // namespace game
