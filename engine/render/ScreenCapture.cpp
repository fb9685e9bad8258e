/*
 * Moves pixels between the current reader's pictures and RGBA textures. A partial read is clipped
 * first to the screen and then to the texture, so the reader is asked only for pixels that will be
 * stored. Rectangles count y from the bottom while picture and texture rows run from the top, so
 * rows are mirrored where the two meet. The reader is shared through an engine system.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Texture.h"

namespace engine {

namespace {
// Holds the current reader for the lifetime of the engine.
class ScreenCaptureHolder final : public System {
 public:
  std::unique_ptr<ScreenCapture> current = std::make_unique<NoScreenCapture>();
};
}  // namespace

ScreenCapture& ScreenCapture::Current() {
  return *Engine::Get().GetSystem<ScreenCaptureHolder>().current;
}

void ScreenCapture::Use(std::unique_ptr<ScreenCapture> capture) {
  // Current() dereferences the held pointer unchecked, so a null must not get in.
  if (!capture) {
    LogError("ScreenCapture.Use: no reader given; keeping the current one");
    return;
  }
  // The former reader is destroyed here, so a reference taken from Current() earlier must not be
  // used afterwards.
  Engine::Get().GetSystem<ScreenCaptureHolder>().current = std::move(capture);
}

PixelRect ScreenCapture::ClampToScreen(const PixelRect& r, int screenWidth, int screenHeight) {
  const int x0 = std::clamp(r.x, 0, std::max(0, screenWidth));
  const int y0 = std::clamp(r.y, 0, std::max(0, screenHeight));
  // Summed in 64 bits because x plus width can overflow an int. With x -10, width 30 and a screen
  // 100 wide, x0 is 0 and the right edge 20, leaving a width of 20.
  const long long right = static_cast<long long>(r.x) + std::max(0, r.width);
  const long long top = static_cast<long long>(r.y) + std::max(0, r.height);
  // With x0 as the lower bound the width cannot go negative; a rectangle wholly off the screen
  // gets 0.
  const int x1 = static_cast<int>(std::clamp<long long>(right, x0, std::max(0, screenWidth)));
  const int y1 = static_cast<int>(std::clamp<long long>(top, y0, std::max(0, screenHeight)));
  return {x0, y0, x1 - x0, y1 - y0};
}

bool ScreenCapture::ReadInto(Texture& into, const PixelRect& rect, int destX, int destY) {
  if (!into.Valid()) return false;
  // Only what lies on the screen is read, and only what lands inside the texture.
  PixelRect src = ClampToScreen(rect, Screen::width(), Screen::height());
  // Pixels cut off at the left or bottom shift the target by as much: rect.x -10 with destX 0 puts
  // the first column read at 10.
  const int dx = destX + (src.x - rect.x);
  const int dy = destY + (src.y - rect.y);
  const PixelRect dst = ClampToScreen({dx, dy, src.width, src.height}, into.width, into.height);
  src = {src.x + (dst.x - dx), src.y + (dst.y - dy), dst.width, dst.height};
  if (src.width <= 0 || src.height <= 0) return false;
  const Picture p = Current().Read(src);
  // An empty picture from a reader without frames ends here, before the texture is touched.
  if (p.width != src.width || p.height != src.height) return false;
  const std::size_t pitch = static_cast<std::size_t>(into.width) * 4;
  for (int row = 0; row < p.height; ++row) {
    // Picture rows run from the top; dst.y counts from the texture's bottom.
    const int textureRow = into.height - 1 - (dst.y + (p.height - 1 - row));
    // In a texture 8 rows high, dst.y 2 and a picture of 3 rows send row 0 to texture row 3 and
    // row 2 to row 5.
    std::uint8_t* out = into.rgba.data() + static_cast<std::size_t>(textureRow) * pitch +
                        static_cast<std::size_t>(dst.x) * 4;
    for (int col = 0; col < p.width; ++col, out += 4) {
      std::memcpy(out, p.At(col, row), 3);
      out[3] = 255;
    }
  }
  into.MarkChanged();
  return true;
}

Picture NoScreenCapture::Read(const PixelRect&) { return {}; }

std::array<std::uint8_t, 3> FakeScreenCapture::PatternAt(int x, int y) {
  return {static_cast<std::uint8_t>(x & 255), static_cast<std::uint8_t>(y & 255), 128};
}

Picture FakeScreenCapture::Read(const PixelRect& rect) {
  reads.push_back(rect);
  Picture p;
  p.width = rect.width;
  p.height = rect.height;
  p.rgb.resize(static_cast<std::size_t>(std::max(0, rect.width)) *
               static_cast<std::size_t>(std::max(0, rect.height)) * 3);
  for (int row = 0; row < p.height; ++row)
    for (int col = 0; col < p.width; ++col) {
      const auto c = PatternAt(rect.x + col, rect.y + (p.height - 1 - row));
      std::memcpy(p.rgb.data() + (static_cast<std::size_t>(row) * p.width + col) * 3, c.data(), 3);
    }
  return p;
}

void CopyToTexture(const Picture& picture, Texture& texture) {
  texture.Resize(picture.width, picture.height);
  if (!texture.Valid() || picture.rgb.size() < texture.rgba.size() / 4 * 3) return;
  for (std::size_t i = 0, n = texture.rgba.size() / 4; i < n; ++i) {
    std::memcpy(texture.rgba.data() + i * 4, picture.rgb.data() + i * 3, 3);
    texture.rgba[i * 4 + 3] = 255;
  }
  texture.MarkChanged();
}

Picture PictureOf(const Texture& texture) {
  Picture p;
  if (!texture.Valid()) return p;
  p.width = texture.width;
  p.height = texture.height;
  p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
  for (std::size_t i = 0, n = static_cast<std::size_t>(p.width) * p.height; i < n; ++i)
    std::memcpy(p.rgb.data() + i * 3, texture.rgba.data() + i * 4, 3);
  return p;
}

}  // namespace engine
