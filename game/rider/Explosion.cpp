/*
 * A collider tagged Player entering the trigger sets off the particle and sound, then the rider's
 * death, then a push on the bodies nearby. The push runs as a coroutine two frame ends later, so
 * bodies that appear in between are caught by the sphere search too.
 */
#include "game/rider/Explosion.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/moto/IK_Snap1.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/PlayerMove.h"

namespace game {

bool Explosion::IsHeavy(int layer) {
  return layer == engine::LayerMask::Motorcycle || layer == engine::LayerMask::Ragdoll;
}

// With the default power of 10, a body on a heavy layer gets 10 * 30 = 300 and a body elsewhere
// gets 10.
float Explosion::ForceFor(int layer) const { return IsHeavy(layer) ? power * kHeavyFactor : power; }

void Explosion::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  if (!g || !g->CompareTag("Player")) return;
  if (explosionParticle) {
    const engine::Transform* at = particlePosition ? particlePosition->transform() : transform();
    engine::Instantiate(explosionParticle.get(), at->position(), at->rotation());
  }
  if (auto* source = GetComponent<engine::AudioSource>(); source && explosionSound)
    source->PlayOneShot(explosionSound);
  KillRiderOf(*g);
  StartCoroutine("Blast", Blast());
}

// Serves two kinds of vehicle. A Motorcycle_Controller on the root object settles the matter even
// if its rider has no sensor; otherwise the PlayerMove found from the vehicle upwards supplies it.
void Explosion::KillRiderOf(engine::GameObject& vehicle) {
  auto* bike = vehicle.transform()->root()->gameObject()->GetComponent<Motorcycle_Controller>();
  if (bike) {
    const IK_Snap1* rider = bike->CharacterIK.get();
    if (rider && rider->bodytrig) rider->bodytrig->DeadPlayer();
    return;
  }
  PlayerMove* pm = vehicle.GetComponentInParent<PlayerMove>();
  if (!pm || !pm->bodyTrigger) return;
  if (auto* sensor = pm->bodyTrigger->GetComponent<BodyTrigger>()) sensor->DeadPlayer();
}

engine::Routine Explosion::Blast() {
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForEndOfFrame{};
  const engine::Vec3 center = transform()->position();
  for (engine::Collider* c : engine::Physics::OverlapSphere(center, radius)) {
    engine::Rigidbody* body = c->attachedRigidbody();
    if (!body) continue;
    engine::GameObject* owner = body->gameObject();
    // Light props leave their parent so that its movement no longer carries them along while they
    // fly.
    if (!IsHeavy(owner->layer())) owner->transform()->SetParent(nullptr);
    // Loose first: a kinematic body takes no force.
    body->isKinematic = false;
    body->AddExplosionForce(ForceFor(owner->layer()), center, radius, kUpwardsModifier);
  }
}

}  // namespace game
