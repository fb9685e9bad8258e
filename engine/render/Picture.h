#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An RGB picture, 8 bits a channel, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3

  bool empty() const { return width <= 0 || height <= 0; }
  const std::uint8_t* At(int x, int y) const {
    return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                            3;
  }
};

// Writes a PNG file; false with a log line naming the file when it cannot.
bool SavePng(const Picture& picture, const std::string& path);
// Encodes the picture as PNG bytes (to write with WriteFileAtomic); false with a log line.
bool EncodePng(const Picture& picture, std::string& bytes);
// Reads a PNG into RGB (any alpha is laid over black); false with a log line on failure.
bool LoadPng(const std::string& path, Picture& out);

}  // namespace engine
