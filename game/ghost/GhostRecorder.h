#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "game/ghost/GhostRun.h"

namespace engine {
class Animator;
}

namespace game {

class PlayerMove;

// Records a race 30 times a second of game time: the vehicle's pose, the rider's
// bones and whether the rider is aboard, which camera shots were called for, and
// the race clock; the checkpoints passed and the end.
class GhostRecorder {
 public:
  // Starts a recording of the player's vehicle (its rider seated as it is now).
  void Begin(const GhostCourse& course, const PlayerMove& player, int vehicle, int character);
  bool recording() const { return recording_; }
  // Takes a sample when a 30th of a second has gathered since the last one.
  void Step(float dt, const PlayerMove& player, float raceTime, const engine::Animator* camera);
  void Checkpoint(float raceTime) { run_.checkpointTimes.push_back(raceTime); }
  // The end of the race: its time and whether it was completed. Samples go on
  // (the roll-out after the finish, the crash) until Stop.
  void End(float raceTime, bool completed);
  void Stop() { recording_ = false; }
  const GhostRun& run() const { return run_; }

  // One sample of the player as it stands.
  GhostPose Sample(const PlayerMove& player, float raceTime, const engine::Animator* camera);

 private:
  // The rider's kept bones, found once per rider (a revive brings a new one).
  void FindBones(const engine::Transform* rider);

  GhostRun run_;
  engine::Ref<engine::Transform> rider_;
  std::array<engine::Ref<engine::Transform>, kGhostBones.size()> bones_{};
  bool recording_ = false;
  float gathered_ = 0.0f;
};

}  // namespace game
