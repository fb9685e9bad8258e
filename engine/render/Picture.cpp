/*
 * Converts between Picture and PNG through libpng's simplified interface, to a file, to memory and
 * from a file. Both writers check that the pixels cover the stated size and then share one
 * description of them. LoadPng lets libpng convert whatever the file holds to 8-bit RGB.
 */
#include "engine/render/Picture.h"

#include <png.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// libpng gets a bare pointer and would read past a vector that is too short: a 4 by 2 picture
// needs 24 bytes. Testing for empty first keeps negative sizes out of the unsigned product.
bool Whole(const Picture& picture) {
  return !picture.empty() && picture.rgb.size() >= static_cast<std::size_t>(picture.width) *
                                                       static_cast<std::size_t>(picture.height) * 3;
}

// libpng's description of our pixels: 8-bit RGB, rows from the top.
png_image Described(const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return image;
}

}  // namespace

bool SavePng(const Picture& picture, const std::string& path) {
  if (!Whole(picture)) {
    LogError("SavePng: no picture to write to " + path);
    return false;
  }
  png_image image = Described(picture);
  // A row stride of 0 means tightly packed rows, here width * 3 bytes each.
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr);
  if (!ok) LogError("SavePng: cannot write " + path + ": " + image.message);
  png_image_free(&image);
  return ok;
}

bool EncodePng(const Picture& picture, std::string& bytes) {
  bytes.clear();
  if (!Whole(picture)) {
    LogError("EncodePng: no picture to encode");
    return false;
  }
  png_image image = Described(picture);
  // A first pass with no buffer only measures.
  png_alloc_size_t size = 0;
  bool ok = png_image_write_to_memory(&image, nullptr, &size, 0, picture.rgb.data(), 0, nullptr);
  if (ok) {
    bytes.resize(size);
    ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.rgb.data(), 0, nullptr);
    // The size now holds the bytes really written; on failure the caller gets no partial PNG.
    bytes.resize(ok ? size : 0);
  }
  if (!ok) LogError(std::string("EncodePng: ") + image.message);
  png_image_free(&image);
  return ok && !bytes.empty();
}

bool LoadPng(const std::string& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    LogError("LoadPng: cannot read " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  // Resizing also zeroes the bytes, which is what puts alpha over black: given no background
  // colour, libpng composes onto what the buffer already holds.
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    LogError("LoadPng: cannot read " + path + ": " + image.message);
    png_image_free(&image);
    return false;
  }
  // Assigned only after a full read, so a failed load leaves the caller's picture as it was.
  out = std::move(picture);
  return true;
}

}  // namespace engine
