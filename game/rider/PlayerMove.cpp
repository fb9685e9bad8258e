/*
 * Each physics step tests the ground, then pushes the hull along it, lets the Horizontal axis
 * pitch it in the air, or leaves it to the spline follower. SplinePosition switches between free
 * driving and a slide, and splineActive tells the other methods which one holds. A death reaches
 * this class as the crash flag; Update picks it up, and HandOverCrash passes the camera target to
 * the ragdoll and sets crashed, which stops the physics step.
 */
#include "game/rider/PlayerMove.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/CameraShot.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PostProcessing.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "game/events/RaceEvents.h"
#include "game/race/Checkpoint.h"
#include "game/race/GameManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/FollowTargetFixedRotation.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/InvertAxis.h"
#include "game/rider/PlayerScript.h"
#include "game/rider/RunnerController.h"

namespace game {

using engine::LayerMask;

void PlayerMove::Start() {
  crash = false;
  crashed = false;
  // A challenge's vehicle stays still until its briefing is answered.
  isControllable = !(GameManager::instance && GameManager::instance->awaitingStart);
  rgBody = GetComponent<engine::Rigidbody>();
  auto& e = engine::Engine::Get();
  if (engine::GameObject* g = e.Find("backflip particle"))
    backflipParticle = g->GetComponent<engine::ParticleSystem>();
  if (engine::GameObject* g = e.Find("frontflip particle"))
    frontflipParticle = g->GetComponent<engine::ParticleSystem>();
  playerScript = GetComponent<PlayerScript>();
  playeraudio = GetComponent<engine::AudioSource>();
  if (GameManager::instance) GameManager::instance->mainPlayer = this;
  StartCoroutine("InitLizeCamera", InitLizeCamera());
  // These pairs are ignored for the whole physics world, not just for this vehicle. A ragdoll
  // appears where the rider sat, and contact with the hull there would throw the two apart.
  engine::Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Ragdoll);
  engine::Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Motorcycle);
  // A slide's chute is ridden by the follower, not by physics: the hull leaving
  // a slide drops onto the water under the chute's end instead of scraping its seams.
  engine::Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Slides);
  // The camera animator belongs to the GameManager, not to the vehicle, so flags left by an
  // earlier vehicle's slide or crash have to be cleared here.
  if (engine::Animator* cam = CameraAnimator()) {
    for (const char* p : {"ThirdCam", "Crash", "splineCam", "farpos", "Water"})
      cam->SetBool(p, false);
  }
  if (!rgBody) engine::LogError("PlayerMove '" + gameObject()->name() + "': no Rigidbody to drive");
}

engine::Routine PlayerMove::InitLizeCamera() {
  // Waiting for the end of the frame lets a shot that becomes active during start-up be found.
  co_await engine::WaitForEndOfFrame{};
  engine::CameraShot* shot = engine::CameraShot::Active();
  if (!shot || !cameraTarget) co_return;
  shot->follow = cameraTarget->transform();
  shot->lookAt = cameraTarget->transform();
}

engine::Animator* PlayerMove::CameraAnimator() {
  GameManager* gm = GameManager::instance;
  return gm ? gm->bikeVirtualCamAnimator.get() : nullptr;
}

engine::Animator* PlayerMove::RiderAnimator() const {
  const IK_Snap_new* rider = characterIKSnap.get();
  return rider ? rider->anim.get() : nullptr;
}

// The sensor object set on the vehicle comes first; the rider model's own reference is the
// fallback. Callers must expect null when neither leads to a sensor.
BodyTrigger* PlayerMove::Sensor() const {
  if (bodyTrigger) {
    if (auto* sensor = bodyTrigger->GetComponent<BodyTrigger>()) return sensor;
  }
  const IK_Snap_new* rider = characterIKSnap.get();
  return rider ? rider->bodytrig.get() : nullptr;
}

// Only gates further pushes: a hull already above MaxSpeed is not slowed down. Without a body it
// is false.
bool PlayerMove::CheckSpeed() const { return rgBody && rgBody->speed() < MaxSpeed; }

bool PlayerMove::GroundTest() const {
  // Straight down, not along the hull: a hull tilted on the water is still on it.
  // The vehicle's own layer is left out: its hull is never the ground under it.
  const int ground = engine::Physics::DefaultRaycastLayers & ~LayerMask::Bit(LayerMask::Motorcycle);
  return engine::Physics::Raycast(transform()->position(), {0.0f, -1.0f, 0.0f}, GroundRayLength(),
                                  ground);
}

float PlayerMove::GroundRayLength() const {
  const engine::Collider* hull = playerCollider.get();
  if (!hull) hull = GetComponent<engine::BoxCollider>();
  if (!hull || hull->Shape().kind != engine::ColliderShape::Kind::Box) return kGroundRay;
  const engine::Vec3 half = hull->Shape().size * 0.5f;
  const engine::Transform* t = transform();
  // How far the hull reaches below its root now: a hull standing on its tail or
  // its nose still touches the water although its root is high above it.
  const float depth = std::abs(t->right().y) * half.x + std::abs(t->up().y) * half.y +
                      std::abs(t->forward().y) * half.z;
  // For a box with half extents (0.5, 0.5, 1.5), level gives a depth of 0.5 and adds nothing,
  // while standing on the nose gives 1.5 and adds 1.0. The max keeps a hull lying on a narrower
  // side from shortening the ray.
  return kGroundRay + std::max(0.0f, depth - half.y);
}

void PlayerMove::WatchCapsize() {
  // up().y is 1 when upright, 0 on the side and -1 upside down. One step in the air, on a slide or
  // upright enough sets the timer back to zero, so only an unbroken capsize counts.
  const bool capsized = !inAir && !splineActive && transform()->up().y < kCapsizedUp;
  capsizedSeconds = capsized ? capsizedSeconds + engine::Time::fixedDeltaTime() : 0.0f;
  if (capsizedSeconds < kCapsizeSeconds) return;
  // Several physics steps can run before Update sets crashed; restarting the timer keeps them from
  // reporting the same capsize again.
  capsizedSeconds = 0.0f;
  engine::Log("Capsized: the run ends as a crash");
  // Without a sensor the bare flag still brings Update to HandOverCrash, so the run ends either
  // way.
  if (BodyTrigger* sensor = Sensor())
    sensor->DeadPlayer();
  else
    crash = true;
}

// ---------------------------------------------------------------- physics step

void PlayerMove::FixedUpdate() {
  engine::Rigidbody* body = rgBody.get();
  // After a crash, or before control is given, the body is left alone: no push, no constraints, no
  // capsize watch.
  if (!isControllable || crashed || !body) return;
  const float v = VehicleVerticalAxis();
  accelerate = v > 0.0f;
  isMoving = v != 0.0f;
  reverse = v < 0.0f;
  // Must come before WatchCapsize, the branch below and Spray, which all rely on this step's
  // value.
  inAir = !GroundTest();
  body->constraints = kDrivingConstraints;
  WatchCapsize();
  engine::Animator* rider = RiderAnimator();
  if (!inAir) {
    Drive(v, rider);
  } else if (!splineActive) {
    // On a slide the follower owns the pose: a flip there would turn the axes a
    // fall moves along, and the rider could miss the spline it is to land on.
    const float h = engine::Input::GetAxis("Horizontal");
    // Torque about the hull's own X axis pitches it, which makes the front and back flips.
    body->AddRelativeTorque({h * rotSpeed * engine::Time::fixedDeltaTime(), 0.0f, 0.0f});
  }
  Spray();
  if (rider) rider->SetBool("InAir", inAir);
  if (engine::Animator* cam = CameraAnimator()) cam->SetBool("InAir", inAir);
}

void PlayerMove::Drive(float v, engine::Animator* rider) {
  // On a slide the follower moves the vehicle, so only the slide's sound is kept going here; the
  // first grounded step after the slide stops it.
  if (splineActive) {
    if (SplineAudio && !SplineAudio->isPlaying()) SplineAudio->Play();
    return;
  }
  if (SplineAudio && SplineAudio->isPlaying()) SplineAudio->Stop();
  engine::Rigidbody* body = rgBody.get();
  // v carries the sign, so one expression serves both directions. VelocityChange ignores mass:
  // with speed 50, v 1 and a 0.02 s step, each push adds 1 unit per second.
  const engine::Vec3 push = transform()->forward() * v * speed * engine::Time::fixedDeltaTime();
  const engine::Vec3 at = transform()->position() + forcePosition;
  if (accelerate && CheckSpeed())
    body->AddForceAtPosition(push, at, engine::ForceMode::VelocityChange);
  if (rider) rider->SetFloat("moveforw", accelerate ? 1.0f : 0.0f);
  if (reverse && CheckSpeed())
    body->AddForceAtPosition(push, at, engine::ForceMode::VelocityChange);
}

// Needs ground contact in either case; a slide only replaces the condition on speed.
void PlayerMove::Spray() {
  const bool moving = rgBody && rgBody->speed() > 1.0f;
  if (!(moving || splineActive) || inAir) return;
  if (leftPartticle) leftPartticle->Play();
  if (rightParticle) rightParticle->Play();
}

// ---------------------------------------------------------------- frame step

void PlayerMove::Update() {
  // crashed latches, so the handover runs once however long crash stays set.
  if (crash && !crashed) HandOverCrash();
  MotorSound();
}

void PlayerMove::HandOverCrash() {
  if (playerScript) playerScript->OnCrashed();
  if (cameraTarget) {
    cameraTarget->transform()->SetParent(transform());
    auto* follow = cameraTarget->GetComponent<FollowTargetFixedRotation>();
    const IK_Snap_new* rider = characterIKSnap.get();
    // The ragdoll exists only once CrashedIk has run. Without it the camera target still moves
    // under the vehicle, but its follow settings stay as they were.
    engine::GameObject* doll = rider ? rider->deadCharac.get() : nullptr;
    engine::Transform* hips = doll ? doll->transform()->FindDeep("mixamorig:Hips") : nullptr;
    if (follow && hips) {
      follow->target = hips->gameObject();
      follow->followRotation = false;
    }
  }
  crashed = true;
  isControllable = false;
}

void PlayerMove::MotorSound() {
  engine::AudioSource* motor = MovementAudio.get();
  if (!motor) return;
  // The motor is silent off the ground and on slides, and starts again by itself on the first
  // frame back.
  if (inAir || splineActive) {
    if (motor->isPlaying()) motor->Stop();
    return;
  }
  // Loudness follows speed: 15 out of a MaxSpeed of 30 gives 0.5. A MaxSpeed of zero gives silence
  // instead of a division by zero.
  motor->volume = rgBody && MaxSpeed > 0.0f ? rgBody->speed() / MaxSpeed : 0.0f;
  if (!motor->isPlaying()) motor->Play();
}

// Covers solid obstacles that the hull strikes; the rider's own trigger handles what it meets
// separately.
void PlayerMove::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("DeathTrigger")) return;
  if (BodyTrigger* sensor = Sensor()) sensor->DeadPlayer();
}

// ---------------------------------------------------------------- slides

void PlayerMove::SplinePosition(engine::Spline* spl, float splineSpeed, bool isEnter) {
  // Entering and leaving run the same switches with opposite values: follower, probe and slide
  // camera go on while gravity, hull collider and rider sensor go off, and leaving reverses each.
  // A new part of the slide state needs both directions too, or it would outlast the ride.
  RunnerController* follower = splineController.get();
  if (follower) {
    // Only a ride starts at the spline's beginning; leaving keeps the vehicle
    // where the slide let it go.
    if (isEnter && spl) follower->SwitchTo(spl, 0.0f, 0.0f);
    // Enabled only after the switch to the new spline, so the follower does not take a step on the
    // previous one.
    follower->SetEnabled(isEnter);
  }
  if (slideProbe) slideProbe->SetEnabled(isEnter);
  if (rgBody) rgBody->useGravity = !isEnter;
  splineActive = isEnter;
  if (engine::Animator* cam = CameraAnimator()) cam->SetBool("splineCam", isEnter);
  if (playerCollider) playerCollider->SetEnabled(!isEnter);
  if (bodyTrigger) {
    if (auto* sensor = bodyTrigger->GetComponent<engine::Collider>()) sensor->SetEnabled(!isEnter);
  }
  auto* post = engine::FindObjectOfType<engine::PostProcessing>();
  IK_Snap_new* rider = characterIKSnap.get();
  if (isEnter) {
    if (follower) {
      follower->Speed = splineSpeed;
      follower->SetSplineSpeed();
      follower->Spline = spl;
    }
    if (rider) rider->hands_In_The_Air();
    if (post) post->Switch(true, false);
  } else {
    if (post) post->Switch(false, false);
    if (rider) rider->hands_Down();
  }
}

// ---------------------------------------------------------------- flips and restarts

void PlayerMove::StuntsComplete(const std::string& FrontComp) {
  RaceEvents* hud = RaceEvents::Current();
  // Any other word earns nothing: no burst, no cheer, no points.
  if (FrontComp != "front" && FrontComp != "back") return;
  const bool front = FrontComp == "front";
  engine::ParticleSystem* burst = front ? frontflipParticle.get() : backflipParticle.get();
  if (burst) burst->Play();
  if (BodyTrigger* sensor = Sensor()) sensor->playWohSound();
  // The HUD is given the same 200 separately, so the two amounts must change together.
  score += 200;
  if (hud) hud->CountFlip(front, 200);
}

void PlayerMove::ResetToCheckpoint() {
  // A finished run, or one that has no checkpoint yet, is left as it is.
  if (isFinshed || !Checkpoint::lastPoint) return;
  Checkpoint::Reset();
  engine::Destroy(gameObject());
  if (GameManager::instance) GameManager::instance->timerEnabled = true;
}

void PlayerMove::ResetLevel() {
  if (isFinshed) return;
  score = 0;
  auto& e = engine::Engine::Get();
  e.LoadScene(e.ActiveSceneIndex());
}

}  // namespace game
