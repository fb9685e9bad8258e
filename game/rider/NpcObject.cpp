/*
 * Reacts to the player entering the trigger in one of two ways, picked by Title. "CheckPoint" and
 * "Fuel" only show a header and leave the trigger armed. Any other title throws the listed pieces,
 * switches the trigger off so that the hit counts once, and is reported to the HUD unless it is
 * empty.
 */
#include "game/rider/NpcObject.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/events/RaceEvents.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/MoveMe.h"

namespace game {

void NpcObject::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject() || !other.gameObject()->CompareTag("Player")) return;
  RaceEvents* hud = RaceEvents::Current();
  if (Title == "CheckPoint" || Title == "Fuel") {
    if (hud) hud->ShowBystanderHeader(Title);
    return;
  }
  engine::Log("PlayerTrig");
  for (Npc_Obj& piece : ObjImpact) Throw(piece);
  if (auto* trigger = GetComponent<engine::Collider>()) trigger->SetEnabled(false);
  if (!Title.empty() && hud) hud->CountBystanderHit(Title);
  if (auto* mover = GetComponent<MoveMe>()) mover->rotate = false;
  if (auto* ps = gameObject()->GetComponentInChildren<engine::ParticleSystem>()) ps->Stop();
}

// A piece without a body is skipped. The body is made dynamic before the push, because a kinematic
// one would ignore it.
void NpcObject::Throw(Npc_Obj& piece) {
  engine::Rigidbody* body = piece.rigidBody.get();
  if (!body) return;
  engine::GameObject* g = body->gameObject();
  if (auto* anim = g->GetComponent<engine::Animator>()) anim->SetEnabled(true);
  body->isKinematic = false;
  const float dt = engine::Time::deltaTime();
  // forcePos gives the direction: (0, 1, 0) with forceImpact 500 and a 0.02 s step is a force of
  // 10 upwards.
  body->AddForce(piece.forcePos * piece.forceImpact * dt);
  body->AddTorque(piece.force_Torque * piece.forceImpact * dt);
  if (auto* pose = g->GetComponent<IK_Snap_new>()) pose->useIK = true;
  engine::Destroy(g, kPieceLifetime);
}

}  // namespace game
