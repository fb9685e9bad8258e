#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/ghost/GhostModel.h"
#include "game/ghost/GhostRun.h"

namespace engine {
class MeshRenderer;
class StateDrivenCamera;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Plays a recorded run over the race scene: the run just ridden (REPLAY on the result
// and failure screens) or a ghost file (the command line's --replay). The race stands
// still behind it; a copy of the vehicle and rider rides the recording at real speed,
// filmed by the race's cameras with the shots the run called for. Escape or CLOSE
// returns to where the race was.
class RaceReplay final : public engine::Behaviour {
  FLUME_COMPONENT(RaceReplay)
 public:
  // The replay of the running race; reads empty once its object is gone.
  static inline engine::Ref<RaceReplay> instance;

  // The replay's own panel (title, clock, CLOSE) and what it hides while it plays.
  engine::Ref<engine::GameObject> overlay;
  engine::Ref<engine::Text> clockText;
  std::vector<engine::Ref<engine::GameObject>> hideWhileOpen;
  // Called once the replay has closed (the command line's replay quits there).
  std::function<void()> onClose;

  // Plays the recording of the race now in the scene.
  bool OpenThisRace();
  // Plays this run; false (nothing changes) when it has no samples or no vehicle to copy.
  bool Open(const GhostRun& run);
  void Close();
  bool isOpen() const { return open_; }
  // Seconds into the replay, and the run's clock there.
  float clock() const { return clock_; }
  float raceTime() const { return raceTime_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Pose();
  void HidePlayer();
  void RestorePlayer();
  void TakeCamera();
  void GiveCameraBack();

  GhostRun run_;
  GhostModel model_;
  bool open_ = false;
  float clock_ = 0.0f;
  float raceTime_ = 0.0f;
  std::vector<std::pair<engine::Ref<engine::GameObject>, bool>> shown_;
  std::vector<engine::Ref<engine::MeshRenderer>> hiddenRenderers_;
  engine::Ref<engine::GameObject> cameraTarget_;
  engine::Ref<engine::StateDrivenCamera> rig_;
  engine::Ref<engine::Transform> rigFollow_, rigLookAt_;
  bool rigIgnoredTimeScale_ = false;
  std::array<bool, kGhostCameraBools.size()> bools_{};
};

}  // namespace game
