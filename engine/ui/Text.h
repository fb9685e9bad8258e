#pragma once

#include <functional>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A line or block of text. With best fit on, the renderer draws at the largest
// size between the min and max sizes that fits the rectangle (FitFontSize).
class Text final : public Graphic {
  FLUME_COMPONENT(Text)
 public:
  std::string text;
  std::string font = "DejaVuSans";
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  float lineSpacing = 1.0f;

  // Measures the text at a font size, in canvas units (the renderer's font metrics).
  using Measure = std::function<Vec2(const std::string& text, int fontSize)>;
  // The font size to draw at inside `box`: `fontSize` without best fit; with it, the
  // largest size in [min, max] whose measure fits, or the min size when none does.
  int FitFontSize(const Measure& measure, Vec2 box) const;
};

}  // namespace engine
