#include "content/scenes/CrossPromotion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture.h"
#include "game/services/NativeBanner.h"

namespace content {

namespace {

using Rgb = std::array<float, 3>;

// One promoted game: its name, store id and the colours its banner is painted in.
struct Promoted {
  const char* name;
  const char* storeId;
  Rgb top, bottom, accent;
};

constexpr Promoted kPromoted[] = {
    {"Kart Canyon",
     "com.flumerider.kartcanyon",
     {0.98f, 0.62f, 0.20f},
     {0.55f, 0.25f, 0.10f},
     {1.0f, 0.9f, 0.4f}},
    {"Sky Hopper",
     "com.flumerider.skyhopper",
     {0.35f, 0.70f, 1.0f},
     {0.10f, 0.30f, 0.75f},
     {1.0f, 1.0f, 1.0f}},
    {"Snow Slalom",
     "com.flumerider.snowslalom",
     {0.85f, 0.93f, 1.0f},
     {0.35f, 0.55f, 0.80f},
     {0.9f, 0.2f, 0.25f}},
};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

// A banner picture painted in code: a sky-to-ground gradient with a row of bright dots.
// Written straight into the bytes, a row's colour worked out once: the menu paints three
// of these at every load.
std::shared_ptr<engine::Texture> Paint(const Promoted& p) {
  constexpr int kW = 300, kH = 80;
  auto t = std::make_shared<engine::Texture>(kW, kH);
  const std::array<std::uint8_t, 4> dot{Byte(p.accent[0]), Byte(p.accent[1]), Byte(p.accent[2]),
                                        255};
  std::uint8_t* out = t->rgba.data();
  for (int y = 0; y < kH; ++y) {
    const float f = static_cast<float>(y) / (kH - 1);
    Rgb c;
    for (std::size_t i = 0; i < 3; ++i) c[i] = p.top[i] + (p.bottom[i] - p.top[i]) * f;
    const std::array<std::uint8_t, 4> sky{Byte(c[0]), Byte(c[1]), Byte(c[2]), 255};
    const float dy = static_cast<float>(y) - 18.0f;
    for (int x = 0; x < kW; ++x, out += 4) {
      const float dx = static_cast<float>(x % 50) - 25.0f;
      const auto& pixel = dx * dx + dy * dy < 36.0f ? dot : sky;
      std::copy(pixel.begin(), pixel.end(), out);
    }
  }
  t->MarkChanged();
  return t;
}

}  // namespace

void MakeCrossPromotionBanner(engine::GameObject* banner) {
  auto* promo = banner->AddComponent<game::NativeBanner>();
  promo->SettingRefrence();
  promo->SelectionRamdon = true;
  promo->_adType = game::NativeBanner::Adtype::Banner;
  promo->SelectPlatform = game::NativeBanner::Platform::Android;
  for (const Promoted& p : kPromoted)
    promo->myBanner.push_back({p.name, {std::string("Promo ") + p.name, Paint(p)}, p.storeId});
  if (auto* button = banner->GetComponent<engine::Button>()) {
    engine::Ref<game::NativeBanner> self = promo;
    button->onClick.AddListener([self] {
      if (self) self->OpenLink();
    });
  }
}

}  // namespace content
