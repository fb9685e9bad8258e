/*
 * Resizes and edits an RGBA byte picture, checking bounds before each single-pixel access and
 * raising the version after every edit it carries out.
 */
#include "engine/ui/Texture.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void Texture::Resize(int w, int h) {
  if (w < 0 || h < 0) {
    LogError("Texture.Resize: size " + std::to_string(w) + "x" + std::to_string(h) +
             " is negative; the texture is left empty");
    w = 0;
    h = 0;
  }
  width = w;
  height = h;
  // The cast makes the whole product use size_t instead of int. Assigning also wipes the old
  // pixels, so a resize keeps nothing of the picture.
  rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  MarkChanged();
}

void Texture::SetPixel(int x, int y, std::array<std::uint8_t, 4> color) {
  if (x < 0 || y < 0 || x >= width || y >= height || !Valid()) return;
  // In a picture 10 pixels wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
  for (int i = 0; i < 4; ++i) rgba[at + i] = color[i];
  MarkChanged();
}

std::array<std::uint8_t, 4> Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || !Valid()) return {0, 0, 0, 0};
  std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

void Texture::Fill(std::array<std::uint8_t, 4> color) {
  for (std::size_t at = 0; at + 3 < rgba.size(); at += 4)
    for (int i = 0; i < 4; ++i) rgba[at + i] = color[i];
  MarkChanged();
}

}  // namespace engine
