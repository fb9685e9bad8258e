#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

// Tells the player when progress could not be written (a full disk, a read-only
// folder): whenever a save-file or preference-store write fails, its panel shows for
// a few seconds of real time, over whatever scene is open. The game keeps running;
// the next change writes everything again. One instance survives scene loads; a
// second one removes itself.
class SaveProblemNotice : public engine::Behaviour {
  FLUME_COMPONENT(SaveProblemNotice)
 public:
  static constexpr const char* kText = "progress could not be saved";

  engine::Ref<engine::GameObject> panel;  // shown while the notice is up
  float showSeconds = 4.0f;

  static engine::Ref<SaveProblemNotice> instance;

  void Awake() override;
  void Update() override;
  bool Showing() const;

 private:
  std::uint64_t seenFailures_ = 0;
  double hideAt_ = 0.0;
};

}  // namespace game
