#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class UiDrawListTest : public testsupport::EngineTest {};

std::vector<std::string> Names(const std::vector<engine::UiDrawItem>& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.graphic->gameObject()->name());
  return out;
}

TEST_F(UiDrawListTest, HierarchyOrderIsDrawOrderAndCanvasesSortByOrder) {
  GameObject* hud = uitest::MakeCanvas();
  GameObject* panel = uitest::MakeBox("panel", hud, {0, 0}, {100, 100});
  uitest::MakeBox("panelIcon", panel, {0, 0}, {10, 10});
  uitest::MakeBox("banner", hud, {0, 0}, {100, 100});
  GameObject* hidden = uitest::MakeBox("hidden", hud, {0, 0}, {100, 100});
  hidden->SetActive(false);
  GameObject* popup = uitest::MakeCanvas();
  popup->GetComponent<engine::Canvas>()->sortingOrder = 2;
  uitest::MakeBox("popupBox", popup, {0, 0}, {10, 10});
  GameObject* under = uitest::MakeCanvas();
  under->GetComponent<engine::Canvas>()->sortingOrder = -1;
  uitest::MakeBox("underBox", under, {0, 0}, {10, 10});
  GameObject* off = uitest::MakeCanvas();
  off->GetComponent<engine::Canvas>()->SetEnabled(false);
  uitest::MakeBox("offBox", off, {0, 0}, {10, 10});

  EXPECT_EQ(Names(engine::CollectUiDrawList()),
            (std::vector<std::string>{"underBox", "panel", "panelIcon", "banner", "popupBox"}));
}

TEST_F(UiDrawListTest, GroupAlphaMultipliesDownAndTintFollowsTheButtonState) {
  GameObject* canvas = uitest::MakeCanvas();
  GameObject* outer = uitest::MakeBox("outer", canvas, {0, 0}, {100, 100});
  outer->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  GameObject* inner = uitest::MakeBox("inner", outer, {0, 0}, {50, 50});
  inner->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
  auto* label = engine::CreateUiObject("label", inner->transform())->AddComponent<engine::Text>();
  label->color = {1, 1, 1, 0.8f};
  auto* button = inner->AddComponent<engine::Button>();
  button->interactable = false;
  GameObject* fresh = uitest::MakeBox("fresh", outer, {0, 0}, {50, 50});
  fresh->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
  outer->GetComponent<engine::CanvasGroup>()->SetAlpha(3.0f);  // clamped to 1
  outer->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f);

  auto items = engine::CollectUiDrawList();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);  // outer
  EXPECT_FLOAT_EQ(items[1].color.a,
                  0.25f * button->colors.disabledColor.a);  // inner, disabled tint
  EXPECT_FLOAT_EQ(items[1].color.r, button->colors.disabledColor.r);
  EXPECT_FLOAT_EQ(items[2].color.a, 0.8f * 0.25f);  // label
  EXPECT_FLOAT_EQ(items[3].color.a, 1.0f);          // fresh chain
}

TEST_F(UiDrawListTest, BestFitPicksTheLargestSizeThatFits) {
  engine::Text text;
  text.text = "LEVEL 12";
  // A fake font: each character is 0.6 of the size wide, a line 1.2 of it high.
  auto measure = [](const std::string& s, int size) {
    return engine::Vec2(0.6f * size * s.size(), 1.2f * size);
  };
  struct Case {
    bool bestFit;
    engine::Vec2 box;
    int want;
  };
  const Case cases[] = {
      {false, {10, 10}, 14},   // best fit off: the set size
      {true, {480, 100}, 40},  // room to spare: the max size
      {true, {96, 100}, 20},   // 8 characters x 0.6 x 20 = 96
      {true, {10, 10}, 10},    // nothing fits: the min size
  };
  for (const Case& c : cases) {
    text.resizeTextForBestFit = c.bestFit;
    EXPECT_EQ(text.FitFontSize(measure, c.box), c.want) << c.box.x;
  }
}

}  // namespace
