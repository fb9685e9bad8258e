/*
 * Pushes the ball's body along world Z by the Vertical axis in each frame, scaled by speed and
 * frame time; without a Rigidbody it only records the input.
 */
#include "game/rider/MoveBall.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void MoveBall::Start() { rb = GetComponent<engine::Rigidbody>(); }

void MoveBall::Update() {
  const float h = engine::Input::GetAxis("Horizontal");
  const float v = engine::Input::GetAxis("Vertical");
  JumpKey = engine::Input::GetAxis("Jump");
  // jumpfalse stays true for one second, so a held key starts one cooldown at a time.
  if (JumpKey != 0.0f && !jumpfalse) {
    jumpfalse = true;
    StartCoroutine("JumpCooldown", JumpCooldown());
  }
  movement = {h, movement.y, v};
  if (rb)
    rb->AddForce(engine::Vec3(0.0f, 0.0f, 1.0f) * v * speed * engine::Time::deltaTime(),
                 engine::ForceMode::Impulse);
}

engine::Routine MoveBall::JumpCooldown() {
  co_await engine::WaitForSeconds{1.0f};
  jumpfalse = false;
}

}  // namespace game
