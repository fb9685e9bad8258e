/*
 * Trigger zones that push the player's vehicle: a Constant zone lifts it and holds it level,
 * another kind drives it forward along its heading. Entering starts the effects, staying applies
 * the force, and leaving starts the delayed clean-up. A Constant zone also slows the vehicle on
 * exit and later turns solid. Each instance, copies included, is kept in a shared roster for as
 * long as it lives.
 */
#include "game/rider/constantForce.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Roster.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/GameManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/PlayerMove.h"

namespace game {

using engine::Vec3;

constantForce::constantForce() { engine::Roster<constantForce>::Join(this); }

// Written out so that a clone joins the roster too; a new member has to be added to this list by
// hand or clones lose it.
constantForce::constantForce(const constantForce& other)
    : Behaviour(other),
      forceApply(other.forceApply),
      forceSpeed(other.forceSpeed),
      exitFloor(other.exitFloor),
      player(other.player),
      ParticlesBoost(other.ParticlesBoost),
      stopForce(other.stopForce) {
  engine::Roster<constantForce>::Join(this);
}

constantForce::~constantForce() { engine::Roster<constantForce>::Leave(this); }

const std::vector<constantForce*>& constantForce::All() {
  return engine::Roster<constantForce>::All();
}

PlayerMove* constantForce::PlayerOf(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  // The tag alone is not enough: a collider tagged "Player" may sit on an object without a
  // PlayerMove, which also gives null.
  if (!g || !g->CompareTag("Player")) return nullptr;
  return g->GetComponent<PlayerMove>();
}

void constantForce::OnTriggerEnter(engine::Collider& other) {
  PlayerMove* p = PlayerOf(other);
  if (!p) return;
  if (ParticlesBoost && !ParticlesBoost->IsPlaying()) ParticlesBoost->Play();
  BodyTrigger* sensor = p->bodyTrigger ? p->bodyTrigger->GetComponent<BodyTrigger>() : nullptr;
  if (forceApply == ForceType::oneTime) {
    if (sensor) sensor->PlaySound("waterspray");
    if (GameManager::instance) GameManager::instance->ActiveWaterSplash(true);
    // Back in the spray before the drops faded: they stay.
    StopCoroutine("CamFilter");
  } else if (sensor) {
    sensor->PlaySound("watersplash");
  }
}

void constantForce::OnTriggerStay(engine::Collider& other) {
  PlayerMove* p = PlayerOf(other);
  if (!p) return;
  player = p;
  if (!p->rgBody) return;
  if (forceApply == ForceType::Constant) {
    if (!stopForce) Lift(*p);
  } else if (!p->inAir && !p->splineActive) {
    Jet(*p);
  }
}

void constantForce::Lift(PlayerMove& p) {
  // VelocityChange ignores mass, and the step time makes forceSpeed an acceleration: 50 with a
  // 0.02 s step adds 1 to the upward speed per step.
  p.rgBody->AddForce(Vec3(0.0f, 1.0f, 0.0f) * forceSpeed * engine::Time::fixedDeltaTime(),
                     engine::ForceMode::VelocityChange);
  p.transform()->SetRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void constantForce::Jet(PlayerMove& p) {
  engine::Transform* t = p.transform();
  const float vz = p.rgBody->velocity().z;
  // Facing along world Z, a speed of -9 becomes -6, then -4, so braking weakens as the vehicle
  // slows.
  if (vz < 0.0f) {
    // Rolling back: each step takes a third of the backward speed away.
    p.rgBody->AddForce(t->forward() * (std::fabs(vz) / 3.0f), engine::ForceMode::VelocityChange);
    return;
  }
  p.rgBody->AddForce(t->forward() * forceSpeed * engine::Time::fixedDeltaTime(),
                     engine::ForceMode::VelocityChange);
  // Clears the local yaw, keeping pitch and roll, so the next push does not follow a sideways
  // turn.
  const Vec3 e = t->localEulerAngles();
  t->SetLocalEulerAngles({e.x, 0.0f, e.z});
}

void constantForce::OnTriggerExit(engine::Collider& other) {
  engine::GameObject* g = other.gameObject();
  if (!g || !g->CompareTag("Player")) return;
  // Runs for both kinds of zone. The name has to match the one OnTriggerEnter stops, or drops
  // would vanish during a new visit.
  StartCoroutine("CamFilter", CamFilter());
  if (forceApply != ForceType::Constant) return;
  // A vehicle that left within the step it came in was never set by a stay.
  PlayerMove* p = player ? player.get() : g->GetComponent<PlayerMove>();
  // Ends the lift in OnTriggerStay; nothing in this class clears the flag again.
  stopForce = true;
  if (p && p->rgBody) {
    const Vec3 v = p->rgBody->velocity();
    // Takes off most of the climb and half the forward speed: (0, 12, 20) becomes (0, 4, 10).
    p->rgBody->SetVelocity({v.x, v.y / 3.0f, v.z * 0.5f});
  }
  StartCoroutine("playerdragChange", playerdragChange());
}

engine::Routine constantForce::CamFilter() {
  co_await engine::WaitForSeconds{kDropsLinger};
  if (GameManager::instance) GameManager::instance->ActiveWaterSplash(false);
}

engine::Routine constantForce::playerdragChange() {
  co_await engine::WaitForSeconds{kSolidAfter};
  // Once solid, the zone collides instead of sending trigger events; the wait gives the vehicle
  // time to get clear first.
  if (auto* zone = GetComponent<engine::Collider>()) zone->isTrigger = false;
}

}  // namespace game
