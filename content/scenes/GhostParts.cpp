#include "content/scenes/GhostParts.h"

#include "content/kit/Palette.h"
#include "content/ui/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ghost/GhostKeeper.h"
#include "game/ghost/RaceReplay.h"
#include "game/race_ui/UIController.h"

namespace content {

using engine::GameObject;
using engine::TextAnchor;

namespace {

const engine::Vec4 kReplay{0.45f, 0.30f, 0.80f, 1.0f};

// REPLAY on a panel: plays the run just ridden.
void ReplayButton(GameObject* on, const Place& place, engine::Ref<game::RaceReplay> replay) {
  if (!on) return;
  UiKit::Button(on, "ReplayButton", "REPLAY", place, kReplay, [replay] {
    if (replay) replay->OpenThisRace();
  });
}

// The replay's own panel: a banner across the top with the run's clock, CLOSE below right.
GameObject* BuildOverlay(GameObject* canvas, game::RaceReplay* replay) {
  GameObject* overlay = UiKit::Node(canvas, "ReplayPanel", Place::Fill());
  GameObject* banner =
      UiKit::Panel(overlay, "Banner", {{0, 1}, {1, 1}, {0, 90}, {0, 0}, {0.5f, 1}}, kit::kShade)
          ->gameObject();
  UiKit::Label(banner, "Title", "REPLAY", 48, Place::At({0, 0.5f}, {300, 80}, {40, 0}),
               TextAnchor::MiddleLeft, kit::kGold);
  replay->clockText = UiKit::Label(
      banner, "Clock", "", 40, Place::At({1, 0.5f}, {460, 80}, {-40, 0}), TextAnchor::MiddleRight);
  engine::Ref<game::RaceReplay> self = replay;
  UiKit::Button(overlay, "Close", "CLOSE", Place::At({1, 0}, {220, 70}, {-30, 30}), kReplay,
                [self] {
                  if (self) self->Close();
                });
  overlay->SetActive(false);
  return overlay;
}

}  // namespace

void BuildGhostAndReplay(game::UIController* hud) {
  auto& e = engine::Engine::Get();
  GameObject* holder = e.CreateObject("GhostKeeper");
  auto* keeper = holder->AddComponent<game::GhostKeeper>();
  auto* replay = holder->AddComponent<game::RaceReplay>();
  GameObject* canvas = hud->gameObject();
  // The gap to the ghost on a dark plate over the course ahead, below the checkpoint's
  // banner: green when ahead, red when behind.
  GameObject* plate =
      UiKit::Panel(canvas, "GhostGapPlate", Place::At({0.5f, 0.6f}, {260, 84}), kit::kShade)
          ->gameObject();
  plate->GetComponent<engine::Image>()->raycastTarget = false;
  UiKit::Label(plate, "Caption", "GHOST", 18, Place::At({0.5f, 1}, {240, 22}, {0, -2}),
               TextAnchor::MiddleCenter, {0.8f, 0.9f, 1.0f, 1.0f});
  engine::Text* gap = UiKit::Label(
      plate, "GhostGap", "", 56, Place::At({0.5f, 0}, {250, 64}, {0, 2}), TextAnchor::MiddleCenter);
  plate->SetActive(false);
  keeper->gapText = gap;
  keeper->gapPlate = plate;

  replay->overlay = BuildOverlay(canvas, replay);
  replay->hideWhileOpen = {hud->inGameUIPanel, hud->levelCompletePanel, hud->LevelFailedPanel,
                           hud->FailedTimesUp, hud->StarsCamera,        plate};
  ReplayButton(hud->ResultPopUp.get(), Place::At({0.5f, 0}, {150, 48}, {200, 10}), replay);
  // Below the crash offers' cards, where their own buttons leave room.
  for (GameObject* offer :
       {hud->restartGameOver_Panel.get(), hud->goToCheckpoint_RewardedVideoPanel.get()})
    ReplayButton(offer, Place::At({0.5f, 0}, {220, 60}, {0, -80}), replay);
}

}  // namespace content
