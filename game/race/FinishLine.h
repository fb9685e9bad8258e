#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class Motorcycle_Controller;
class PlayerMove;

// One celebration animation played at the finish.
struct AnimationsPlay {
  engine::Ref<engine::Animator> animator;
  std::string animationName;
};

enum class FinshType { accelaccelerate = 0, brake = 1 };

// The trigger on the end segment: it stops the vehicle, starts the celebration
// and hands over to the completion (or ends a one-race trial).
class FinishLine final : public engine::Behaviour {
  FLUME_COMPONENT(FinishLine)
 public:
  std::vector<AnimationsPlay> animPlay;
  std::shared_ptr<engine::AudioClip> finshsound;
  engine::Ref<engine::AudioSource> audio_finsh;
  bool isFisnhed = false;
  engine::Ref<engine::GameObject> enableFireWorks;
  FinshType Ft = FinshType::accelaccelerate;
  engine::Ref<PlayerMove> Player;

  engine::Routine StopPlayer(engine::Ref<PlayerMove> Plyr);

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Celebrate();
  // The motorcycle's arrival: it brakes to a stop and the run is complete.
  void BikeArrives(Motorcycle_Controller& bike);
};

}  // namespace game
