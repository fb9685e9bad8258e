#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

// Coverage of a block of text, one byte a pixel, rows from the top.
struct TextBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> alpha;
};

// How a block of text is laid out: font file name (without ".ttf"), size in pixels, the
// width lines wrap at (0: only at line breaks), line alignment and line spacing.
struct TextStyle {
  std::string font = "DejaVuSans";
  int pixelSize = 14;
  float wrapWidth = 0.0f;
  enum class Align { Left, Center, Right } align = Align::Left;
  float lineSpacing = 1.0f;
};

// Lays out and rasterises UI text with SDL_ttf and the fonts installed on the system
// (DejaVu from the distribution's font folders). CPU only, so it works without a window.
class TextRasteriser {
 public:
  TextRasteriser();
  ~TextRasteriser();
  TextRasteriser(const TextRasteriser&) = delete;
  TextRasteriser& operator=(const TextRasteriser&) = delete;

  // False (with one log line per font) when the font cannot be found or opened.
  bool HasFont(const std::string& font);
  // The laid-out size in pixels: the widest line and the lines' total height.
  Vec2 Measure(const std::string& text, const TextStyle& style);
  // False when there is nothing to draw (no font, empty text).
  bool Render(const std::string& text, const TextStyle& style, TextBitmap& out);
  // The lines the text breaks into at the style's wrap width.
  std::vector<std::string> Lines(const std::string& text, const TextStyle& style);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
