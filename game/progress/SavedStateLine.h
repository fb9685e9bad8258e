#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

// A line that tells whether the player's progress is on disk: the quit prompt's
// reassurance says so only when the save file and the preference store hold what the
// game holds, and warns when a write failed (a full disk, a read-only folder).
class SavedStateLine final : public engine::Behaviour {
  FLUME_COMPONENT(SavedStateLine)
 public:
  static constexpr const char* kSaved = "Your progress is saved.";
  static constexpr const char* kNotSaved = "Your latest progress could not be saved!";

  engine::Ref<engine::Text> label;

  // Each time the line comes into view it looks again.
  void OnEnable() override;
};

}  // namespace game
