#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

// Tells the player when progress could not be written (a full disk, a read-only
// folder): whenever a save-file or preference-store write fails, its panel shows for
// a few seconds of real time, over whatever scene is open. The game keeps running;
// the next change writes everything again. It also tells what the start's load had
// to do about a damaged or missing save (restored from the backup, or started anew
// with a copy kept) and about a damaged preference store, for longer, since those
// texts are longer; several wait their turn. Writes that failed before the notice
// existed (a read-only folder at start) show as well. One instance survives scene
// loads; a second one removes itself.
class SaveProblemNotice : public engine::Behaviour {
  FLUME_COMPONENT(SaveProblemNotice)
 public:
  static constexpr const char* kText = "progress could not be saved";

  engine::Ref<engine::GameObject> panel;  // shown while the notice is up
  engine::Ref<engine::Text> label;        // the panel's line
  float showSeconds = 4.0f;
  float recoverySeconds = 10.0f;
  engine::Vec2 recoverySize{1180.0f, 84.0f};  // the panel for the load's longer text

  static engine::Ref<SaveProblemNotice> instance;

  void Awake() override;
  void Update() override;
  bool Showing() const;
  // The line the panel shows (or last showed).
  std::string Text() const;

 private:
  struct Line {
    std::string text;
    float seconds;
    engine::Vec2 size;
  };
  void Queue(Line line);
  void Show(const Line& line);

  std::deque<Line> waiting_;
  std::uint64_t seenFailures_ = 0;
  double hideAt_ = 0.0;
  engine::Vec2 failureSize_{0.0f, 0.0f};  // the panel's own size, taken when it first shows
};

}  // namespace game
