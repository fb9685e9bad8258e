/*
 * Draws the UI once per frame as a few batches of triangles over the finished scene. The draw list
 * is walked back to front; each visible item appends its vertices to one shared list, is rotated,
 * and joins the previous batch when texture and clip match. The list is then uploaded to a single
 * vertex buffer and the batches are drawn in order. Rasterised text, best-fit sizes and uploaded
 * pictures are cached between frames, and pruning runs after drawing because the batches hold the
 * cached texture names. GL objects are created on the first render and belong to the context
 * current at that time.
 */
#include "engine/render/UiRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextRasteriser.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// Text blocks and pictures nobody drew for this many frames give their textures back.
constexpr std::uint64_t kForgetAfterFrames = 90;
// Together with the limit above, an unused text block goes 91 to 120 frames after its last use.
constexpr std::uint64_t kPruneEveryFrames = 30;
// Below this alpha a graphic is invisible and costs nothing.
constexpr float kInvisibleAlpha = 0.002f;

// Maps pixels to clip space: on a screen 1280 wide, x = 640 becomes 0 and x = 1280 becomes 1. Both
// have y pointing up, so no flip is needed.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The tint multiplies the texel, so the same program serves pictures and text, whose textures read
// as white with coverage in alpha.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)";

// Plain colour panels skip the texture: the software renderer samples even a 1x1 white
// picture at full cost, about four times the price of the blend itself.
const char* kFlatFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Relies on the TextAnchor values running row by row, left to right, three to a row; RowOf relies
// on the same order.
TextStyle::Align HorizontalOf(TextAnchor a) {
  const int column = static_cast<int>(a) % 3;
  return column == 0 ? TextStyle::Align::Left
                     : (column == 1 ? TextStyle::Align::Center : TextStyle::Align::Right);
}
int RowOf(TextAnchor a) { return static_cast<int>(a) / 3; }  // 0 upper, 1 middle, 2 lower

// Canvas units to screen pixels for this graphic, with every scale above it.
float PixelScale(const Graphic& g, const Rect& screen) {
  // A graphic 200 units wide that covers 300 pixels has scale 1.5. The lower bound matters because
  // AddText and FitSize divide by the result.
  if (const RectTransform* rt = g.rectTransform(); rt && rt->size().x > 0.0f)
    return std::max(0.01f, screen.width / rt->size().x);
  // Without a usable width the canvas's own factor stands in, or 1 outside a canvas.
  const Canvas* c = g.GetComponentInParent<Canvas>();
  return c ? c->scaleFactor() : 1.0f;
}

// The pivot is a fraction of the rectangle, so it has to be turned into pixels before vertices can
// rotate about it.
Vec2 PivotPoint(const UiDrawItem& item) {
  const RectTransform* rt = item.graphic->rectTransform();
  const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
  const Rect& r = item.screenRect;
  return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

// Scroll views above an object clip it to their viewports.
std::optional<Rect> ClipFor(const GameObject* obj) {
  std::optional<Rect> clip;
  // The walk starts at the parent, so a scroll view does not clip a graphic on its own object.
  // Nested views narrow the clip step by step, and no value means unclipped, which differs from an
  // empty rectangle.
  for (Transform* t = obj->transform()->parent(); t; t = t->parent()) {
    const ScrollRect* scroll = t->gameObject()->GetComponent<ScrollRect>();
    if (!scroll || !scroll->IsEnabled()) continue;
    const RectTransform* view =
        scroll->viewport ? scroll->viewport.get() : t->gameObject()->GetComponent<RectTransform>();
    if (!view) continue;
    const Rect r = view->ScreenRect();
    clip = clip ? Intersect(*clip, r) : r;
  }
  return clip;
}

// Holds the style values that tell cached blocks apart. Colour is not among them, since the tint
// is in the vertices: the same words in two colours share a texture. With the text last, a '|'
// inside it cannot shift the fields before it.
std::string Key(const std::string& text, const TextStyle& s) {
  return s.font + '|' + std::to_string(s.pixelSize) + '|' +
         std::to_string(static_cast<int>(s.wrapWidth)) + '|' +
         std::to_string(static_cast<int>(s.align)) + '|' + std::to_string(s.lineSpacing) + '|' +
         text;
}

// A plain, opaque, upright panel with no scroll view clipping it.
bool IsOpaquePanel(const UiDrawItem& item) {
  // The cheap tests come first; the clip test climbs the whole parent chain and runs just for
  // items that pass the others.
  if (item.color.a < 1.0f || item.rotationDegrees != 0.0f) return false;
  const Graphic* g = item.graphic;
  if (dynamic_cast<const Text*>(g) || dynamic_cast<const RawImage*>(g)) return false;
  if (const auto* img = dynamic_cast<const Image*>(g))
    if (img->sprite.texture || img->type == Image::Type::Filled) return false;
  return !ClipFor(g->gameObject());
}

}  // namespace

// Searches from the end because later items are drawn on top, so the first hit hides the most.
// Bounds are compared before the costlier panel test.
int CoveringUiItem(const std::vector<UiDrawItem>& items, int width, int height) {
  const Rect screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const UiDrawItem& item = items[static_cast<std::size_t>(i)];
    const Rect& r = item.screenRect;
    if (r.x <= screen.x && r.y <= screen.y && r.x + r.width >= screen.width &&
        r.y + r.height >= screen.height && IsOpaquePanel(item))
      return i;
  }
  return -1;
}

struct UiRenderer::Impl {
  // A run of vertices drawn by one call; `first` and `count` are in vertices, not triangles.
  struct Batch {
    GLuint texture = 0;
    std::optional<Rect> clip;
    GLint first = 0;
    GLsizei count = 0;
  };
  struct TextEntry {
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
  };
  // A size of 0 means the fit has not been worked out yet.
  struct FitEntry {
    int size = 0;
    std::uint64_t lastUsed = 0;
  };
  // The weak pointer does not keep the picture alive, and it exposes a new Texture that happens to
  // reuse a freed one's address, which is the map key.
  struct PictureEntry {
    std::weak_ptr<Texture> owner;
    GLuint texture = 0;
    std::uint64_t version = 0;
  };

  // Set before Init is attempted, so it also holds after a failed set-up; `failed` tells the two
  // apart.
  bool initialised = false;
  bool failed = false;
  bool warnedContext = false;
  // The context the GL names below belong to; in another context the same numbers could mean other
  // objects.
  SDL_GLContext context = nullptr;
  ShaderProgram program;
  ShaderProgram flatProgram;  // for batches of the white texture
  GLuint vao = 0, vbo = 0, white = 0;
  // Allocated size of the vertex buffer, which may exceed what the current frame uses.
  std::size_t vboBytes = 0;
  TextRasteriser text;
  // Rebuilt by every drawn frame; clearing them keeps their memory for the next.
  std::vector<UiVertex> vertices;
  std::vector<Batch> batches;
  std::unordered_map<std::string, TextEntry> texts;
  std::unordered_map<std::string, FitEntry> fits;
  std::unordered_map<const Texture*, PictureEntry> pictures;
  // Clock for the caches: entries are stamped with it on use and Prune compares against it.
  std::uint64_t frame = 0;
  UiRenderStats stats;

  ~Impl() {
    if (!initialised || SDL_GL_GetCurrentContext() != context) {
      program.Abandon();  // the context, and everything in it, is already gone
      flatProgram.Abandon();
      return;
    }
    for (auto& [key, e] : texts) glDeleteTextures(1, &e.texture);
    for (auto& [key, e] : pictures) glDeleteTextures(1, &e.texture);
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
  }

  // Builds both programs first, then the buffers. The attribute numbers 0, 1 and 2 must match the
  // locations in the vertex shader, and the offsets must follow UiVertex.
  bool Init() {
    context = SDL_GL_GetCurrentContext();
    if (!context) {
      LogError("UiRenderer: no OpenGL context is current; the UI will not be drawn");
      return false;
    }
    if (!program.Build("ui", kVertexShader, kFragmentShader) ||
        !flatProgram.Build("ui flat", kVertexShader, kFlatFragmentShader))
      return false;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so drawing later needs just the
    // vertex array. Upload may resize the buffer because its name stays the same.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    const std::uint8_t opaque[4] = {255, 255, 255, 255};
    // Stands for "no picture": DrawBatches recognises this name and switches to the flat program.
    white = NewTexture(1, 1, GL_RGBA8, GL_RGBA, opaque);
    // Looked up once here; when it is false, AddText draws nothing at all.
    stats.fontReady = text.HasFont("DejaVuSans");
    return true;
  }

  static GLuint NewTexture(int w, int h, GLint internal, GLenum format, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed. With OpenGL's default alignment of 4, a text bitmap 5 bytes wide
    // would be read as 8 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps; without this line a texture with a single
    // level would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering from blending in texels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (format == GL_RED) {
      // Text is coverage only: white, with the coverage as alpha.
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    return t;
  }

  // ---- pictures (sprites with a texture, raw images)

  GLuint PictureTexture(const std::shared_ptr<Texture>& tex) {
    if (!tex || !tex->Valid()) return 0;
    PictureEntry& e = pictures[tex.get()];
    // The upload is reused when it exists, comes from this very object and has the same version.
    // Code that changes the pixels must therefore change `version`, or the old picture stays on
    // screen.
    if (e.texture && e.owner.lock() == tex && e.version == tex->version) return e.texture;
    if (e.texture) glDeleteTextures(1, &e.texture);
    e.owner = tex;
    e.version = tex->version;
    e.texture = NewTexture(tex->width, tex->height, GL_RGBA8, GL_RGBA, tex->rgba.data());
    ++stats.textureUploads;
    return e.texture;
  }

  // ---- text

  int FitSize(const Text& t, Vec2 boxCanvas, float scale, TextStyle style) {
    // Returns a size in canvas units. `style` is taken by value because the measuring function
    // below overwrites its pixel size.
    if (!t.resizeTextForBestFit) return t.fontSize;
    // Fitting measures the text at several sizes, so the result is kept per text, limits, box and
    // scale. The box enters in whole units, so changes below one unit can reuse a result.
    const std::string key = t.font + '|' + std::to_string(t.resizeTextMinSize) + '|' +
                            std::to_string(t.resizeTextMaxSize) + '|' +
                            std::to_string(static_cast<int>(boxCanvas.x)) + 'x' +
                            std::to_string(static_cast<int>(boxCanvas.y)) + '|' +
                            std::to_string(scale) + '|' + t.text;
    FitEntry& e = fits[key];
    e.lastUsed = frame;
    if (e.size > 0) return e.size;
    // The rasteriser measures in pixels; best fit thinks in canvas units.
    auto measure = [&](const std::string& s, int size) {
      // At scale 1.5 a candidate of 20 units is measured at 30 pixels, and the result is divided
      // by 1.5 to compare with the box in units.
      style.pixelSize =
          std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
      return text.Measure(s, style) / scale;
    };
    e.size = t.FitFontSize(measure, boxCanvas);
    return e.size;
  }

  // The returned pointer stays valid while other blocks are added, since unordered_map does not
  // move its elements; it ends when Prune erases the entry. A failed render gives null and caches
  // nothing, so the next frame tries again.
  const TextEntry* TextBlock(const std::string& s, const TextStyle& style) {
    const std::string key = Key(s, style);
    auto it = texts.find(key);
    if (it == texts.end()) {
      TextBitmap bitmap;
      if (!text.Render(s, style, bitmap)) return nullptr;
      TextEntry e;
      e.width = bitmap.width;
      e.height = bitmap.height;
      e.texture = NewTexture(bitmap.width, bitmap.height, GL_R8, GL_RED, bitmap.alpha.data());
      ++stats.textUploads;
      it = texts.emplace(key, e).first;
    }
    it->second.lastUsed = frame;
    return &it->second;
  }

  // Returns the texture to draw with, or 0 when there is nothing to draw. Layout happens in
  // pixels, while the font size is chosen in canvas units and converted afterwards.
  GLuint AddText(const Text& t, const UiDrawItem& item) {
    if (t.text.empty() || !stats.fontReady) return 0;
    const Rect& r = item.screenRect;
    const float scale = PixelScale(t, r);
    TextStyle style;
    style.font = t.font.empty() ? "DejaVuSans" : t.font;
    style.align = HorizontalOf(t.alignment);
    style.lineSpacing = t.lineSpacing;
    // Whole pixels keep the cache key steady while a box changes by fractions of a pixel.
    style.wrapWidth = std::max(1.0f, std::round(r.width));
    // Must come before measuring and rendering, so both use the font that is really available.
    if (!text.HasFont(style.font)) style.font = "DejaVuSans";
    const int size = FitSize(t, {r.width / scale, r.height / scale}, scale, style);
    style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    const TextEntry* block = TextBlock(t.text, style);
    if (!block) return 0;
    const float w = static_cast<float>(block->width), h = static_cast<float>(block->height);
    float x = r.x, y = r.y;
    // x starts at the left edge and gains the spare width: a block of 120 in a box of 200 moves 40
    // when centred and 80 when right-aligned.
    if (style.align == TextStyle::Align::Center) x += (r.width - w) * 0.5f;
    if (style.align == TextStyle::Align::Right) x += r.width - w;
    const int row = RowOf(t.alignment);
    // y is the block's lower edge and grows upwards, so upper text takes all the spare height,
    // middle text half and lower text none.
    if (row == 0) y += r.height - h;
    if (row == 1) y += (r.height - h) * 0.5f;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    AppendQuad(vertices, {std::round(x), std::round(y), w, h}, {}, item.color);
    return block->texture;
  }

  // ---- images

  GLuint AddImage(const Image& img, const UiDrawItem& item) {
    // A sprite without a usable texture gives 0 here and is drawn as a plain coloured rectangle
    // further down.
    const GLuint tex = img.sprite.texture ? PictureTexture(img.sprite.texture) : 0;
    Rect full = item.screenRect;
    // Shrinks the rectangle to the picture's proportions; filled images keep their full rectangle.
    if (tex && img.preserveAspect && img.type != Image::Type::Filled)
      full = Fitted(full, *img.sprite.texture);
    const UvRect uv;
    const bool radial = img.type == Image::Type::Filled &&
                        img.fillMethod != Image::FillMethod::Horizontal &&
                        img.fillMethod != Image::FillMethod::Vertical;
    if (radial) {
      const RadialSweep sweep =
          RadialSweepFor(full, img.fillMethod, img.fillOrigin, img.fillClockwise);
      AppendRadialFill(vertices, full, uv, sweep, img.fillAmount(), item.color);
      return tex ? tex : white;
    }
    const Rect part = img.type == Image::Type::Filled ? FilledPart(img, full) : full;
    // Returning here for an empty part also keeps UvOfPart from dividing by a zero size.
    if (part.width <= 0.0f || part.height <= 0.0f) return 0;
    AppendQuad(vertices, part, UvOfPart(full, part), item.color);
    return tex ? tex : white;
  }

  // The horizontal or vertical fill's share of the (possibly aspect-fitted) rectangle.
  static Rect FilledPart(const Image& img, const Rect& full) {
    // Takes the fill as fractions of the image's own rectangle and applies them to `full`. If 50
    // of 200 pixels are filled from the left, the result is the left quarter of `full`.
    const Rect laid = img.ScreenRect();
    const Rect filled = img.FilledScreenRect();
    if (laid.width <= 0.0f || laid.height <= 0.0f) return {};
    const float fx = (filled.x - laid.x) / laid.width, fw = filled.width / laid.width;
    const float fy = (filled.y - laid.y) / laid.height, fh = filled.height / laid.height;
    return {full.x + fx * full.width, full.y + fy * full.height, fw * full.width, fh * full.height};
  }

  // v is flipped because texture rows start at the top. The left quarter of a rectangle gets (0,
  // 1) at its lower-left and (0.25, 0) at its upper-right, so a fill cuts the picture instead of
  // squeezing it.
  static UvRect UvOfPart(const Rect& full, const Rect& part) {
    auto at = [&](Vec2 p) {
      return Vec2{(p.x - full.x) / full.width, 1.0f - (p.y - full.y) / full.height};
    };
    return {at(part.min()), at(part.max())};
  }

  // Reduces one side and centres the rest: a 2:1 picture in a box of 100 by 100 becomes 100 by 50,
  // moved up by 25.
  static Rect Fitted(const Rect& r, const Texture& t) {
    const float aspect = static_cast<float>(t.width) / static_cast<float>(t.height);
    float w = r.width, h = r.height;
    if (w / h > aspect)
      w = h * aspect;
    else
      h = w / aspect;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }

  GLuint AddRawImage(const RawImage& raw, const UiDrawItem& item) {
    const GLuint tex = PictureTexture(raw.texture);
    // Unlike AddImage, there is no plain rectangle to fall back on.
    if (!tex) return 0;
    // uvRect counts from the picture's bottom; texture rows count from its top.
    const Rect& u = raw.uvRect;
    // A uvRect covering the lower half, {0, 0, 1, 0.5}, becomes (0, 1) to (1, 0.5).
    const UvRect uv{{u.x, 1.0f - u.y}, {u.x + u.width, 1.0f - (u.y + u.height)}};
    AppendQuad(vertices, item.screenRect, uv, item.color);
    return tex;
  }

  // ---- the frame

  void AddItem(const UiDrawItem& item) {
    // Appends one item's triangles and hands them to a batch. The helpers return texture 0 for
    // "draw nothing"; a graphic of another type becomes a plain rectangle.
    if (item.color.a <= kInvisibleAlpha) return;
    Graphic* g = item.graphic;
    const std::size_t first = vertices.size();
    GLuint tex = white;
    if (const auto* t = dynamic_cast<const Text*>(g))
      tex = AddText(*t, item);
    else if (const auto* raw = dynamic_cast<const RawImage*>(g))
      tex = AddRawImage(*raw, item);
    else if (const auto* img = dynamic_cast<const Image*>(g))
      tex = AddImage(*img, item);
    else
      AppendQuad(vertices, item.screenRect, {}, item.color);
    // Anything a helper appended is taken back, so the list holds no vertices without a batch.
    if (!tex || vertices.size() == first) {
      vertices.resize(first);
      return;
    }
    // Rotation touches the vertices from `first` on, so it must run before the next item is added.
    // The clip is not rotated, as the scissor test knows upright rectangles alone.
    RotateVertices(vertices, first, PivotPoint(item), item.rotationDegrees);
    Push(tex, ClipFor(g->gameObject()), first);
  }

  // Compares with the last batch and no earlier one, since joining an older batch would break the
  // back-to-front order. Three quads in a row with equal texture and clip become one call of 18
  // vertices.
  void Push(GLuint tex, const std::optional<Rect>& clip, std::size_t first) {
    const auto count = static_cast<GLsizei>(vertices.size() - first);
    if (!batches.empty()) {
      Batch& last = batches.back();
      if (last.texture == tex && last.clip == clip &&
          last.first + last.count == static_cast<GLint>(first)) {
        last.count += count;
        return;
      }
    }
    batches.push_back({tex, clip, static_cast<GLint>(first), count});
  }

  void Upload() {
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    if (bytes > vboBytes) {
      // At least doubling keeps growth rare: a buffer of 10000 bytes that needs 12000 becomes
      // 20000. It does not shrink again.
      vboBytes = std::max(bytes, vboBytes * 2);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  }

  void DrawBatches(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends by the source alpha, while alpha itself adds up as coverage: 0.5 over an empty
    // pixel stays 0.5, where the colour factors would make it 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    // Uniforms belong to a program and are set on the one in use, so both need the screen size.
    // `program` is used last, which is why `current` starts with it.
    flatProgram.Use();
    glUniform2f(flatProgram.Uniform("uScreen"), screen.x, screen.y);
    program.Use();
    glUniform2f(program.Uniform("uScreen"), screen.x, screen.y);
    glUniform1i(program.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    const ShaderProgram* current = &program;
    for (const Batch& b : batches) {
      const ShaderProgram* wanted = b.texture == white ? &flatProgram : &program;
      if (wanted != current) {
        wanted->Use();
        current = wanted;
      }
      if (b.clip) {
        // An empty clip hides the whole batch, which is neither drawn nor counted.
        if (b.clip->width <= 0.0f || b.clip->height <= 0.0f) continue;
        glEnable(GL_SCISSOR_TEST);
        // Rounds outwards so partly covered pixels stay visible: x = 10.4 with width 20.2 gives 10
        // to 31, a scissor 21 wide. glScissor counts from the lower-left corner, as the UI
        // rectangles do.
        const int x0 = static_cast<int>(std::floor(b.clip->x));
        const int y0 = static_cast<int>(std::floor(b.clip->y));
        const int x1 = static_cast<int>(std::ceil(b.clip->x + b.clip->width));
        const int y1 = static_cast<int>(std::ceil(b.clip->y + b.clip->height));
        glScissor(x0, y0, x1 - x0, y1 - y0);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
      ++stats.drawCalls;
    }
    // Leaves scissor, blending and bindings cleared for whoever draws next. Depth testing and face
    // culling stay off, so a pass that needs them must enable them itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glUseProgram(0);
  }

  // Runs after drawing, with the context current, because it deletes textures the batches of this
  // frame may name.
  void Prune() {
    if (frame % kPruneEveryFrames != 0) return;
    std::erase_if(texts, [this](auto& kv) {
      if (frame - kv.second.lastUsed <= kForgetAfterFrames) return false;
      glDeleteTextures(1, &kv.second.texture);
      return true;
    });
    std::erase_if(fits,
                  [this](auto& kv) { return frame - kv.second.lastUsed > kForgetAfterFrames; });
    // Pictures go by the lifetime of their Texture, not by last use: one that is hidden but still
    // owned keeps its upload.
    std::erase_if(pictures, [](auto& kv) {
      if (!kv.second.owner.expired()) return false;
      glDeleteTextures(1, &kv.second.texture);
      return true;
    });
  }

  void Frame() {
    // Advances before any item is added, so entries used in this frame carry its number.
    ++frame;
    const int width = Screen::width(), height = Screen::height();
    // These counters describe one frame; the upload counters keep running.
    stats.items = stats.drawCalls = stats.triangles = 0;
    if (width <= 0 || height <= 0) return;
    const std::vector<UiDrawItem> items = CollectUiDrawList();
    stats.items = static_cast<int>(items.size());
    vertices.clear();
    batches.clear();
    // What an opaque screen-sized panel hides is not drawn at all.
    const std::size_t first =
        static_cast<std::size_t>(std::max(0, CoveringUiItem(items, width, height)));
    // The covering panel itself is still drawn, and without one the index -1 becomes 0. Text
    // hidden below it is not marked as used, so its texture may be pruned and rasterised again
    // later.
    for (std::size_t i = first; i < items.size(); ++i) AddItem(items[i]);
    stats.triangles = static_cast<int>(vertices.size() / 3);
    if (!batches.empty()) {
      Upload();
      DrawBatches(width, height);
    }
    Prune();
    stats.cachedTexts = static_cast<int>(texts.size());
  }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
UiRenderer::~UiRenderer() = default;

// Set-up waits for the first render, when a context is expected to be current, and is tried once;
// after a failure later calls return at once.
void UiRenderer::OnRender() {
  Impl& u = *impl_;
  if (u.failed) return;
  if (!u.initialised) {
    u.initialised = true;
    if (!u.Init()) {
      u.failed = true;
      LogError("UiRenderer: OpenGL set-up failed; the UI will not be drawn");
      return;
    }
  }
  // The stored GL names mean nothing in another context, so the frame is skipped, with one message
  // in total. Drawing resumes when the right context is current again.
  if (SDL_GL_GetCurrentContext() != u.context) {
    if (!u.warnedContext) LogError("UiRenderer: its OpenGL context is not current; UI skipped");
    u.warnedContext = true;
    return;
  }
  u.Frame();
}

const UiRenderStats& UiRenderer::stats() const { return impl_->stats; }
// Also false before the first OnRender, since set-up happens there.
bool UiRenderer::ready() const { return impl_->initialised && !impl_->failed; }

}  // namespace engine
