/*
 * Checks the flat list that CollectUiDrawList builds from the scene: the order of its items within
 * and across canvases, the colour each item ends up with, and which root canvases UiRootCanvases
 * reports. The scenes are built with the uitest helpers and compared by object name, canvas
 * pointer or colour. RootsBySearch is the slow reference that UiRootCanvases has to match. The
 * font test stands apart: it needs no scene and drives Text::FitFontSize with a made-up measuring
 * function.
 */
#include "engine/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Keeps the order of the items, so one comparison checks both which graphics are drawn and their
// order, and a failure prints names instead of pointers.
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

  // Creation order would put the hud's boxes first and underBox last; the sorting orders of -1 and
  // 2 move them around the hud. A child follows its parent directly, so panelIcon comes before the
  // later sibling banner. The inactive box and the box under the disabled canvas are missing
  // altogether.
  EXPECT_EQ(Names(engine::CollectUiDrawList()),
            (std::vector<std::string>{"underBox", "panel", "panelIcon", "banner", "popupBox"}));
}

// The root canvases as a search of the whole scene finds them, in draw order.
std::vector<engine::Canvas*> RootsBySearch() {
  std::vector<engine::Canvas*> roots;
  for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>()) {
    GameObject* parent = c->gameObject()->Parent();
    // The search for an enclosing canvas starts at the parent, so that a canvas does not find
    // itself and drop out as nested.
    if (c->IsActiveAndEnabled() && !(parent && parent->GetComponentInParent<engine::Canvas>()))
      roots.push_back(c);
  }
  // The sort has to be stable: canvases with equal sorting orders keep the order the scene search
  // gave them, and the test below has several such ties.
  std::stable_sort(roots.begin(), roots.end(),
                   [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

TEST_F(UiDrawListTest, RootCanvasesAreThoseASearchFindsInTheSameOrder) {
  // Clones, templates, inactive, destroyed, nested and equal sorting orders: the list
  // kept by the canvases themselves must give what the scene search gives.
  GameObject* first = uitest::MakeCanvas();
  uitest::MakeBox("box", first, {0, 0}, {10, 10});
  GameObject* master = engine::Engine::Get().CreateTemplate("master");
  master->AddComponent<engine::RectTransform>();
  master->AddComponent<engine::Canvas>()->sortingOrder = 1;
  GameObject* second = uitest::MakeCanvas();
  second->GetComponent<engine::Canvas>()->sortingOrder = 1;
  engine::Engine::Get().Instantiate(master);
  engine::Engine::Get().Instantiate(first);
  GameObject* inactive = uitest::MakeCanvas();
  inactive->SetActive(false);
  GameObject* gone = uitest::MakeCanvas();
  engine::Engine::Get().DestroyImmediate(gone);
  uitest::MakeBox("nested", second, {0, 0}, {10, 10})->AddComponent<engine::Canvas>();
  engine::Engine::Get().Instantiate(second);
  const std::vector<engine::Canvas*> want = RootsBySearch();
  // The five are first, second, and the clones of master, first and second. The template itself,
  // the inactive canvas, the destroyed one, and the nested canvas with its clone do not count.
  EXPECT_EQ(want.size(), 5u);
  EXPECT_EQ(engine::UiRootCanvases(), want);
  // Reordering the creation list (a gap-closing sweep) keeps it.
  for (int i = 0; i < 200; ++i) engine::Engine::Get().DestroyImmediate(uitest::MakeCanvas());
  // The throwaway canvases were destroyed right after creation. After this frame the list is
  // compared with a fresh search, not with the earlier result.
  engine_->RunFrame(1.0f / 60.0f);
  EXPECT_EQ(engine::UiRootCanvases(), RootsBySearch());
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
  // The disabled tint applies to the image on the button's own object; the label below it keeps
  // its own colour and takes only the group alphas.
  button->interactable = false;
  GameObject* fresh = uitest::MakeBox("fresh", outer, {0, 0}, {50, 50});
  fresh->AddComponent<engine::CanvasGroup>()->ignoreParentGroups = true;
  outer->GetComponent<engine::CanvasGroup>()->SetAlpha(3.0f);  // clamped to 1
  outer->GetComponent<engine::CanvasGroup>()->SetAlpha(0.5f);

  auto items = engine::CollectUiDrawList();
  // The items come depth first: outer, inner, label, fresh. The checks below index by that order,
  // so a wrong count must stop the test here.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);  // outer
  // The two nested groups give 0.5 x 0.5 = 0.25, which the tint's own alpha then multiplies.
  EXPECT_FLOAT_EQ(items[1].color.a,
                  0.25f * button->colors.disabledColor.a);  // inner, disabled tint
  EXPECT_FLOAT_EQ(items[1].color.r, button->colors.disabledColor.r);
  EXPECT_FLOAT_EQ(items[2].color.a, 0.8f * 0.25f);  // label
  EXPECT_FLOAT_EQ(items[3].color.a, 1.0f);          // fresh chain
}

TEST_F(UiDrawListTest, BestFitPicksTheLargestSizeThatFits) {
  // The font sizes stay at their defaults, and the wanted values below rely on them: 14 as set, 10
  // as the minimum, 40 as the maximum.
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
  // At size 40 the text is 8 x 0.6 x 40 = 192 wide and 48 high, well inside 480 x 100. In the 96
  // wide box size 21 would need 100.8, so 20 is the largest that fits. At the minimum of 10 the
  // text is 48 wide and still overflows the last box, yet the minimum is returned.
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
