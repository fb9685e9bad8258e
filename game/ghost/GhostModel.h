#pragma once

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "game/ghost/GhostRun.h"

namespace game {

class PlayerScript;

// A copy of a vehicle body and its rider made of their looks only (no physics, no
// behaviours), posed from a recording: the ghost beside the player, or the vehicle a
// replay shows. See-through when its opacity is below 1.
class GhostModel {
 public:
  // Copies body `vehicle` and rider `character` of the player's set-up, seated as
  // the run recorded. False (nothing built) when the set-up has neither.
  bool Build(const PlayerScript& setup, const GhostRun& run, float opacity,
             const std::string& name);
  // Poses the copy between two samples (t from 0 at `a` to 1 at `b`).
  void Apply(const GhostPose& a, const GhostPose& b, float t);
  void Show(bool on);
  void Destroy();
  bool built() const { return static_cast<bool>(root_); }
  engine::Transform* root() const { return root_ ? root_->transform() : nullptr; }

  // The pose at race time t: the samples around it and how far between them.
  static void Find(const GhostRun& run, float raceTime, std::size_t& a, std::size_t& b, float& t);

 private:
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::GameObject> rider_;
  std::array<engine::Ref<engine::Transform>, kGhostBones.size()> bones_{};
};

}  // namespace game
