#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/scenes/RaceHud.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Texture.h"
#include "game/race_ui/UIController.h"
#include "tests/support/EngineFixture.h"

namespace {

using ResultStarTest = testsupport::EngineTest;

// The star as its shape says: a rim of ten points, a sample inside when an odd number
// of the rim's edges cross its row to its right, 4 x 4 samples a pixel.
std::vector<int> StarByTheRule() {
  constexpr int kSize = 96, kSub = 4;
  constexpr float kPi = 3.14159265f;
  std::vector<engine::Vec2> rim;
  for (int i = 0; i < 10; ++i) {
    const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
    const float r = (i % 2 ? 0.2f : 0.49f) * kSize;
    rim.push_back({kSize * 0.5f + r * std::cos(a), kSize * 0.52f - r * std::sin(a)});
  }
  std::vector<int> alpha;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const float py = y + (sy + 0.5f) / kSub, px = x + (sx + 0.5f) / kSub;
          int right = 0;
          for (std::size_t i = 0, j = rim.size() - 1; i < rim.size(); j = i++)
            if ((rim[i].y > py) != (rim[j].y > py) &&
                px < (rim[j].x - rim[i].x) * (py - rim[i].y) / (rim[j].y - rim[i].y) + rim[i].x)
              ++right;
          inside += right % 2;
        }
      alpha.push_back(255 * inside / (kSub * kSub));
    }
  return alpha;
}

TEST_F(ResultStarTest, TheResultStarIsItsRimFilledByTheEvenOddRule) {
  game::UIController* ui = content::BuildRaceHud();
  // The result panel is hidden until a race ends.
  const engine::Transform* found = ui->levelCompletePanel->transform()->FindDeep("StarSlot1");
  ASSERT_TRUE(found);
  const auto* slot = found->gameObject()->GetComponent<engine::Image>();
  ASSERT_TRUE(slot && slot->sprite.texture);
  const engine::Texture& star = *slot->sprite.texture;
  const std::vector<int> want = StarByTheRule();
  int differ = 0, solid = 0, edge = 0;
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      const auto p = star.GetPixel(x, y);
      const int a = want[static_cast<std::size_t>(y * 96 + x)];
      differ += p != std::array<std::uint8_t, 4>{255, 255, 255, static_cast<std::uint8_t>(a)};
      solid += a == 255;
      edge += a > 0 && a < 255;
    }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(solid, 1500);  // a star, not an empty or a full square
  EXPECT_GT(edge, 200);
}

}  // namespace
