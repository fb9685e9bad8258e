/*
 * Frees a plank's body when a collider on the Motorcycle layer enters the trigger; forceActive
 * then blocks further entries and lets Update push the body each frame.
 */
#include "game/track/woodPlank.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void woodPlank::OnTriggerEnter(engine::Collider& other) {
  if (forceActive || !plankDrop) return;
  if (!other.gameObject() || other.gameObject()->layer() != engine::LayerMask::Motorcycle) return;
  plankDrop->isKinematic = false;
  plankDrop->useGravity = true;
  forceActive = true;
  engine::Destroy(plankDrop->gameObject(), 2.0f);
  engine::Destroy(gameObject(), 2.0f);
}

void woodPlank::Update() {
  if (!forceActive || !plankDrop) return;
  // Scaling by deltaTime keeps the push per second independent of the frame rate: at the default
  // 50, a 0.02 s frame gives an impulse of 1.
  const engine::Vec3 push = engine::Vec3(0.0f, 1.0f, 0.0f) * dropForce * engine::Time::deltaTime();
  plankDrop->AddTorque(push, engine::ForceMode::Impulse);
  plankDrop->AddForce(push, engine::ForceMode::Impulse);
}

}  // namespace game
