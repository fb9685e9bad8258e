#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

// Scales a canvas with the window. ScaleWithScreenSize keeps a layout made for
// `referenceResolution` in proportion: `matchWidthOrHeight` 0 follows the width,
// 1 the height, values between blend the two on a log scale (so a window twice as
// wide and half as high keeps scale 1 at 0.5). ConstantPixelSize uses `scaleFactor`.
class CanvasScaler final : public Component {
  FLUME_COMPONENT(CanvasScaler)
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // Expand: the smaller of the two ratios, so the whole reference layout fits in the
  // window whatever its shape (a window taller than the layout gets room above and below).
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  Vec2 referenceResolution{800.0f, 600.0f};
  float matchWidthOrHeight = 0.0f;  // read clamped to 0..1
  float scaleFactor = 1.0f;         // ConstantPixelSize only

  // The factor from canvas units to screen pixels for the current Screen size.
  // Unusable settings (a reference size or factor of zero or less, a window of no
  // size) give 1 with a log line.
  float ScaleFactor() const;

 private:
  mutable bool warned_ = false;
};

}  // namespace engine
