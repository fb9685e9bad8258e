#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Picture.h"

namespace engine {

struct Texture;

// A rectangle of the screen in pixels, origin at the lower-left corner (the screen's
// own coordinates, as touches and the UI use them).
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Reads back what the last frame drew. The window installs the real one; without a
// window there is no frame and every read comes back empty; tests install a fake.
// Read in a routine waiting for the end of the frame, so the frame is complete.
class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  // The rectangle, already inside the frame, as a picture with rows from the top.
  virtual Picture Read(const PixelRect& rect) = 0;
  // False when there is never a frame to read (no window).
  virtual bool HasFrames() const { return true; }

  static ScreenCapture& Current();
  // Replaces the current reader (the window backend, or a fake in tests). The engine
  // keeps it until Engine::Reset(), which brings back the empty one.
  static void Use(std::unique_ptr<ScreenCapture> capture);

  // The part of `rect` that lies on a screen of the given size (may be empty).
  static PixelRect ClampToScreen(const PixelRect& rect, int screenWidth, int screenHeight);
  // Reads `rect` of the last frame into `into` with its lower-left corner at `into`'s
  // (destX, destY) counted from the bottom, as a GPU read-back into a texture does;
  // the parts outside the frame or the texture are left alone. True when any pixel
  // was read.
  static bool ReadInto(Texture& into, const PixelRect& rect, int destX = 0, int destY = 0);
};

// No window, no frame: reads come back empty (headless runs).
class NoScreenCapture final : public ScreenCapture {
 public:
  Picture Read(const PixelRect& rect) override;
  bool HasFrames() const override { return false; }
};

// Draws a known pattern instead of reading a frame, and keeps every rectangle asked
// for, so tests can check what was captured: the pixel at screen (x, y) is
// (x mod 256, y mod 256, 128).
class FakeScreenCapture final : public ScreenCapture {
 public:
  Picture Read(const PixelRect& rect) override;
  static std::array<std::uint8_t, 3> PatternAt(int x, int y);
  std::vector<PixelRect> reads;
};

// RGB picture <-> RGBA texture (alpha 255); rows from the top in both.
void CopyToTexture(const Picture& picture, Texture& texture);
Picture PictureOf(const Texture& texture);

}  // namespace engine
