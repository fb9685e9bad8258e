#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace game {

// The start segment's 3D sign: it shows the text of the text component on its object
// (the HUD's `currentOpenedLevel`: the level number, "BONUS" or "PARK") as block
// letters of seven segments each, built as child shapes whenever the text changes.
class LevelSign final : public engine::Behaviour {
  FLUME_COMPONENT(LevelSign)
 public:
  float glyphHeight = 2.0f;
  engine::Vec4 color{1.0f, 0.84f, 0.1f, 1.0f};

  // The segments lit for a character (bit 0 top, then clockwise, bit 6 the middle); 0 when
  // it has no seven-segment form.
  static int SegmentsOf(char c);
  const std::string& shown() const { return shown_; }

  void Update() override;

 private:
  void Build(const std::string& text);
  std::string shown_;
  bool built_ = false;
};

}  // namespace game
