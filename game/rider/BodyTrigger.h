#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class Motorcycle_Controller;
class PlayerMove;

// The rider's body sensor, a trigger around the rider: anything it meets kills
// the rider except the course's marker volumes. It is also the rider's sound
// board: crash cries, cheers, splashes and bystander hits.
class BodyTrigger final : public engine::Behaviour {
  FLUME_COMPONENT(BodyTrigger)
 public:
  using Clip = std::shared_ptr<engine::AudioClip>;
  using Source = engine::Ref<engine::AudioSource>;

  static inline bool finish = false;

  Clip bonesCrackSound, hitSound, hitSound_Girl, hitSound_Kid, oohCrowdSound, coinCollectSound,
      FailedSound, stuntsSound, Female_hitSound, Male_hitSound, miscellaneus_sound, waterSplash,
      waterSpray;
  std::array<Clip, 2> CharacterSounds;
  Source bonesCrackSC, hitSC, hitSC_Girl, hitSC_Kid, oohCrowdSC, stuntSoundSC, Female_hitSoundSC,
      Male_hitSoundSC, miscellaneus_soundSC, waterSplash_SC, waterSpray_SC, coinCollectSC;
  engine::Ref<PlayerMove> pm;
  bool nextLevel = false;
  // The motorcycle this sensor rides on, if it rides on one; its crash flag is
  // the one this sensor raises and reads.
  engine::Ref<Motorcycle_Controller> mc;

  // Kills the rider: the crash flag, the crash look, the cries, the sensor off.
  void DeadPlayer();
  // A sound by the kind of thing that was hit ("Girl", "Boy", "Ball", ...).
  void PlaySound(const std::string& soundType);
  // The rider's cheer, unless it is already playing.
  void playWohSound();

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  Source MakeSource(const Clip& clip);
  static bool IsExempt(const engine::GameObject& other);
  bool CrashFlag() const;
  void RaiseCrashFlag();
  static void PlayUnlessPlaying(const Source& source);
};

}  // namespace game
