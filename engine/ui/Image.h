#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A picture (a sprite, or a flat colour without one). Filled images draw only a
// part of themselves, `fillAmount` 0..1, for bars and countdown circles.
class Image final : public Graphic {
  FLUME_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
  // 1 right, 2 top, 3 left (where the sweep starts).
  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; not-a-number gives 0 with a log line.
  void SetFillAmount(float amount);

  // For horizontal and vertical fills, the part of the screen rectangle that is
  // drawn; the whole rectangle otherwise (radial fills are swept by the renderer).
  Rect FilledScreenRect() const;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine
