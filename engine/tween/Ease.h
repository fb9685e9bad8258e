#pragma once

namespace engine {

// Shapes of a tween's progress over time.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,
  OutElastic,
  OutBounce,
};

// Maps linear progress t (0..1) through the curve; every curve starts at 0 and ends at 1.
float EaseValue(Ease ease, float t);

}  // namespace engine
