#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
class Rigidbody;
class Spline;
}  // namespace engine

namespace game {

class IK_Snap_new;
class PlayerScript;
class RunnerController;

// The player's vehicle: throttle and flip input become forces on its body, a
// short ray tells ground from air, and its statics are the race's shared switches.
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

  bool CheckSpeed() const;
  // The reward of a completed flip: "front" or "back".
  void StuntsComplete(const std::string& FrontComp);
  // The revive: a fresh vehicle at the last checkpoint, the timer running again.
  void ResetToCheckpoint();
  // The restart: the score cleared and the race scene reloaded.
  void ResetLevel();

  void Start() override;
};

}  // namespace game
