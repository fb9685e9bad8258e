#include "engine/render/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

bool SavePng(const Picture& picture, const std::string& path) {
  if (picture.empty() || picture.rgb.size() < static_cast<std::size_t>(picture.width) *
                                                  static_cast<std::size_t>(picture.height) * 3) {
    LogError("SavePng: no picture to write to " + path);
    return false;
  }
  // SDL only borrows the pixels; the surface never writes to them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(picture.rgb.data()), picture.width, picture.height, 24,
      picture.width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    LogError("SavePng: " + std::string(SDL_GetError()));
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok) LogError("SavePng: cannot write " + path + ": " + SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

namespace {
// An SDL stream that appends whatever is written to a string.
Sint64 SizeOf(SDL_RWops*) { return -1; }
Sint64 SeekIn(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  const Sint64 size = static_cast<Sint64>(out->size());
  const Sint64 at = whence == RW_SEEK_SET ? offset : whence == RW_SEEK_END ? size + offset : size;
  return at == size ? size : -1;
}
size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t Append(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  static_cast<std::string*>(rw->hidden.unknown.data1)
      ->append(static_cast<const char*>(data), size * count);
  return count;
}
int CloseStream(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

bool EncodePng(const Picture& picture, std::string& bytes) {
  bytes.clear();
  if (picture.empty() || picture.rgb.size() < static_cast<std::size_t>(picture.width) *
                                                  static_cast<std::size_t>(picture.height) * 3) {
    LogError("EncodePng: no picture to encode");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(picture.rgb.data()), picture.width, picture.height, 24,
      picture.width * 3, SDL_PIXELFORMAT_RGB24);
  SDL_RWops* stream = surface ? SDL_AllocRW() : nullptr;
  if (!stream) {
    LogError("EncodePng: " + std::string(SDL_GetError()));
    if (surface) SDL_FreeSurface(surface);
    return false;
  }
  stream->size = SizeOf;
  stream->seek = SeekIn;
  stream->read = ReadNothing;
  stream->write = Append;
  stream->close = CloseStream;
  stream->hidden.unknown.data1 = &bytes;
  const bool ok = IMG_SavePNG_RW(surface, stream, 1) == 0 && !bytes.empty();
  if (!ok) LogError("EncodePng: " + std::string(SDL_GetError()));
  SDL_FreeSurface(surface);
  return ok;
}

bool LoadPng(const std::string& path, Picture& out) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    LogError("LoadPng: cannot read " + path + ": " + IMG_GetError());
    return false;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) {
    LogError("LoadPng: cannot convert " + path + ": " + SDL_GetError());
    return false;
  }
  out.width = rgb->w;
  out.height = rgb->h;
  out.rgb.resize(static_cast<std::size_t>(rgb->w) * static_cast<std::size_t>(rgb->h) * 3);
  const auto* src = static_cast<const std::uint8_t*>(rgb->pixels);
  for (int y = 0; y < rgb->h; ++y)
    std::memcpy(out.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgb->w) * 3,
                src + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgb->pitch),
                static_cast<std::size_t>(rgb->w) * 3);
  SDL_FreeSurface(rgb);
  return true;
}

}  // namespace engine
