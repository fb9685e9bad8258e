// The records' widgets: star icons, the star totals and the best time on a level button.
#include <cmath>

#include "content/scenes/menu/MenuParts.h"
#include "engine/ui/Texture.h"

namespace content::menu {

using engine::TextAnchor;

namespace {

constexpr int kStarPixels = 32;

// Inside the five-pointed star of outer radius 1 centred on the origin (point up)?
bool InStar(float x, float y) {
  constexpr float kPi = 3.14159265f;
  constexpr float kInner = 0.45f;
  const float r = std::sqrt(x * x + y * y);
  if (r > 1.0f) return false;
  // Fold the angle into one tip's sector, measured from the tip.
  float a = std::atan2(x, y);
  const float sector = 2.0f * kPi / 5.0f;
  a = std::fabs(std::fmod(a + 2.0f * kPi + sector / 2.0f, sector) - sector / 2.0f);
  // The edge runs straight from the tip (radius 1, angle 0) to the notch (kInner, sector/2).
  const float tx = 0.0f, ty = 1.0f;
  const float nx = kInner * std::sin(sector / 2.0f), ny = kInner * std::cos(sector / 2.0f);
  const float px = r * std::sin(a), py = r * std::cos(a);
  // The point is inside when it lies on the centre's side of that edge.
  const float cross = (nx - tx) * (py - ty) - (ny - ty) * (px - tx);
  return cross <= 0.0f;
}

}  // namespace

engine::Sprite StarSprite() {
  static const std::shared_ptr<engine::Texture> star = [] {
    auto t = std::make_shared<engine::Texture>(kStarPixels, kStarPixels);
    t->Fill({0, 0, 0, 0});
    const float half = kStarPixels / 2.0f;
    for (int y = 0; y < kStarPixels; ++y)
      for (int x = 0; x < kStarPixels; ++x) {
        // Four samples a pixel soften the edge.
        int inside = 0;
        for (float dy : {0.25f, 0.75f})
          for (float dx : {0.25f, 0.75f})
            inside += InStar((x + dx - half) / half, (half - (y + dy)) / half) ? 1 : 0;
        if (inside > 0)
          t->SetPixel(x, y, {255, 214, 26, static_cast<std::uint8_t>(inside * 255 / 4)});
      }
    t->MarkChanged();
    return t;
  }();
  return {"star", star};
}

namespace {

engine::GameObject* Star(engine::GameObject* parent, const std::string& name, const Place& place) {
  engine::Image* image = UiKit::Panel(parent, name, place, {1, 1, 1, 1});
  image->sprite = StarSprite();
  image->raycastTarget = false;
  return image->gameObject();
}

}  // namespace

engine::Text* StarTotal(engine::GameObject* parent, const std::string& name, const Place& place,
                        int fontSize) {
  engine::GameObject* node = UiKit::Node(parent, name, place);
  const float icon = static_cast<float>(fontSize) * 1.1f;
  Star(node, "StarIcon", Place::At({0, 0.5f}, {icon, icon}, {0, 0}));
  engine::Text* total =
      UiKit::Label(node, "Total", "0/90", fontSize,
                   {{0, 0}, {1, 1}, {-icon - 6.0f, 0}, {icon / 2.0f + 3.0f, 0}, {0.5f, 0.5f}},
                   TextAnchor::MiddleLeft, kGold);
  return total;
}

game::LevelRecords::ButtonRecord AddButtonRecord(engine::Button* button) {
  game::LevelRecords::ButtonRecord r;
  engine::GameObject* root = Hidden(UiKit::Node(button->gameObject(), "Record", Place::Fill()));
  r.root = root;
  for (int i = 0; i < 3; ++i)
    r.stars[static_cast<std::size_t>(i)] =
        Star(root, "Star" + std::to_string(i + 1),
             Place::At({0.5f, 1}, {30, 30}, {-32.0f + 32.0f * static_cast<float>(i), -4}));
  r.time = UiKit::Label(root, "BestTime", "", 20, Place::At({0.5f, 0}, {124, 26}, {0, 6}),
                        TextAnchor::MiddleCenter, {1, 1, 1, 1});
  return r;
}

}  // namespace content::menu
