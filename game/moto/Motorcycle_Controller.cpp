/*
 * Turns player input into flags once per frame and turns those flags into wheel torque, body
 * torque and ground state once per physics step. Update reads the controls, counts flips and moves
 * the hip joint; FixedUpdate picks the gear, leans the body and casts a ray below each wheel. The
 * ray results feed the next lean, the engine volume and the animators of rider and camera. Setting
 * the static crash flag makes the next Update throw the rider off, after which crashed and
 * isControllable hold back input and driving. Those switches outlive the scene, so Start has to
 * set them again for each new vehicle.
 */
#include "game/moto/Motorcycle_Controller.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/CameraShot.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "game/events/RaceEvents.h"
#include "game/moto/CameraFollow2D.h"
#include "game/moto/IK_Snap1.h"
#include "game/race/Checkpoint.h"
#include "game/race/GameManager.h"
#include "game/rider/FollowTargetFixedRotation.h"
#include "game/rider/InvertAxis.h"
#include "game/rider/PlayerScript.h"

namespace game {

using engine::Input;
using engine::LayerMask;
using engine::Vec3;

namespace {

constexpr float kTiltThreshold = 0.07f;
constexpr float kGearChangeSpeed = 1.0f;
constexpr float kHopSpeedLimit = 5.0f;
constexpr float kHopFreshSeconds = 1.5f;

// The ground ray sees the course only, never the vehicle's own parts or its rider.
int GroundMask() {
  return engine::Physics::DefaultRaycastLayers & ~(1 << LayerMask::Motorcycle) &
         ~(1 << LayerMask::Ragdoll);
}

bool Landscape() {
  const auto o = Input::deviceOrientation();
  return o == engine::DeviceOrientation::LandscapeLeft ||
         o == engine::DeviceOrientation::LandscapeRight;
}

// A disabled follower counts as none, which sends the callers on to their other camera.
CameraFollow2D* SideViewCamera() {
  engine::Camera* cam = engine::Camera::main();
  auto* follow = cam ? cam->gameObject()->GetComponent<CameraFollow2D>() : nullptr;
  return follow && follow->IsEnabled() ? follow : nullptr;
}

// Without an active shot or a target nothing changes, so the camera keeps what it was following.
void ShotFollows(engine::Transform* t) {
  engine::CameraShot* shot = engine::CameraShot::Active();
  if (!shot || !t) return;
  shot->follow = t;
  shot->lookAt = t;
}

}  // namespace

Motorcycle_Controller::Motorcycle_Controller() {
  Expose("ResetLevel", &Motorcycle_Controller::ResetLevel);
  Expose("ResetToCheckpoint", &Motorcycle_Controller::ResetToCheckpoint);
}

// ---------------------------------------------------------------- first run

void Motorcycle_Controller::Start() {
  Input::SetMultiTouchEnabled(true);
  // These are static and survive a scene load: left set from the last run, crash would throw the
  // new rider off at once and isControllable would keep the bike dead. The score is not cleared
  // here; ResetLevel does that.
  crash = false;
  crashed = false;
  isControllable = true;
  engine::Time::SetTargetFrameRate(120);
  auto& e = engine::Engine::Get();
  if (engine::GameObject* g = e.Find("backflip particle"))
    backflipParticle = g->GetComponent<engine::ParticleSystem>();
  if (engine::GameObject* g = e.Find("frontflip particle"))
    frontflipParticle = g->GetComponent<engine::ParticleSystem>();
  playerScript = GetComponent<PlayerScript>();
  StartCoroutine("CameraSetUp", CameraSetUp());
  engine::Collider* hull = body ? body->GetComponent<engine::Collider>() : nullptr;
  for (int i = 0; i < 2; ++i) {
    engine::Rigidbody* w = Wheel(i);
    if (!w) continue;
    // The wheels overlap or sit close to the body, so contacts between them would fight the
    // joints.
    if (auto* c = w->GetComponent<engine::Collider>(); c && hull)
      engine::Physics::IgnoreCollision(hull, c);
    // The same value that scales the drive torque also caps the wheel's spin.
    w->maxAngularVelocity = speed;
    // Has to be saved before the first physics step, since SetWheelsLocked rebuilds the
    // constraints from this copy.
    wheelConstraints_[i] = w->constraints;
  }
  // Holds while the rider is seated; ThrowOff turns contacts between these two layers back on.
  engine::Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Ragdoll);
  engine::Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Motorcycle);
  if (body) audioSource = body->GetComponent<engine::AudioSource>();
  // CrashedIk reads two of these flags to decide whether the creature may appear, so they must not
  // carry over from an earlier run.
  if (engine::Animator* cam = CameraAnimator())
    for (const char* p : {"ThirdCam", "Crash", "farpos"}) cam->SetBool(p, false);
  // Only a log entry: the methods below test each part before using it, so an incomplete bike
  // stands still without failing.
  if (!body || !rearWheel || !frontWheel)
    engine::LogError("Motorcycle_Controller '" + gameObject()->name() +
                     "': body or wheels missing; it will not drive");
}

// Looks for the camera at the end of the frame. In 2D an enabled side-view follower takes the body
// as its target and ends the routine; in the other cases the active shot gets one of the two
// camera targets.
engine::Routine Motorcycle_Controller::CameraSetUp() {
  co_await engine::WaitForEndOfFrame{};
  if (is2D) {
    if (CameraFollow2D* side = SideViewCamera(); side && body) {
      side->target = body->gameObject();
      co_return;
    }
  }
  engine::GameObject* target = use2dCam ? cameraTarget2.get() : cameraTarget.get();
  if (target) ShotFollows(target->transform());
}

// Null when the scene has no GameManager, so the result must be tested at each use.
engine::Animator* Motorcycle_Controller::CameraAnimator() {
  GameManager* gm = GameManager::instance;
  return gm ? gm->bikeVirtualCamAnimator.get() : nullptr;
}

engine::Animator* Motorcycle_Controller::RiderAnimator() const {
  const IK_Snap1* rider = CharacterIK.get();
  return rider ? rider->anim.get() : nullptr;
}

engine::Rigidbody* Motorcycle_Controller::Wheel(int i) const {
  return i == 0 ? rearWheel.get() : frontWheel.get();
}

float Motorcycle_Controller::BodySpeed() const { return body ? body->speed() : 0.0f; }

// ---------------------------------------------------------------- frame

void Motorcycle_Controller::Update() {
  // During a stunt the input flags are not refreshed, yet FixedUpdate goes on using them: a
  // throttle held when the stunt began stays on until it ends.
  if (isControllable && !IK_Snap1::inStunt && !crashed) {
    ReadInput();
    DetectFlip();
    Lean();
  }
  // crash is the request and crashed the mark that it was carried out, which is why the pair lets
  // ThrowOff run once.
  if (crash && !crashed) ThrowOff();
  // Sound and reset keys stay outside the test above so that the player can still restart after a
  // crash.
  EngineSound();
  ResetKeys();
}

void Motorcycle_Controller::ReadInput() {
  if (isFinshed) {
    // Past the finish nothing the player does counts; the bike brakes to a stop.
    ClearInputs();
    brake = true;
    return;
  }
  if (forMobile) {
    ClearInputs();
    if (usingAccelerometer && Landscape()) {
      const float x = Input::acceleration().x;
      if (x > kTiltThreshold)
        left = true;
      else if (x < -kTiltThreshold)
        right = true;
    }
    ReadButtons();
    leftORright = left || right;
    return;
  }
  const float h = Input::GetAxisRaw("Horizontal");
  // One axis cannot point both ways, so left and right exclude each other here. Touch buttons can
  // set both, and then left wins in Lean and LeanTorque.
  leftORright = h != 0.0f;
  right = h > 0.0f;
  left = h < 0.0f;
  const float v = VehicleVerticalAxisRaw();
  accelerate = v > 0.0f || Input::GetJoystickButton(engine::PadButton::X);
  brake = v < 0.0f || Input::GetJoystickButton(engine::PadButton::B);
}

void Motorcycle_Controller::ReadButtons() {
  accelerate = Input::GetButton("Accelerate");
  brake = Input::GetButton("Brake");
  reverse = Input::GetButton("Reverse");
  left = Input::GetButton("Left");
  right = Input::GetButton("Right");
}

void Motorcycle_Controller::ClearInputs() {
  accelerate = brake = reverse = left = right = leftORright = false;
}

// Clears the flags at once instead of waiting for ReadInput, which does not run during a stunt.
// From here on both reset methods refuse to act.
void Motorcycle_Controller::Finish() {
  isFinshed = true;
  ClearInputs();
  brake = true;
}

// A flip is armed between 210 and 220 degrees and paid when the roll leaves through either end of
// the circle. Rolls of 200, 215, 300 and 325 arm at 215 and pay 100 at 325; rolls of 215, 100 and
// 25 pay 150 at 25. Disarming on payment keeps the following frames from paying again, and a frame
// that jumps right over the narrow window arms nothing.
int Motorcycle_Controller::CountFlip(float z) {
  if (z > 210.0f && z < 220.0f) flip = true;
  if (z > 320.0f && flip) {
    flip = false;
    return kBackFlipPoints;
  }
  if (z < 30.0f && flip) {
    flip = false;
    return kFrontFlipPoints;
  }
  return 0;
}

void Motorcycle_Controller::DetectFlip() {
  if (!body) return;
  const int points = CountFlip(body->transform()->eulerAngles().z);
  if (points == 0) return;
  engine::ParticleSystem* burst =
      points == kBackFlipPoints ? backflipParticle.get() : frontflipParticle.get();
  if (burst) burst->Play();
  auto* source = GetComponent<engine::AudioSource>();
  // A flip finished while this source is still playing gets its points but no second sound.
  if (source && backflipSound && !source->isPlaying()) source->PlayOneShot(backflipSound);
  score += points;
  // The HUD's tallies feed the result panel.
  if (RaceEvents* hud = RaceEvents::Current()) hud->CountFlip(points != kBackFlipPoints, points);
}

void Motorcycle_Controller::Lean() {
  engine::ConfigurableJoint* joint = hips.get();
  if (!joint) return;
  // The clamp matters on a long frame, as mix would overshoot the target with a share above 1. At
  // leanSpeed 2 and 60 frames per second the share is about 0.033.
  const float t = glm::clamp(leanSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  if (leftORright) {
    if (left) {
      const Vec3& to = inAir ? leanBackwardTargetPositionInAir : leanBackwardTargetPosition;
      joint->targetPosition = glm::mix(joint->targetPosition, to, t);
    } else if (right) {
      joint->targetPosition = glm::mix(joint->targetPosition, leanForwardTargetPosition, t);
    }
    // Lasts only until the next ground test, where SetInAir writes the flag again.
    if (engine::Animator* rider = RiderAnimator()) rider->SetBool("InAir", false);
  }
  if (justHopped) {
    // Ten times the lean rate, about a third of the way per frame at 60 frames per second. Coming
    // after the lean, it outweighs it while justHopped lasts.
    const float h = glm::clamp(leanSpeed * 10.0f * engine::Time::deltaTime(), 0.0f, 1.0f);
    joint->targetPosition = glm::mix(joint->targetPosition, bunnyHopTargetPosition, h);
  }
}

// The rider lets go: the ragdoll first, then the cameras, then every joint that
// held rider and vehicle together.
void Motorcycle_Controller::ThrowOff() {
  // Must come before CrashCameras, which aims at the ragdoll this call creates.
  if (IK_Snap1* rider = CharacterIK.get(); rider && rider->IsEnabled()) rider->CrashedIk();
  // The restart or revive offer the failure panel shows, as for the water vehicle.
  if (playerScript) playerScript->OnCrashed();
  // Moved under the vehicle's own object so that it no longer hangs from the part that carried it.
  if (cameraTarget) cameraTarget->transform()->SetParent(transform());
  CrashCameras();
  for (engine::Joint* j :
       {static_cast<engine::Joint*>(leftHand.get()), static_cast<engine::Joint*>(rightHand.get()),
        static_cast<engine::Joint*>(leftFoot.get()), static_cast<engine::Joint*>(rightFoot.get()),
        static_cast<engine::Joint*>(hips.get())})
    if (j) engine::Destroy(j);
  // The loose ragdoll may now strike the bike; Start switched this off for the ride.
  engine::Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Ragdoll, false);
  // In 3D the parts lose their constraints and can tumble freely; in 2D they keep the ones that
  // hold them.
  if (!is2D) {
    for (auto* b : {body.get(), frontFork.get(), rearFork.get(), frontWheel.get(), rearWheel.get()})
      if (b) b->constraints = engine::RigidbodyConstraints::None;
  }
  // Without these joints the wheels come away from the bike.
  for (int i = 0; i < 2; ++i)
    if (engine::Rigidbody* w = Wheel(i))
      if (auto* j = w->GetComponent<engine::ConfigurableJoint>()) engine::Destroy(j);
  // Stops driving in FixedUpdate as well as input in Update.
  isControllable = false;
  crashed = true;
}

void Motorcycle_Controller::CrashCameras() {
  const IK_Snap1* rider = CharacterIK.get();
  engine::GameObject* doll = rider ? rider->deadCharac.get() : nullptr;
  // Null when no ragdoll was made, and then the 2D cameras keep their present target.
  engine::Transform* dollHips = doll ? doll->transform()->FindDeep("mixamorig:Hips") : nullptr;
  if (is2D) {
    if (CameraFollow2D* side = SideViewCamera()) {
      if (dollHips) side->target = dollHips->gameObject();
      return;
    }
    // Without a side-view follower the camera target itself trails the ragdoll's hips. Its
    // rotation is cut off so that a tumbling body does not spin the view.
    auto* follow = cameraTarget ? cameraTarget->GetComponent<FollowTargetFixedRotation>() : nullptr;
    if (follow && dollHips) {
      follow->target = dollHips->gameObject();
      follow->followRotation = false;
    }
    return;
  }
  if (crashCamTarget) ShotFollows(crashCamTarget->transform());
}

// Despite its name, pitch ends up as the source's volume. At speed 10 and 60 frames per second it
// is 10 / 0.4 / 60, about 0.42; in the air it halves every frame, 0.42, 0.21, 0.105.
void Motorcycle_Controller::EngineSound() {
  if (onGround)
    pitch = BodySpeed() / 0.4f * engine::Time::deltaTime();
  else
    pitch = glm::mix(pitch, 0.0f, 0.5f);
  if (audioSource) audioSource->volume = pitch;
}

void Motorcycle_Controller::ResetKeys() {
  // R unless the player bound RESTART elsewhere.
  if (Input::GetButtonDown("ResetLevel")) {
    ResetLevel();
    // A reload makes a checkpoint reset in the same frame pointless, so the second key is not
    // looked at.
    return;
  }
  if (Input::GetKeyDown(engine::KeyCode::C) || Input::GetButtonDown("ResetToCheckpoint"))
    ResetToCheckpoint();
}

void Motorcycle_Controller::ResetLevel() {
  if (isFinshed) return;
  // The score is static and reloading the scene would not clear it.
  score = 0;
  auto& e = engine::Engine::Get();
  e.LoadScene(e.ActiveSceneIndex());
}

void Motorcycle_Controller::ResetToCheckpoint() {
  if (isFinshed || !Checkpoint::lastPoint) return;
  // The vehicle is destroyed only after Checkpoint::Reset reports success; otherwise the player
  // would be left with no bike.
  if (!Checkpoint::Reset()) return;
  engine::Destroy(gameObject());
  if (GameManager::instance) GameManager::instance->timerEnabled = true;
}

// ---------------------------------------------------------------- hop

void Motorcycle_Controller::Hop(float direction) {
  // One wheel on the ground is enough to hop, but the bike must be slower than 5.
  if (!body || (inAir && inAirFrontWheel) || BodySpeed() >= kHopSpeedLimit) return;
  // With the default multipliers and direction 1 the impulse is 30 sideways and 50 upwards.
  body->AddForce({hopHorizontalMultiplier * direction, hopVerticalMultiplier, 0.0f},
                 engine::ForceMode::Impulse);
  // Restarting the timer gives a second hop its full time; the earlier routine would otherwise
  // clear justHopped too soon.
  StopCoroutine("JustHoppedBool");
  StartCoroutine("JustHoppedBool", JustHoppedBool());
}

engine::Routine Motorcycle_Controller::JustHoppedBool() {
  justHopped = true;
  co_await engine::WaitForSeconds{kHopFreshSeconds};
  justHopped = false;
}

// ---------------------------------------------------------------- physics step

void Motorcycle_Controller::FixedUpdate() {
  if (!isControllable) {
    if (dirt) dirt->Stop();
    return;
  }
  Drive();
  if (!crashed) LeanTorque();
  // Runs last, so Drive and LeanTorque work with the ground state found in the previous step.
  GroundTest();
}

// Works from its arguments alone and changes no member. Throttle in reverse at speed 3 locks the
// wheels and keeps the gear; at 0.8 the wheels are still locked but the returned gear is forward.
Motorcycle_Controller::Gear Motorcycle_Controller::ShiftGear(bool accelerate, bool brake,
                                                             bool reverse, bool inReverse,
                                                             float bodySpeed) {
  Gear g;
  g.inReverse = inReverse;
  const bool slow = bodySpeed < kGearChangeSpeed;
  // Throttle while in reverse, or reverse while going forward, brakes first: the
  // gear changes only once the vehicle has all but stopped.
  const bool throttleInReverse = accelerate && !brake && inReverse;
  const bool reverseGoingForward = reverse && !brake && !inReverse;
  // Only the returned gear changes here. The drive flags below use the old one, so torque in the
  // new direction starts on the next step.
  if (throttleInReverse && slow) g.inReverse = false;
  if (reverseGoingForward && slow) g.inReverse = true;
  g.lockWheels = brake || throttleInReverse || reverseGoingForward;
  g.driveForward = accelerate && !brake && !inReverse;
  g.driveBackward = reverse && !brake && inReverse;
  return g;
}

void Motorcycle_Controller::Drive() {
  const Gear g = ShiftGear(accelerate, brake, reverse, inReverse, BodySpeed());
  SetWheelsLocked(g.lockWheels);
  const float step = engine::Time::fixedDeltaTime();
  // This is a quaternion component between -1 and 1, not an angle in degrees, so it shifts the mix
  // below by at most 0.5.
  const float z = transform()->localRotation().z;
  // With speed 60, no roll and a step of 0.02 this is -30 * 0.02 = -0.6, against 0.12 for
  // backward, so reverse pulls with a fifth of the strength.
  const float forward = glm::mix(z, -speed, 0.5f) * step;
  const float backward = speed / 10.0f * step;
  for (int i = 0; i < 2; ++i) {
    engine::Rigidbody* w = Wheel(i);
    if (!w) continue;
    if (g.driveForward)
      w->AddRelativeTorque({0.0f, 0.0f, forward}, engine::ForceMode::Impulse);
    else if (g.driveBackward)
      w->AddRelativeTorque({0.0f, 0.0f, backward}, engine::ForceMode::Impulse);
  }
  inReverse = g.inReverse;
}

// Builds on the saved constraints instead of the current ones, so unlocking gives back exactly
// what the wheel started with.
void Motorcycle_Controller::SetWheelsLocked(bool locked) {
  for (int i = 0; i < 2; ++i)
    if (engine::Rigidbody* w = Wheel(i))
      w->constraints =
          wheelConstraints_[i] | (locked ? engine::RigidbodyConstraints::FreezeRotation : 0);
}

void Motorcycle_Controller::LeanTorque() {
  if (!body) return;
  const float step = engine::Time::fixedDeltaTime();
  // Grows with the square of the speed: at the default strength it is 15 at speed 10, 60 at speed
  // 20 and nothing at a standstill.
  const float wheelie = wheelieStrength * BodySpeed() * BodySpeed() / 100.0f;
  const Vec3 up = body->transform()->up() * wheelie;
  const float bodyZ = body->transform()->position().z;
  if (left) {
    // Leaning back goes by the rear wheel's ground state and leaning forward by the front wheel's,
    // the wheel the bike pivots on in each case.
    const float t = inAir ? inAirRotationSpeed : groundedWeightFactor;
    body->AddTorque({0.0f, 0.0f, t * 100.0f * step});
    if (frontWheel) {
      const Vec3 at = frontWheel->transform()->position();
      // Pushes half a unit below the wheel's centre but at the body's own depth, so the force does
      // not also twist the bike sideways out of its plane.
      body->AddForceAtPosition(up, {at.x, at.y - 0.5f, bodyZ});
    }
  } else if (right) {
    const float t = inAirFrontWheel ? inAirRotationSpeed : groundedWeightFactorFrontWheel;
    body->AddTorque({0.0f, 0.0f, -t * 100.0f * step});
    if (rearWheel) {
      const Vec3 at = rearWheel->transform()->position();
      body->AddForceAtPosition(up, {at.x, at.y - 0.5f, bodyZ});
    }
  }
}

void Motorcycle_Controller::GroundTest() {
  const Vec3 down{0.0f, -1.0f, 0.0f};
  // Fills hit, from which GroundParticle learns what the wheel is on, so the ray has to come
  // before that call. A missing wheel counts as being in the air.
  if (rearWheel && engine::Physics::Raycast(rearWheel->transform()->position(), down, hit,
                                            kGroundRay, GroundMask())) {
    GroundParticle();
    inAir = false;
  } else {
    inAir = true;
    if (Particle) {
      if (auto* ps = Particle->GetComponent<engine::ParticleSystem>()) ps->Stop();
      if (auto* a = Particle->GetComponent<engine::AudioSource>()) a->Stop();
    }
  }
  inAirFrontWheel = !(frontWheel && engine::Physics::Raycast(frontWheel->transform()->position(),
                                                             down, kGroundRay, GroundMask()));
  // The bike is airborne only with both wheels off the ground; in a wheelie onGround stays true.
  SetInAir(inAir && inAirFrontWheel);
}

void Motorcycle_Controller::SetInAir(bool airborne) {
  onGround = !airborne;
  if (engine::Animator* cam = CameraAnimator()) cam->SetBool("InAir", airborne);
  if (engine::Animator* rider = RiderAnimator()) rider->SetBool("InAir", airborne);
  // The landing hook fires once per touch-down; a phone build would buzz here.
  impactVibrate = !airborne;
}

void Motorcycle_Controller::GroundParticle() {
  const engine::GameObject* ground = hit.collider ? hit.collider->gameObject() : nullptr;
  for (HitGround& kind : hitGround) {
    if (!ground || !ground->CompareTag(kind.tag)) {
      kind.grounded = false;
      continue;
    }
    kind.grounded = true;
    // The spray is made once, by the first matching ground that has a prefab, and then reused;
    // later grounds only change its colour and sound.
    if (!Particle && kind.brakeParticlePrefab && rearWheel && body) {
      const Vec3 w = rearWheel->transform()->position();
      engine::GameObject* spray =
          engine::Instantiate(kind.brakeParticlePrefab.get(), {w.x, w.y - 0.15f, w.z},
                              engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
      spray->SetName("WheelParticle");
      // Hung on the body, not the wheel, so that it travels with the bike without spinning.
      spray->transform()->SetParent(body->transform());
      if (!spray->GetComponent<engine::AudioSource>()) spray->AddComponent<engine::AudioSource>();
      Particle = spray;
    }
    if (!Particle) continue;
    auto* ps = Particle->GetComponent<engine::ParticleSystem>();
    auto* audio = Particle->GetComponent<engine::AudioSource>();
    if (ps) ps->main.startColor = kind.brakeColor;
    // The clip is not swapped while one is playing, so a new ground's sound waits until the old
    // one has stopped.
    if (audio && audio->clip != kind.groundSound && !audio->isPlaying())
      audio->clip = kind.groundSound;
    // Forward spray needs both throttle and some speed, while reverse needs no speed. GroundTest
    // calls this before updating onGround and inAir, so both still hold the previous step's values
    // and reverse spray begins one step after landing.
    const bool spraying =
        (BodySpeed() > 0.5f && accelerate) || (reverse && !crash && onGround && !inAir);
    if (spraying) {
      if (ps) ps->Play();
      if (audio && audio->clip && !audio->isPlaying()) audio->Play();
      // Speed 50 gives a quarter of the volume, and 200 or more gives all of it.
      if (audio) audio->volume = glm::clamp(BodySpeed() / 200.0f, 0.0f, 1.0f);
    } else {
      if (ps) ps->Stop();
      if (audio) audio->Stop();
    }
  }
}

}  // namespace game
