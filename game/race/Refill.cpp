#include "game/race/Refill.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/race/FuelSystem.h"
#include "game/rider/PlayerMove.h"

namespace game {

namespace {
// The puff is gone by then.
constexpr float kSmokeSeconds = 3.0f;
}  // namespace

void Refill::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* obj = other.gameObject();
  if (!obj || !obj->CompareTag("Player") || PlayerMove::crashed) return;
  // Several of the vehicle's colliders can enter in one step; the tank is taken once.
  if (auto* trigger = GetComponent<engine::Collider>()) {
    if (!trigger->IsEnabled()) return;
    trigger->SetEnabled(false);
  }
  if (FuelSystem* fuel = engine::FindObjectOfType<FuelSystem>()) {
    fuel->tanksPickedUp += 1;
    fuel->SuccessRefill();
  } else {
    engine::LogError("Refill: no fuel system in this scene");
  }
  engine::Transform* t = transform();
  if (SmokeParticle) {
    engine::GameObject* smoke = engine::Instantiate(SmokeParticle.get(), t->parent());
    smoke->transform()->SetLocalPosition(t->localPosition());
    engine::Destroy(smoke, kSmokeSeconds);
  }
  engine::Destroy(gameObject());
}

}  // namespace game
