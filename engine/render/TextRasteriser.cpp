/*
 * Breaks text into lines, measures them and draws their coverage into one byte per pixel. Lines,
 * Measure and Render share the same path: a face is fetched from a cache by font name and size,
 * then the text is wrapped with that face's own widths, so measured and drawn line breaks agree.
 * Font files are loaded once and kept in memory, because the open faces read from those bytes.
 */
#include "engine/render/TextRasteriser.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/FontFiles.h"

namespace engine {

namespace {

// Best fit tries many sizes; past this many open faces the least recent one is closed.
constexpr std::size_t kMaxOpenFaces = 48;
constexpr int kMaxPixelSize = 512;

// Never returns an empty list. getline reports no empty line after a final break, so it is added
// here: "a\n" gives "a" and "", and empty text gives one empty line.
std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line, '\n');) out.push_back(line);
  if (out.empty() || (!text.empty() && text.back() == '\n')) out.emplace_back();
  return out;
}

std::vector<std::string> Words(const std::string& paragraph) {
  std::vector<std::string> out;
  std::stringstream in(paragraph);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

struct TextRasteriser::Impl {
  struct FontFile {
    std::vector<char> bytes;
    bool failed = false;
  };
  struct Face {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };
  bool ttfReady = false;
  // Faces read from these bytes without copying them, so an entry must stay unchanged while a face
  // of that font is open. Map entries do not move when others are added.
  std::map<std::string, FontFile> files;
  std::map<std::pair<std::string, int>, Face> faces;
  std::uint64_t useCounter = 0;

  Impl() {
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) LogError(std::string("UI text: SDL_ttf does not start: ") + TTF_GetError());
  }

  ~Impl() {
    // Faces must be closed before TTF_Quit and while the file bytes still exist; members are
    // destroyed only after this body.
    for (auto& [key, face] : faces) TTF_CloseFont(face.font);
    faces.clear();
    if (ttfReady) TTF_Quit();
  }

  FontFile& File(const std::string& name) {
    auto [it, fresh] = files.try_emplace(name);
    // A failed load is remembered as well, so a missing font is searched for and logged once, not
    // on every draw.
    if (!fresh) return it->second;
    FontFile& f = it->second;
    const std::string path = FindFontFile(name);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
      LogError("UI text: no font file " + name +
               ".ttf in the font folders (install fonts-dejavu-core); text is not drawn");
      f.failed = true;
      return f;
    }
    f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f.failed = f.bytes.empty();
    return f;
  }

  // Any TTF_Font pointer to the closed face becomes invalid, so callers fetch the face anew for
  // each operation instead of keeping it.
  void CloseLeastRecent() {
    auto oldest = std::min_element(faces.begin(), faces.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    if (oldest == faces.end()) return;
    TTF_CloseFont(oldest->second.font);
    faces.erase(oldest);
  }

  TTF_Font* Face(const std::string& name, int pixelSize) {
    if (!ttfReady) return nullptr;
    // Clamped before the key is made, so sizes 600 and 512 share one face.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const auto key = std::make_pair(name, pixelSize);
    if (auto it = faces.find(key); it != faces.end()) {
      it->second.lastUse = ++useCounter;
      return it->second.font;
    }
    FontFile& file = File(name);
    if (file.failed) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
    TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
    if (!font) {
      LogError("UI text: cannot open " + name + " at " + std::to_string(pixelSize) +
               " px: " + TTF_GetError());
      // Marks the whole font as failed, so other sizes not yet open are refused too, without
      // another log line.
      file.failed = true;
      return nullptr;
    }
    // Makes room before inserting, so the new face cannot be the one closed and the map stays
    // within the limit.
    if (faces.size() >= kMaxOpenFaces) CloseLeastRecent();
    faces[key] = {font, ++useCounter};
    return font;
  }

  static int Width(TTF_Font* font, const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font, line.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  // Greedy word wrap; a single word wider than the line stays whole.
  std::vector<std::string> Wrap(TTF_Font* font, const std::string& text, float wrapWidth) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : Paragraphs(text)) {
      // A paragraph that fits keeps its spaces as written; one that is split below has each run of
      // white space reduced to a single space.
      if (wrapWidth <= 0.0f || static_cast<float>(Width(font, paragraph)) <= wrapWidth) {
        lines.push_back(paragraph);
        continue;
      }
      std::string current;
      for (const std::string& word : Words(paragraph)) {
        const std::string candidate = current.empty() ? word : current + " " + word;
        // The empty check lets a word wider than the line in; without it an empty line would be
        // pushed ahead of that word.
        if (current.empty() || static_cast<float>(Width(font, candidate)) <= wrapWidth) {
          current = candidate;
        } else {
          lines.push_back(current);
          current = word;
        }
      }
      // Pushes the last line, or one empty line for a paragraph of nothing but spaces, so each
      // paragraph yields at least one line.
      lines.push_back(current);
    }
    return lines;
  }

  static int LineStep(TTF_Font* font, float spacing) {
    // At least one pixel, so lines still advance with a spacing of zero or less. A line skip of 17
    // at spacing 1.5 is 25.5, rounded to 26.
    return std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * spacing)));
  }
  static int BlockHeight(TTF_Font* font, int lines, float spacing) {
    // The last line counts with its full height, not a step: 3 lines of height 20 with step 24
    // take 20 + 48 = 68.
    return TTF_FontHeight(font) + (lines - 1) * LineStep(font, spacing);
  }
};

TextRasteriser::TextRasteriser() : impl_(std::make_unique<Impl>()) {}
TextRasteriser::~TextRasteriser() = default;

bool TextRasteriser::HasFont(const std::string& font) { return impl_->Face(font, 16) != nullptr; }

std::vector<std::string> TextRasteriser::Lines(const std::string& text, const TextStyle& style) {
  TTF_Font* font = impl_->Face(style.font, style.pixelSize);
  if (!font) return {};
  return impl_->Wrap(font, text, style.wrapWidth);
}

Vec2 TextRasteriser::Measure(const std::string& text, const TextStyle& style) {
  TTF_Font* font = impl_->Face(style.font, style.pixelSize);
  if (!font || text.empty()) return Vec2(0.0f);
  const std::vector<std::string> lines = impl_->Wrap(font, text, style.wrapWidth);
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, Impl::Width(font, line));
  const int height = Impl::BlockHeight(font, static_cast<int>(lines.size()), style.lineSpacing);
  return {static_cast<float>(width), static_cast<float>(height)};
}

bool TextRasteriser::Render(const std::string& text, const TextStyle& style, TextBitmap& out) {
  out = {};
  TTF_Font* font = impl_->Face(style.font, style.pixelSize);
  if (!font || text.empty()) return false;
  const std::vector<std::string> lines = impl_->Wrap(font, text, style.wrapWidth);
  std::vector<SDL_Surface*> surfaces;
  int width = 0;
  const SDL_Color white{255, 255, 255, 255};
  for (const std::string& line : lines) {
    // An empty line gets a null entry so that the index still matches the line's vertical place.
    SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white);
    surfaces.push_back(s);
    if (s) width = std::max(width, s->w);
  }
  const int step = Impl::LineStep(font, style.lineSpacing);
  out.width = width;
  out.height = Impl::BlockHeight(font, static_cast<int>(lines.size()), style.lineSpacing);
  out.alpha.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  for (std::size_t i = 0; i < surfaces.size(); ++i) {
    SDL_Surface* s = surfaces[i];
    if (!s) continue;
    // With a block 100 wide and a line of 60 the slack is 40, so the line starts at 0, 20 or 40
    // for left, centre or right.
    const int slack = width - s->w;
    const int x0 = style.align == TextStyle::Align::Left     ? 0
                   : style.align == TextStyle::Align::Center ? slack / 2
                                                             : slack;
    const int y0 = static_cast<int>(i) * step;
    SDL_LockSurface(s);
    const SDL_PixelFormat* f = s->format;
    // With tight spacing a surface can reach below the block, so rows past the bottom are dropped.
    // Columns need no such check, since x0 plus the line's width never exceeds the block's.
    for (int y = 0; y < s->h && y0 + y < out.height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(
          static_cast<const std::uint8_t*>(s->pixels) +
          static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch));
      // Blended surfaces have 32-bit pixels, and the text's coverage is in their alpha. Taking the
      // larger value keeps the line above intact where tight spacing makes lines overlap.
      std::uint8_t* dest = out.alpha.data() + static_cast<std::size_t>(y0 + y) * out.width + x0;
      for (int x = 0; x < s->w; ++x)
        dest[x] = std::max(dest[x], static_cast<std::uint8_t>((row[x] & f->Amask) >> f->Ashift));
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  // Text made only of line breaks has height but no width, so it also counts as nothing to draw.
  return out.width > 0 && out.height > 0;
}

}  // namespace engine
