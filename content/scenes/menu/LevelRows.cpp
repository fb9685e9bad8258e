// The three level rows: thirty numbered buttons per set in sideways-scrolling views
// (the career's over two map pages). Locked levels carry a TRY button; the next level
// to play pulses.
#include <algorithm>

#include "content/scenes/menu/MenuParts.h"
#include "engine/core/Engine.h"
#include "engine/tween/OpenCloseAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/LevelSets.h"
#include "game/menus/IngameTrials.h"
#include "game/menus/MainMenuController.h"

namespace content::menu {

using engine::TextAnchor;
using game::kLevelsPerSet;
using game::MainMenuController;

namespace {

constexpr int kLevelsPerMap = 15;
constexpr float kButtonSize = 130.0f;
constexpr float kButtonStep = 156.0f;
// The views leave room either side for the career's page arrows (56 wide, 10 in).
constexpr float kViewInset = 160.0f;

// The template every locked level button gets a copy of: a TRY button below the number.
engine::GameObject* TrialTemplate() {
  engine::GameObject* t = engine::Engine::Get().CreateTemplate("TrialButton");
  t->SetLayer(5);
  auto* rt = t->AddComponent<engine::RectTransform>();
  rt->sizeDelta = {110.0f, 40.0f};
  // The trial component plays this level after a video.
  engine::Button* tryLevel = UnwiredButton(t, "Try", "TRY", Place::Fill(), kOrange, 20);
  Trial(tryLevel, game::IngameTrials::Trial::Level);
  return t;
}

struct Row {
  engine::GameObject* panel = nullptr;
  engine::ScrollRect* scroll = nullptr;
  std::vector<engine::GameObject*> pages;  // the career's map pages; other rows have one
  std::vector<engine::Ref<engine::Button>> buttons;
  game::LevelRecords::SetRecords records;
};

// The first page keeps the plain name, so a row of one page reads as before.
std::string Suffix(int first, int perPage) {
  return first == 0 ? std::string() : std::to_string(first / perPage + 1);
}

engine::ScrollRect* PageView(engine::GameObject* panel, const std::string& name, int buttons) {
  engine::GameObject* view =
      UiKit::Panel(panel, name, {{0, 0.5f}, {1, 0.5f}, {-kViewInset, 200}, {0, 0}, {0.5f, 0.5f}},
                   {0, 0, 0, 0.25f})
          ->gameObject();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  const float width = kButtonStep * static_cast<float>(buttons) + 40.0f;
  engine::GameObject* content =
      UiKit::Node(view, "Content", {{0, 0}, {0, 1}, {width, 0}, {0, 0}, {0, 0.5f}});
  scroll->content = content->GetComponent<engine::RectTransform>();
  return scroll;
}

Row BuildRow(MenuBuild& b, const std::string& panelName, const std::string& title,
             const engine::Vec4& color, int perPage = kLevelsPerSet) {
  Row row;
  row.panel = Hidden(UiKit::Node(b.root, panelName, Place::Fill()));
  UiKit::Panel(row.panel, "Backdrop", Place::Fill(), {0.02f, 0.16f, 0.30f, 0.55f})->raycastTarget =
      false;
  UiKit::Label(row.panel, "Title", title, 44, Place::At({0.5f, 1}, {800, 70}, {0, -40}));
  // The set's stars won so far, right of the title.
  row.records.rowTotal =
      StarTotal(row.panel, "StarTotal", Place::At({0.5f, 1}, {200, 50}, {330, -50}), 32);
  UiKit::Label(row.panel, "Hint", "Pick a level", 24, Place::At({0.5f, 1}, {800, 40}, {0, -106}),
               TextAnchor::MiddleCenter, kGold);
  Bind(row.panel, "Back", "BACK", Place::At({0, 0}, {180, 64}, {30, 30}), kPlain, b.mm,
       &MainMenuController::LevelSelection_To_Modeselection, 24);

  // A set's levels split over map pages of `perPage` buttons, each its own scrolling view.
  for (int first = 0; first < kLevelsPerSet; first += perPage) {
    const int count = std::min(perPage, kLevelsPerSet - first);
    engine::ScrollRect* scroll = PageView(row.panel, "LevelScroll" + Suffix(first, perPage), count);
    if (!row.scroll) row.scroll = scroll;
    row.pages.push_back(scroll->gameObject());
    for (int i = 0; i < count; ++i) {
      const int level = first + i + 1;
      // Named by its number: the trial button finds its level from the names above it.
      engine::Button* button =
          BindInt(scroll->content->gameObject(), std::to_string(level), std::to_string(level),
                  Place::At({0, 0.5f}, {kButtonSize, kButtonSize}, {30.0f + kButtonStep * i, 8}),
                  color, b.mm, &MainMenuController::StartMission_FromLevelSelection, level, 48);
      button->interactable = false;
      row.buttons.push_back(button);
      row.records.buttons.push_back(AddButtonRecord(button));
    }
  }
  return row;
}

// The career's map pages: arrows either side and a cover that fades over a page change.
// A last page with no levels yet stands for the maps to come: the next arrow on the
// page before it brings up the coming-soon notice.
void BuildMapPaging(MenuBuild& b, Row& career) {
  for (std::size_t i = 1; i < career.pages.size(); ++i) career.pages[i]->SetActive(false);
  engine::GameObject* soon = Hidden(UiKit::Node(career.panel, "MapSoon", Place::Fill()));
  b.mm->maps.assign(career.pages.begin(), career.pages.end());
  b.mm->maps.push_back(soon);
  Bind(career.panel, "PreviousMap", "<", Place::At({0, 0.5f}, {56, 120}, {10, 0}), kPlain, b.mm,
       &MainMenuController::PreviousMap, 40);
  Bind(career.panel, "NextMap", ">", Place::At({1, 0.5f}, {56, 120}, {-10, 0}), kPlain, b.mm,
       &MainMenuController::NextMap, 40);
  engine::Image* cover = UiKit::Panel(
      career.panel, "MapFade", {{0, 0.5f}, {1, 0.5f}, {-kViewInset, 200}, {0, 0}, {0.5f, 0.5f}},
      {0.02f, 0.16f, 0.30f, 1});
  cover->raycastTarget = false;
  auto* fade = cover->gameObject()->AddComponent<engine::OpenCloseAnimation>();
  fade->mode = engine::OpenCloseAnimation::Mode::Fade;
  fade->openAlpha = 0.0f;
  fade->closedAlpha = 1.0f;
  fade->startOpen = true;
  fade->duration = 0.25f;
  b.mm->fadePanelMaps = cover->gameObject();
}

}  // namespace

void BuildLevelRows(MenuBuild& b) {
  b.mm->TrialButton = TrialTemplate();
  Row career = BuildRow(b, "LSPanel", "CAREER", kAqua, kLevelsPerMap);
  Row challenge = BuildRow(b, "LSPanelChallangeMode", "CHALLENGE", kOrange);
  Row third = BuildRow(b, "LSPanelMultiPlayereMode", "PRO LEAGUE", kPurple);

  // Where the TRY button sits on a level button: across its lower edge.
  engine::GameObject* ref =
      Hidden(UiKit::Node(career.panel, "TrialButtonRef", Place::At({0.5f, 0.5f}, {110, 40})));
  ref->transform()->SetLocalPosition({0.0f, -58.0f, 0.0f});
  b.mm->TrialButtonRef = ref;

  // The career row's shortcuts back to the garage and to the mission screen.
  Bind(career.panel, "ToVehicles", "VEHICLE", Place::At({1, 0}, {180, 64}, {-240, 30}), kPlain,
       b.mm, &MainMenuController::LevelSelection_To_Vehicleselection, 22);
  Bind(career.panel, "ToMission", "MISSION", Place::At({1, 0}, {180, 64}, {-30, 30}), kPlain, b.mm,
       &MainMenuController::SelectMissionButtonClicked, 22);

  b.mm->LSPanel = career.panel;
  b.mm->LSPanelChallangeMode = challenge.panel;
  b.mm->LSPanelMultiPlayereMode = third.panel;
  b.mm->LevelScrollBar = career.scroll;
  b.mm->LevelScrollBarForChallange = challenge.scroll;
  b.mm->LevelScrollBarForMultiplayer = third.scroll;
  b.mm->levels = career.buttons;
  b.mm->levelsChallangeMode = challenge.buttons;
  b.mm->levelsMultiplayerMode = third.buttons;
  Row* rows[] = {&career, &challenge, &third};
  for (std::size_t s = 0; s < 3; ++s) {
    rows[s]->records.tileTotal = b.records->sets[s].tileTotal;
    b.records->sets[s] = rows[s]->records;
  }
  BuildMapPaging(b, career);
}

}  // namespace content::menu
