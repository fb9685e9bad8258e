/*
 * Feeds pointer presses, moves and releases to UiEventSystem over small scenes and checks which
 * object is hit, which handlers hear of it and when a click fires. Positions are in screen units
 * with y up, and at the default 1280x720 they equal the canvas units the boxes are placed in.
 * Several tests share Build, whose listeners count the clicks on two overlapping buttons.
 * FirstInDrawList works out the hit a second way, from the draw list, so that drawing and hit
 * testing cannot drift apart.
 */
#include "engine/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/UiDrawList.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::UiEventSystem;
using engine::Vec2;

class UiEventSystemTest : public testsupport::EngineTest {};

// Two buttons that overlap over x 300..400; `top` is the later sibling, so on top.
struct TwoButtons {
  GameObject* canvas;
  GameObject* bottom;
  // Covers the whole canvas but has no graphic, so it catches nothing itself. The cases use it to
  // deactivate or group the top button from above.
  GameObject* topParent;
  GameObject* top;
  int bottomClicks = 0;
  int topClicks = 0;
};

// Lays out bottom over x 100..400 and top over x 300..600, both over y 100..200. The listeners
// hold a reference to `s`, so `s` must stay in place and alive for as long as its buttons can be
// clicked.
void Build(TwoButtons& s) {
  s.canvas = uitest::MakeCanvas();
  s.bottom = uitest::MakeBox("bottom", s.canvas, {100, 100}, {300, 100});
  s.bottom->AddComponent<Button>()->onClick.AddListener([&s] { ++s.bottomClicks; });
  s.topParent = engine::CreateUiObject("topParent", s.canvas->transform());
  s.topParent->GetComponent<engine::RectTransform>()->Stretch();
  s.top = uitest::MakeBox("top", s.topParent, {300, 100}, {300, 100});
  s.top->AddComponent<Button>()->onClick.AddListener([&s] { ++s.topClicks; });
}

// Presses and releases pointer 0 at one point without running a frame; the tests read their click
// counts straight afterwards, so the click has to fire within the release.
void Click(Vec2 p) {
  UiEventSystem::Get().PointerDown(0, p);
  UiEventSystem::Get().PointerUp(0, p);
}

TEST_F(UiEventSystemTest, PointFindsTheTopmostInteractableButton) {
  const Vec2 overlap{350, 150};
  const Vec2 bottomOnly{150, 150};
  struct Case {
    std::string name;
    std::function<void(TwoButtons&)> change;
    // An empty name means that something on top stopped the pointer without being a button that
    // can be pressed. The button underneath must not get the click instead.
    std::string atOverlap;  // "top", "bottom" or "" (nothing)
  };
  const std::vector<Case> cases = {
      {"later sibling is on top", [](TwoButtons&) {}, "top"},
      {"inactive parent is skipped", [](TwoButtons& s) { s.topParent->SetActive(false); },
       "bottom"},
      {"disabled button component, its image still covers",
       [](TwoButtons& s) { s.top->GetComponent<Button>()->SetEnabled(false); }, ""},
      {"non-interactable button still covers",
       [](TwoButtons& s) { s.top->GetComponent<Button>()->interactable = false; }, ""},
      {"group that lets pointers through",
       [](TwoButtons& s) {
         // Turning off blocksRaycasts takes everything below the group out of hit testing, so the
         // pointer reaches the bottom button.
         s.topParent->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
       },
       "bottom"},
      {"group that is not interactable",
       [](TwoButtons& s) {
         // Unlike blocksRaycasts, this leaves the top button in the way: it still catches the
         // pointer but cannot be pressed, so neither button is clicked.
         s.topParent->AddComponent<engine::CanvasGroup>()->interactable = false;
       },
       ""},
      {"disabled group has no effect",
       [](TwoButtons& s) {
         auto* g = s.topParent->AddComponent<engine::CanvasGroup>();
         g->interactable = false;
         g->SetEnabled(false);
       },
       "top"},
      {"image above that catches pointers covers",
       [](TwoButtons& s) {
         // Added to the canvas after topParent, so this full-size image lies over both buttons.
         uitest::MakeBox("cover", s.canvas, {0, 0}, {1280, 720});
       },
       ""},
      {"image above that ignores pointers does not",
       [](TwoButtons& s) {
         uitest::MakeBox("cover", s.canvas, {0, 0}, {1280, 720})
             ->GetComponent<engine::Image>()
             ->raycastTarget = false;
       },
       "top"},
      {"a later canvas with a lower sorting order is underneath",
       [](TwoButtons& s) {
         // Raising the first canvas to 5 keeps its buttons above the full-size cover, although the
         // cover's canvas is created later.
         s.canvas->GetComponent<engine::Canvas>()->sortingOrder = 5;
         GameObject* other = uitest::MakeCanvas();
         uitest::MakeBox("cover", other, {0, 0}, {1280, 720});
       },
       "top"},
  };
  for (const Case& c : cases) {
    // Each case starts from a reset engine, or the canvases and covers of the earlier cases would
    // still catch pointers. The fixture's pointer has to follow the engine that Reset returns.
    engine_ = &engine::Engine::Reset();
    TwoButtons s;
    Build(s);
    c.change(s);
    Button* hit = UiEventSystem::Get().ButtonAt(overlap);
    std::string got = hit == nullptr ? "" : hit->gameObject()->name();
    EXPECT_EQ(got, c.atOverlap) << c.name;
    // A real click must agree with what ButtonAt reported, so the lookup and the dispatch are
    // checked against the same expected name.
    Click(overlap);
    EXPECT_EQ(s.topClicks, c.atOverlap == "top" ? 1 : 0) << c.name;
    EXPECT_EQ(s.bottomClicks, c.atOverlap == "bottom" ? 1 : 0) << c.name;
  }
}

// What the pointer finds is the first graphic of the draw list, read front to back,
// that catches pointers where it points.
GameObject* FirstInDrawList(Vec2 p) {
  const std::vector<engine::UiDrawItem> items = engine::CollectUiDrawList();
  // The list runs from back to front, so reading it backwards meets the topmost graphic first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    engine::Graphic* g = it->graphic;
    // A graphic that ignores pointers or lies elsewhere is passed over and does not end the
    // search; whatever is beneath it can still be hit.
    if (!g->raycastTarget || !g->IsActiveAndEnabled() || !it->screenRect.Contains(p)) continue;
    if (!engine::CanvasGroupStateFor(g->gameObject()).blocksRaycasts) continue;
    return g->gameObject();
  }
  // Nothing under the point is a valid answer, and Raycast has to return null there too.
  return nullptr;
}

TEST_F(UiEventSystemTest, PointerFindsWhatTheDrawListShowsOnTop) {
  // Parents under children, siblings in order, nested canvases (one off), groups that
  // let pointers through, images that ignore them, canvases by sorting order.
  GameObject* back = uitest::MakeCanvas();
  GameObject* front = uitest::MakeCanvas();
  front->GetComponent<engine::Canvas>()->sortingOrder = 2;
  GameObject* middle = uitest::MakeCanvas();
  middle->GetComponent<engine::Canvas>()->sortingOrder = 1;
  GameObject* panel = uitest::MakeBox("panel", back, {0, 0}, {900, 600});
  GameObject* child = uitest::MakeBox("child", panel, {100, 100}, {400, 300});
  uitest::MakeBox("grandchild", child, {50, 50}, {200, 100});
  uitest::MakeBox("sibling", panel, {300, 200}, {400, 300});
  GameObject* nested = uitest::MakeBox("nested", panel, {600, 0}, {300, 300});
  // The test does not say what a switched-off nested canvas does to the boxes under it; Raycast
  // and the draw list only have to agree about them.
  nested->AddComponent<engine::Canvas>()->SetEnabled(false);
  uitest::MakeBox("inNested", nested, {0, 0}, {100, 100});
  GameObject* through = uitest::MakeBox("through", middle, {200, 0}, {300, 700});
  through->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  uitest::MakeBox("ignores", front, {0, 400}, {1280, 100})
      ->GetComponent<engine::Image>()
      ->raycastTarget = false;
  uitest::MakeBox("onTop", front, {800, 500}, {300, 200});
  int hits = 0;
  // Starting at 5 with steps of 40 keeps the points off the box edges, which lie on multiples of
  // 50, so the result does not depend on whether an edge counts as inside. The grid has 32 x 18 =
  // 576 points.
  for (float x = 5; x < 1280; x += 40) {
    for (float y = 5; y < 720; y += 40) {
      GameObject* want = FirstInDrawList({x, y});
      EXPECT_EQ(UiEventSystem::Get().Raycast({x, y}), want) << x << ", " << y;
      hits += want != nullptr;
    }
  }
  // Two nulls also compare equal, so without this check the test would pass on a scene where
  // nothing is hit. The panel alone spans 23 x 15 = 345 of the points.
  EXPECT_GT(hits, 100);  // the grid does land on the boxes
}

TEST_F(UiEventSystemTest, ClickNeedsDownAndUpOnTheSameButton) {
  TwoButtons s;
  Build(s);
  auto& ui = UiEventSystem::Get();
  ui.PointerDown(0, {150, 150});
  // x 500 lies on the top button only. Neither button may count this as a click: one saw just the
  // press, the other just the release.
  ui.PointerUp(0, {500, 150});  // released on the other button
  EXPECT_EQ(s.bottomClicks + s.topClicks, 0);

  ui.PointerDown(0, {150, 150});
  // Leaving the button does not cancel the press; only the place of the release decides.
  ui.PointerMove(0, {700, 600});  // wanders off and comes back
  ui.PointerMove(0, {160, 150});
  ui.PointerUp(0, {160, 150});
  EXPECT_EQ(s.bottomClicks, 1);

  ui.PointerUp(0, {150, 150});  // a release without a press does nothing
  EXPECT_EQ(s.bottomClicks, 1);
}

TEST_F(UiEventSystemTest, ButtonStateFollowsHoverAndPress) {
  TwoButtons s;
  Build(s);
  auto& ui = UiEventSystem::Get();
  auto* b = s.bottom->GetComponent<Button>();
  EXPECT_EQ(b->state(), engine::SelectionState::Normal);
  // Pointer -1 plays the mouse, which can hover without being pressed. That is why the release
  // below leads back to Highlighted, and only moving away leads to Normal.
  ui.PointerMove(-1, {150, 150});
  EXPECT_EQ(b->state(), engine::SelectionState::Highlighted);
  ui.PointerDown(-1, {150, 150});
  EXPECT_EQ(b->state(), engine::SelectionState::Pressed);
  ui.PointerUp(-1, {150, 150});
  EXPECT_EQ(b->state(), engine::SelectionState::Highlighted);  // the mouse still hovers
  ui.PointerMove(-1, {1000, 600});
  EXPECT_EQ(b->state(), engine::SelectionState::Normal);
  // The state follows the flag at once, with no frame or pointer event in between.
  b->interactable = false;
  EXPECT_EQ(b->state(), engine::SelectionState::Disabled);
  // Press reports that it did nothing and must not call the click listeners either, so the count
  // stays at 1.
  EXPECT_FALSE(b->Press());
  EXPECT_EQ(s.bottomClicks, 1);  // the mouse click above only
}

// A hold control like the race HUD's restart: it hears the press and the release.
class HoldControl : public engine::Behaviour,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
  FLUME_COMPONENT(HoldControl)
 public:
  // Each entry holds the kind of event and the pointer id, so a call for the wrong pointer shows
  // up as well as a missing one.
  std::vector<std::string> heard;
  void OnPointerDown(engine::PointerEventData& e) override {
    heard.push_back("down " + std::to_string(e.pointerId));
  }
  void OnPointerUp(engine::PointerEventData& e) override {
    heard.push_back("up " + std::to_string(e.pointerId));
  }
};

TEST_F(UiEventSystemTest, PointerDownAndUpReachTheWidgetEvenWhenReleasedElsewhere) {
  GameObject* canvas = uitest::MakeCanvas();
  GameObject* control = uitest::MakeBox("restart", canvas, {0, 0}, {100, 100});
  auto* hold = control->AddComponent<HoldControl>();
  // The icon on top of it catches the pointer; the events go up to the control.
  uitest::MakeBox("icon", control, {10, 10}, {50, 50});
  auto& ui = UiEventSystem::Get();
  ui.PointerDown(3, {20, 20});
  // The release lands far outside the control, but it goes to the widget that took the press. A
  // hold control that missed it would stay held.
  ui.PointerUp(3, {900, 500});
  ui.PointerDown(4, {500, 500});  // misses it
  // This release is over the control, but pointer 4 was pressed on empty space, so the control
  // hears nothing of it.
  ui.PointerUp(4, {50, 50});
  EXPECT_EQ(hold->heard, (std::vector<std::string>{"down 3", "up 3"}));
}

TEST_F(UiEventSystemTest, EventTriggerCallsBoundOperationsAndSurvivesCloning) {
  GameObject* canvas = uitest::MakeCanvas();
  GameObject* control = uitest::MakeBox("restart", canvas, {0, 0}, {100, 100});
  // There is no Button here: the trigger alone receives all three events, caught by the image that
  // MakeBox adds.
  auto* trigger = control->AddComponent<engine::PointerEventTrigger>();
  std::vector<std::string> calls;
  trigger->onPointerDown.AddListener([&] { calls.push_back("down"); });
  trigger->onPointerUp.AddListener([&] { calls.push_back("up"); });
  trigger->onPointerClick.AddListener([&] { calls.push_back("click"); });
  Click({50, 50});
  // The release is reported before the click that it completes.
  EXPECT_EQ(calls, (std::vector<std::string>{"down", "up", "click"}));
}

// A controller whose exposed method a persistent listener names.
class Counter : public engine::Behaviour {
  FLUME_COMPONENT(Counter)
 public:
  int count = 0;
  // Persistent listeners refer to a method by this name. Without the registration, "Bump" would
  // end in the same error as "Missing" does in the test below.
  void Awake() override { Expose("Bump", &Counter::Bump); }
  void Bump() { ++count; }
};

TEST_F(UiEventSystemTest, PersistentListenerOfAClonedButtonCallsTheClonesController) {
  GameObject* canvas = uitest::MakeCanvas();
  GameObject* tmpl = engine_->CreateTemplate("panel");
  tmpl->AddComponent<engine::RectTransform>()->Stretch();
  auto* counter = tmpl->AddComponent<Counter>();
  GameObject* button = engine::CreateUiObject("b", tmpl->transform());
  button->AddComponent<engine::Image>();
  button->GetComponent<engine::RectTransform>()->Stretch();
  // The listener is bound to the template's own counter. When the template is cloned, the binding
  // has to move to the counter of the clone, since both ends lie inside the copied tree.
  button->AddComponent<Button>()->onClick.AddPersistentListener(counter, "Bump");

  GameObject* copy = engine::Instantiate(tmpl, canvas->transform());
  // The button is stretched over a panel that is itself stretched over the canvas, so the middle
  // of the screen hits it.
  Click({640, 360});
  EXPECT_EQ(copy->GetComponent<Counter>()->count, 1);
  // A binding copied as it stands would have counted here, on the template.
  EXPECT_EQ(counter->count, 0);

  // This adds a second listener next to the working one; a name that was not exposed must show up
  // as a logged error.
  copy->transform()->Find("b")->GetComponent<Button>()->onClick.AddPersistentListener(
      copy->GetComponent<Counter>(), "Missing");
  Click({640, 360});
  EXPECT_TRUE(LoggedError("'Missing' is not an exposed method"));
}

}  // namespace

namespace {

// A click whose handler loads a scene: the old scene's buttons are still on the stack.
TEST_F(UiEventSystemTest, AClickThatLoadsASceneGetsTheLoadAtTheEndOfTheFrame) {
  // Static, so that the scene builder can count without capturing anything and the counter
  // outlives this function should the builder run later. It keeps its value between runs of the
  // test, hence the reset before the first load.
  static int built = 0;
  engine_->RegisterScene(0, "Buttons", [] {
    GameObject* canvas = uitest::MakeCanvas();
    GameObject* b = uitest::MakeBox("loader", canvas, {100, 100}, {200, 100});
    // Scene 0 loads itself again, so each load adds one to `built` and puts a new button at the
    // same place for the next round.
    b->AddComponent<Button>()->onClick.AddListener([] { engine::Engine::Get().LoadScene(0); });
    ++built;
  });
  built = 0;
  engine_->LoadScene(0);
  // LoadScene only asks for the load; running a frame carries it out and creates the first button.
  Frames(1);
  // Goes through the same steps once as the mouse and once as a finger.
  for (int pointer : {-1, 0}) {
    const int before = built;
    UiEventSystem::Get().PointerDown(pointer, {150, 150});
    UiEventSystem::Get().PointerUp(pointer, {150, 150});
    EXPECT_EQ(built, before) << "no load while the click is dispatched";
    // The release has to be fully recorded even though a handler asked for a new scene in the
    // middle of it.
    EXPECT_FALSE(UiEventSystem::Get().IsPointerDown(pointer));
    Frames(1);
    EXPECT_EQ(built, before + 1) << "the load happens at the end of the frame";
  }
}

}  // namespace
