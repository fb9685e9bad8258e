#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/track/LevelSign.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::LevelSign;

class LevelSignTest : public testsupport::EngineTest {};

// The sign builds one bar per lit segment of each character, and again when the text changes.
TEST_F(LevelSignTest, ShowsItsTextInSevenSegmentBars) {
  engine::GameObject* g = engine::GameObject::Create("LevelSign");
  auto* text = g->AddComponent<engine::Text>();
  g->AddComponent<LevelSign>();
  struct Case {
    const char* text;
    int bars;
  };
  // 1: 2 bars, 7: 3, 8: 7, 12: 2 + 5; BONUS: 5 + 6 + 3 + 5 + 5; an unknown letter shows nothing.
  const Case cases[] = {{"1", 2}, {"7", 3}, {"8", 7}, {"12", 7}, {"BONUS", 24}, {"?", 0}};
  for (const Case& c : cases) {
    text->text = c.text;
    Frames(2);
    EXPECT_EQ(g->GetComponent<LevelSign>()->shown(), c.text);
    EXPECT_EQ(g->transform()->childCount(), c.bars) << c.text;
  }
}

}  // namespace
