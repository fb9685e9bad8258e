#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// A picture in memory: RGBA bytes, row by row from the top. `version` goes up on
// every edit so the renderer knows to upload it again (screen captures change often).
struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 0;

  Texture() = default;
  Texture(int w, int h) { Resize(w, h); }

  // Sizes below zero are refused with a log line and leave an empty picture.
  void Resize(int w, int h);
  bool Valid() const {
    return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
  }
  // Out-of-range pixels are ignored on write and read as transparent black.
  void SetPixel(int x, int y, std::array<std::uint8_t, 4> color);
  std::array<std::uint8_t, 4> GetPixel(int x, int y) const;
  void Fill(std::array<std::uint8_t, 4> color);
  void MarkChanged() { ++version; }
};

}  // namespace engine
