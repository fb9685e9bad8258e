#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class ConfigurableJoint;
class HingeJoint;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

class IK_Snap1;
class PlayerScript;

// One kind of ground the rear wheel can ride on, with the spray and sound it throws up.
struct HitGround {
  std::string tag = "street";
  bool grounded = false;
  engine::Ref<engine::GameObject> brakeParticlePrefab;
  std::shared_ptr<engine::AudioClip> groundSound;
  engine::Vec4 brakeColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// The stunt motorcycle: a body, two forks and two wheels joined by joints, with
// a rider held on by hand, foot and hip joints. Wheel torque drives it, the hip
// joint leans the rider, a force at a wheel pulls wheelies, the body's roll
// counts flips, and a crash throws the rider off.
class Motorcycle_Controller final : public engine::Behaviour {
  FLUME_COMPONENT(Motorcycle_Controller)
 public:
  // The run's shared switches; they outlive the vehicle and the scene.
  static inline bool crash = false;
  static inline bool crashed = false;
  static inline bool isControllable = true;
  static inline int score = 0;
  static inline bool hasEnterenCheckpoint = false;

  static constexpr int kBackFlipPoints = 100;
  static constexpr int kFrontFlipPoints = 150;
  // How far below each wheel's centre the ground is looked for.
  static constexpr float kGroundRay = 0.6f;

  engine::Ref<engine::GameObject> Particle;
  std::vector<HitGround> hitGround{HitGround{}};
  engine::Ref<PlayerScript> playerScript;
  bool forMobile = false;
  bool is2D = false;
  bool usingAccelerometer = false;
  engine::Ref<engine::GameObject> mobileButtons;
  bool isFinshed = false;
  engine::Ref<engine::Rigidbody> body, frontFork, rearFork, frontWheel, rearWheel;
  float speed = 60.0f;
  float groundedWeightFactor = 20.0f;
  float groundedWeightFactorFrontWheel = 100.0f;
  float inAirRotationSpeed = 10.0f;
  float wheelieStrength = 15.0f;
  float hopVerticalMultiplier = 50.0f;
  float hopHorizontalMultiplier = 30.0f;
  bool inReverse = false;
  engine::Ref<engine::HingeJoint> leftHand, rightHand, leftFoot, rightFoot;
  engine::Ref<engine::ConfigurableJoint> hips;
  bool use2dCam = false;
  engine::Ref<engine::GameObject> cameraTarget, cameraTarget2, crashCamTarget;
  engine::Vec3 leanBackwardTargetPosition{0.0f};
  engine::Vec3 leanBackwardTargetPositionInAir{0.0f};
  engine::Vec3 leanForwardTargetPosition{0.0f};
  engine::Vec3 leanForwardTargetPositionInAir{0.0f};
  float leanSpeed = 2.0f;
  engine::Vec3 bunnyHopTargetPosition{0.0f};
  bool justHopped = false;
  engine::Ref<engine::ParticleSystem> dirt;
  engine::Ref<engine::ParticleSystem> backflipParticle, frontflipParticle;
  std::shared_ptr<engine::AudioClip> backflipSound;
  engine::RaycastHit hit;
  bool onGround = false;
  bool inAir = false;
  bool inAirFrontWheel = false;
  engine::Ref<engine::AudioSource> audioSource;
  float pitch = 0.0f;
  bool flip = false;
  bool accelerate = false, brake = false, reverse = false, left = false, right = false,
       leftORright = false;
  float ForceAfterDead = 30.0f;
  engine::Ref<IK_Snap1> CharacterIK;
  float startdelay = 3.0f;
  bool impactVibrate = false;

  Motorcycle_Controller();
  Motorcycle_Controller(const Motorcycle_Controller&) = default;

  // A hop off the ground, sideways by `direction`, while slow enough.
  void Hop(float direction);
  engine::Routine JustHoppedBool();
  void ResetLevel();
  void ResetToCheckpoint();
  void GroundParticle();
  // The run is over at the finish: the inputs let go and stay let go.
  void Finish();

  // The flip tally for one frame's roll angle (degrees, 0..360): 0 nothing,
  // otherwise the points the completed flip pays. Arms and disarms `flip`.
  int CountFlip(float rollDegrees);
  // The wheel lock and gear for one step, from this step's inputs.
  struct Gear {
    bool lockWheels = false;
    bool driveForward = false;
    bool driveBackward = false;
    bool inReverse = false;
  };
  static Gear ShiftGear(bool accelerate, bool brake, bool reverse, bool inReverse, float bodySpeed);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  engine::Routine CameraSetUp();
  void ReadInput();
  void ReadButtons();
  void DetectFlip();
  void Lean();
  void ThrowOff();
  void CrashCameras();
  void EngineSound();
  void ResetKeys();
  void Drive();
  void LeanTorque();
  void GroundTest();
  void SetInAir(bool airborne);
  void SetWheelsLocked(bool locked);
  void ClearInputs();
  float BodySpeed() const;
  // 0 the rear wheel, 1 the front wheel.
  engine::Rigidbody* Wheel(int i) const;
  engine::Animator* RiderAnimator() const;
  static engine::Animator* CameraAnimator();

  // The wheels' constraints as the template gives them; a lock adds the spin axis.
  int wheelConstraints_[2] = {0, 0};
};

}  // namespace game
