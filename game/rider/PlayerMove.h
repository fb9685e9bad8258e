#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
struct Collision;
class ParticleSystem;
class Rigidbody;
class Spline;
}  // namespace engine

namespace game {

class BodyTrigger;
class IK_Snap_new;
class PlayerScript;
class RunnerController;

// The player's vehicle: throttle and flip input become forces on its body, a
// short ray tells ground from air, a hull left capsized on the water crashes, and
// its statics are the race's shared switches.
class PlayerMove final : public engine::Behaviour {
  FLUME_COMPONENT(PlayerMove)
 public:
  // The race's shared switches; they outlive the vehicle and the scene.
  static inline bool crash = false;
  static inline bool hasEnterenCheckpoint = false;
  static inline int score = 0;
  static inline bool isControllable = true;
  static inline bool crashed = false;

  engine::Ref<engine::Rigidbody> rgBody;
  float speed = 30.0f;
  float idleSpeed = 10.0f;
  float VelocityCheck = 0.0f;
  float rotSpeed = 550000.0f;
  float MaxSpeed = 30.0f;
  bool flip = false;
  engine::Vec3 forcePosition{0.0f};
  engine::Ref<engine::GameObject> cameraTarget;
  engine::Ref<RunnerController> splineController;
  engine::Ref<engine::GameObject> cameraTargetDefault;
  engine::Ref<engine::GameObject> bodyTrigger;
  bool splineActive = false;
  float mTF = 0.0f;
  engine::Ref<engine::Spline> Spline;
  engine::Ref<engine::ParticleSystem> leftPartticle;
  engine::Ref<engine::ParticleSystem> rightParticle;
  engine::Ref<engine::ParticleSystem> backflipParticle;
  engine::Ref<engine::ParticleSystem> frontflipParticle;
  engine::Ref<IK_Snap_new> characterIKSnap;
  bool inAir = false;
  bool isFinshed = false;
  engine::Ref<PlayerScript> playerScript;
  engine::Ref<engine::Collider> playerCollider;
  int testval = 0;
  engine::Ref<engine::AudioSource> playeraudio;
  engine::Ref<engine::AudioSource> MovementAudio;
  engine::Ref<engine::AudioSource> SplineAudio;
  float boneWeight = 0.5f;
  bool isMoving = false;
  bool accelerate = false;
  bool reverse = false;
  // A small trigger tagged "Player" that is on only while riding a slide, when
  // the hull and the body sensor are off: it is what the slide's exit trigger sees.
  engine::Ref<engine::Collider> slideProbe;

  // How far straight below its root a level vehicle looks for ground; a tilted hull
  // looks as much farther as it reaches deeper.
  static constexpr float kGroundRay = 0.3f;
  // A hull whose up axis points this low (tilted past about 78 degrees) lies capsized;
  // lying so on the water this long ends the run as a crash.
  static constexpr float kCapsizedUp = 0.2f;
  static constexpr float kCapsizeSeconds = 2.0f;
  // Game time the hull has lain capsized on the water without a break.
  float capsizedSeconds = 0.0f;
  // Frozen while driving: position along world X and rotation about world Y.
  static constexpr int kDrivingConstraints = 34;

  bool CheckSpeed() const;
  // Hands the vehicle to the slide follower on `spl` (isEnter) or takes it back.
  void SplinePosition(engine::Spline* spl, float splineSpeed, bool isEnter);
  // Points the live camera shot at `cameraTarget` once the frame has been drawn.
  engine::Routine InitLizeCamera();
  // The ground test: a short ray straight down from the vehicle's root that reaches
  // as far below the hull's lowest point as it does below a level hull.
  bool GroundTest() const;
  float GroundRayLength() const;
  // The reward of a completed flip: "front" or "back".
  void StuntsComplete(const std::string& FrontComp);
  // The revive: a fresh vehicle at the last checkpoint, the timer running again.
  void ResetToCheckpoint();
  // The restart: the score cleared and the race scene reloaded.
  void ResetLevel();

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void Drive(float v, engine::Animator* rider);
  void WatchCapsize();
  void Spray();
  void HandOverCrash();
  void MotorSound();
  engine::Animator* RiderAnimator() const;
  BodyTrigger* Sensor() const;
  static engine::Animator* CameraAnimator();
};

}  // namespace game
