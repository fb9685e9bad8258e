/*
 * Shows a short text as seven-segment block letters made of box-shaped child objects. Update
 * compares the string of the text component with the string built last and passes a changed one to
 * Build, which destroys the old children and creates a child for each lit segment. SegmentsOf
 * supplies the bit mask, and its bit order has to match the order of the bar table in Build.
 */
#include "game/track/LevelSign.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Text.h"

namespace game {

int LevelSign::SegmentsOf(char c) {
  //  0 top, 1 upper right, 2 lower right, 3 bottom, 4 lower left, 5 upper left, 6 middle
  static const int kDigits[] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A':
      return 0x77;
    case 'B':
      return 0x7C;
    case 'K':
      return 0x76;
    case 'N':
      return 0x54;
    case 'O':
      return 0x3F;
    case 'P':
      return 0x73;
    case 'R':
      return 0x50;
    case 'S':
      return 0x6D;
    case 'U':
      return 0x3E;
    default:
      return 0;
  }
}

void LevelSign::Update() {
  const auto* text = GetComponent<engine::Text>();
  const std::string& want = text ? text->text : shown_;
  // built_ lets the first Update build even when the text equals the initial shown_. Without a
  // text component the sign keeps what it shows.
  if (built_ && want == shown_) return;
  Build(want);
}

void LevelSign::Build(const std::string& text) {
  for (int i = transform()->childCount() - 1; i >= 0; --i)
    engine::Destroy(transform()->GetChild(i)->gameObject());
  shown_ = text;
  built_ = true;
  const float h = glyphHeight;
  const float w = h * 0.55f;
  const float t = h * 0.14f;
  const float step = w + h * 0.3f;
  // Centres the row on the origin: at h = 2, w is 1.1 and step 1.7, so three glyphs sit at x =
  // -1.7, 0 and 1.7.
  const float left = -step * (static_cast<float>(text.size()) - 1.0f) * 0.5f;
  struct Bar {
    float x, y;
    bool across;
  };
  // Centres of the seven bars of a glyph centred on its origin, in units of (w, h).
  const Bar bars[] = {{0, 0.5f, true},  {0.5f, 0.25f, false},   {0.5f, -0.25f, false},
                      {0, -0.5f, true}, {-0.5f, -0.25f, false}, {-0.5f, 0.25f, false},
                      {0, 0, true}};
  for (std::size_t g = 0; g < text.size(); ++g) {
    const int lit = SegmentsOf(text[g]);
    for (int s = 0; s < 7; ++s) {
      // '1' has mask 0x06, bits 1 and 2, so it gets the two right-hand bars; a mask of 0 leaves a
      // gap one step wide.
      if (!(lit & (1 << s))) continue;
      engine::GameObject* bar = engine::Engine::Get().CreateObject("Segment", transform());
      bar->transform()->SetLocalPosition(
          {left + step * static_cast<float>(g) + bars[s].x * w, bars[s].y * h, 0.0f});
      auto* r = bar->AddComponent<engine::MeshRenderer>();
      r->size = bars[s].across ? engine::Vec3(w, t, t) : engine::Vec3(t, h * 0.5f, t);
      r->material.color = color;
      r->material.unlit = true;
    }
  }
}

}  // namespace game
