#include "content/scenes/RaceHud.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "content/audio/SoundBank.h"
#include "content/kit/Palette.h"
#include "content/scenes/LoadingTips.h"
#include "content/scenes/RaceRewardPopup.h"
#include "content/scenes/SceneParts.h"
#include "content/ui/UiKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "game/menus/IngameTrials.h"
#include "game/menus/MenuFocusStart.h"
#include "game/menus/MenuNavigation.h"
#include "game/race/FuelSystem.h"
#include "game/race/GameManager.h"
#include "game/race_ui/AutoType.h"
#include "game/race_ui/DisableMe.h"
#include "game/race_ui/FadeScript.h"
#include "game/race_ui/GamePlayTweenManager.h"
#include "game/race_ui/UIController.h"
#include "game/services/RewardTimer.h"
#include "game/services/ShareScreenShot.h"

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec4;

namespace {

using kit::kCard;
using kit::kGo;
using kit::kGold;
using kit::kPlain;
using kit::kShade;
using kit::kWarn;
// The fuel gauge's own colour.
const Vec4 kFuel{0.95f, 0.45f, 0.12f, 1.0f};

GameObject* Hidden(GameObject* g) {
  g->SetActive(false);
  return g;
}

// The fuel gauge under the level number: a can icon, "FUEL" and a bar that empties
// from the right as the tank runs down.
void BuildFuelGauge(GameObject* hud, game::FuelSystem* fuel) {
  GameObject* gauge = UiKit::Node(hud, "FuelGauge", Place::At({0, 1}, {300, 40}, {20, -70}));
  UiKit::Panel(gauge, "Can", Place::At({0, 0.5f}, {22, 30}, {0, 0}), kFuel);
  UiKit::Label(gauge, "Caption", "FUEL", 22, Place::At({0, 0.5f}, {70, 36}, {30, 0}),
               TextAnchor::MiddleLeft);
  engine::Slider* bar =
      UiKit::Bar(gauge, "FuelBar", Place::At({0, 0.5f}, {190, 18}, {100, 0}), kShade, kFuel);
  bar->interactable = false;
  fuel->_fuelSlider = bar;
}

// The restart control beside the pause button: held for a second it restarts the race,
// and its red fill grows while it is held (R and a controller's Back hold it too).
void BuildRestartHold(GameObject* hud, game::UIController* ui) {
  engine::Image* face =
      UiKit::Panel(hud, "RestartHold", Place::At({1, 1}, {180, 60}, {-110, -80}), kShade);
  engine::Image* fill = UiKit::Panel(face->gameObject(), "Fill", Place::Fill(), kWarn);
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  fill->raycastTarget = false;
  ui->restartHoldFill = fill;
  UiKit::Label(face->gameObject(), "Caption", "HOLD TO RESTART", 18, Place::Fill())->raycastTarget =
      false;
  auto* trigger = face->gameObject()->AddComponent<engine::PointerEventTrigger>();
  engine::Ref<game::UIController> controller = ui;
  trigger->onPointerDown.AddListener([controller] {
    if (controller) controller->CheckpointButtonDown();
  });
  trigger->onPointerUp.AddListener([controller] {
    if (controller) controller->CheckpointButtonUp();
  });
}

void BuildInGame(GameObject* canvas, game::UIController* ui, game::FuelSystem* fuel) {
  GameObject* hud = UiKit::Node(canvas, "InGameUI", Place::Fill());
  ui->inGameUIPanel = hud;
  ui->wheeleBG = UiKit::Panel(hud, "TopBar", {{0, 1}, {1, 1}, {0, 70}, {0, 0}, {0.5f, 1}}, kShade)
                     ->gameObject();
  ui->gameplayTimerText =
      UiKit::Label(hud, "Timer", "00:00:00", 34, Place::At({0.5f, 1}, {260, 60}, {0, -8}));
  // Right of the clock: the coins picked up and the flip points, each under its caption.
  UiKit::Label(hud, "CoinsCaption", "COINS", 18, Place::At({1, 1}, {180, 24}, {-280, -4}),
               TextAnchor::MiddleRight);
  ui->gameplayCoinsText =
      UiKit::Label(hud, "Coins", "0", 30, Place::At({1, 1}, {180, 40}, {-280, -26}),
                   TextAnchor::MiddleRight, kGold);
  ui->gameplayStuntsCaption =
      UiKit::Label(hud, "StuntsCaption", "FLIP POINTS", 18, Place::At({1, 1}, {240, 24}, {-20, -4}),
                   TextAnchor::MiddleRight);
  ui->gameplayStuntsText =
      UiKit::Label(hud, "Stunts", "0", 30, Place::At({1, 1}, {240, 40}, {-20, -26}),
                   TextAnchor::MiddleRight, kGold);
  ui->levelNumberText = UiKit::Label(
      hud, "Level", "LEVEL 1", 28, Place::At({0, 1}, {240, 60}, {20, -8}), TextAnchor::MiddleLeft);
  engine::Slider* progress =
      UiKit::Bar(hud, "Progress", Place::At({0.5f, 1}, {600, 14}, {0, -84}), kShade, kGo);
  // The bar runs from 1 at the start to 0 at the finish.
  progress->direction = engine::Slider::Direction::RightToLeft;
  progress->SetValue(1.0f);
  ui->playerProgressSlider = progress;
  ui->checkpointsProgressSliderVal =
      UiKit::Node(progress->gameObject(), "CheckpointMarks", Place::Fill());
  BuildFuelGauge(hud, fuel);
  engine::Ref<game::UIController> controller = ui;
  UiKit::Button(hud, "Pause", "II", Place::At({1, 1}, {70, 60}, {-20, -80}), kShade, [controller] {
    if (controller) controller->PauseButton();
  });
  BuildRestartHold(hud, ui);
  // How to ride, over the course at the start; it fades away over five seconds.
  GameObject* howTo = UiKit::Node(hud, "HowToRide", Place::At({0.5f, 1}, {900, 44}, {0, -150}));
  howTo->AddComponent<engine::CanvasGroup>();
  UiKit::Label(howTo, "Text", "GAS to ride  -  FLIP in the air  -  hold RESTART to start over", 24,
               Place::Fill())
      ->raycastTarget = false;
  howTo->AddComponent<game::FadeScript>();
  ui->startCountdownPanel =
      Hidden(UiKit::Label(hud, "Countdown", "GET READY", 64, Place::At({0.5f, 0.6f}, {600, 120}))
                 ->gameObject());
}

void BuildChallengeBriefing(GameObject* canvas, game::UIController* ui) {
  engine::Ref<game::UIController> controller = ui;
  GameObject* card =
      UiKit::Panel(canvas, "ChallangeInfoPanel", Place::At({0.5f, 0.5f}, {620, 420}), kCard)
          ->gameObject();
  UiKit::Label(card, "Title", "CHALLENGE", 44, Place::At({0.5f, 1}, {560, 56}, {0, -12}));
  // What the challenge asks, typed out as the briefing opens.
  engine::Text* goal = UiKit::Label(card, "Goal", "", 22, Place::At({0.5f, 1}, {560, 34}, {0, -70}),
                                    TextAnchor::MiddleCenter, kGold);
  auto* typing = goal->gameObject()->AddComponent<game::AutoType>();
  typing->txt = goal;
  typing->story = "Reach the finish in time with these flips:";
  UiKit::Label(card, "TimeCaption", "Time limit", 26, Place::At({0.5f, 1}, {260, 40}, {-130, -110}),
               TextAnchor::MiddleLeft);
  ui->totalTimeText =
      UiKit::Label(card, "TotalTime", "00:00:00", 30, Place::At({0.5f, 1}, {260, 40}, {130, -110}),
                   TextAnchor::MiddleRight);
  UiKit::Label(card, "StuntCaption", "Flips", 26, Place::At({0.5f, 1}, {260, 40}, {-130, -160}),
               TextAnchor::MiddleLeft);
  ui->totalStuntText =
      UiKit::Label(card, "TotalStunts", "0", 30, Place::At({0.5f, 1}, {260, 40}, {130, -160}),
                   TextAnchor::MiddleRight);
  UiKit::Label(card, "FrontCaption", "Front flips", 26,
               Place::At({0.5f, 1}, {260, 40}, {-130, -210}), TextAnchor::MiddleLeft);
  ui->frontFlipTextChallange =
      UiKit::Label(card, "Front", "0", 30, Place::At({0.5f, 1}, {260, 40}, {130, -210}),
                   TextAnchor::MiddleRight);
  UiKit::Label(card, "BackCaption", "Back flips", 26, Place::At({0.5f, 1}, {260, 40}, {-130, -260}),
               TextAnchor::MiddleLeft);
  ui->backFlipTextChallange = UiKit::Label(
      card, "Back", "0", 30, Place::At({0.5f, 1}, {260, 40}, {130, -260}), TextAnchor::MiddleRight);
  UiKit::Button(card, "Start", "START", Place::At({0.5f, 0}, {240, 70}, {0, 30}), kGo,
                [controller] {
                  if (controller) controller->Discleinfo();
                });
  ui->challangeInfoPanel = Hidden(card);
}

using Action = void (game::UIController::*)();

// A button bound to one of the HUD controller's operations.
void Bind(GameObject* parent, const std::string& name, const std::string& label, const Place& place,
          const Vec4& color, game::UIController* ui, Action action) {
  engine::Ref<game::UIController> controller = ui;
  UiKit::Button(parent, name, label, place, color, [controller, action] {
    if (controller) (controller.get()->*action)();
  });
}

// A widget that slides in with a real-time position tween (the result screen runs at time scale 0).
GameObject* Sliding(GameObject* g) {
  auto* tween = g->AddComponent<engine::TweenPosition>();
  tween->ignoreTimeScale = true;
  tween->SetEnabled(false);
  return g;
}

void BuildFailure(GameObject* canvas, game::UIController* ui) {
  ui->FailedTimesUp =
      Hidden(UiKit::Label(canvas, "FailedTimesUp", "TIME'S UP!", 72,
                          Place::At({0.5f, 0.75f}, {700, 120}), TextAnchor::MiddleCenter, kWarn)
                 ->gameObject());
  GameObject* failed =
      Hidden(UiKit::Panel(canvas, "LevelFailedPanel", Place::Fill(), kShade)->gameObject());
  ui->LevelFailedPanel = failed;

  GameObject* restart =
      Hidden(UiKit::Panel(failed, "RestartOffer", Place::At({0.5f, 0.5f}, {600, 360}), kCard)
                 ->gameObject());
  ui->restartGameOver_Panel = restart;
  ui->failureTitle =
      UiKit::Label(restart, "Title", "CRASHED!", 52, Place::At({0.5f, 1}, {560, 80}, {0, -24}),
                   TextAnchor::MiddleCenter, kWarn);
  Hidden(UiKit::Label(restart, "RewardCoinsText", "", 28,
                      Place::At({0.5f, 0.5f}, {560, 90}, {0, 20}), TextAnchor::MiddleCenter, kGold)
             ->gameObject());
  Bind(restart, "Retry", "RESTART", Place::At({0.5f, 0}, {220, 70}, {-120, 40}), kGo, ui,
       &game::UIController::RestartButton);
  Bind(restart, "Menu", "MENU", Place::At({0.5f, 0}, {220, 70}, {120, 40}), kCard, ui,
       &game::UIController::LoadMainMenu);

  GameObject* revive =
      Hidden(UiKit::Panel(failed, "ReviveOffer", Place::At({0.5f, 0.5f}, {600, 360}), kCard)
                 ->gameObject());
  ui->goToCheckpoint_RewardedVideoPanel = revive;
  UiKit::Label(revive, "Title", "CONTINUE?", 52, Place::At({0.5f, 1}, {560, 80}, {0, -24}),
               TextAnchor::MiddleCenter, kGold);
  UiKit::Label(revive, "Hint", "Watch a video to ride on from the checkpoint", 24,
               Place::At({0.5f, 0.5f}, {560, 60}, {0, 30}));
  ui->reviveCircle =
      UiKit::Panel(revive, "ReviveCircle", Place::At({0.5f, 0.5f}, {420, 10}, {0, -10}), kGo);
  ui->reviveCircle->type = engine::Image::Type::Filled;
  Bind(revive, "Revive", "WATCH VIDEO", Place::At({0.5f, 0}, {260, 70}, {-140, 40}), kGo, ui,
       &game::UIController::ReviveUsingVideo);
  Bind(revive, "Retry", "RESTART", Place::At({0.5f, 0}, {220, 70}, {150, 40}), kCard, ui,
       &game::UIController::RestartButton);

  ui->failedStuntPanelOnComplete =
      Hidden(UiKit::Label(canvas, "StuntsMissing", "NOT ENOUGH FLIPS!", 60,
                          Place::At({0.5f, 0.6f}, {800, 110}), TextAnchor::MiddleCenter, kWarn)
                 ->gameObject());
  GameObject* trial =
      Hidden(UiKit::Panel(canvas, "TrialCompletedPanel", Place::At({0.5f, 0.5f}, {600, 300}), kCard)
                 ->gameObject());
  ui->TrialCompletedPanel = trial;
  UiKit::Label(trial, "Title", "TRIAL OVER", 48, Place::At({0.5f, 1}, {560, 80}, {0, -30}),
               TextAnchor::MiddleCenter, kGold);
  Bind(trial, "Menu", "MENU", Place::At({0.5f, 0}, {220, 70}, {0, 40}), kGo, ui,
       &game::UIController::LoadMainMenu);
}

// The out-of-fuel offer: it covers the whole race, HUD and pause button included,
// while the race stands frozen.
void BuildRefillOffer(GameObject* canvas, game::FuelSystem* fuel, game::UIController* ui) {
  GameObject* cover =
      Hidden(UiKit::Panel(canvas, "PanelForRefillFuel", Place::Fill(), kShade)->gameObject());
  fuel->PanelForRefillFuel = cover;
  GameObject* card =
      UiKit::Panel(cover, "RefillOffer", Place::At({0.5f, 0.5f}, {640, 380}), kCard)->gameObject();
  UiKit::Label(card, "Title", "OUT OF FUEL!", 52, Place::At({0.5f, 1}, {600, 80}, {0, -24}),
               TextAnchor::MiddleCenter, kFuel);
  UiKit::Label(card, "Hint", "Watch a video to fill the tank and ride on", 24,
               Place::At({0.5f, 0.5f}, {600, 60}, {0, 30}));
  engine::Ref<game::FuelSystem> tank = fuel;
  UiKit::Button(card, "RefillVideo", "WATCH VIDEO", Place::At({0.5f, 0}, {250, 70}, {0, 120}), kGo,
                [tank] {
                  if (tank) tank->RefillUsingVideo();
                });
  Bind(card, "Retry", "RESTART", Place::At({0.5f, 0}, {220, 70}, {-130, 30}), kWarn, ui,
       &game::UIController::RestartButton);
  Bind(card, "Menu", "MENU", Place::At({0.5f, 0}, {220, 70}, {130, 30}), kPlain, ui,
       &game::UIController::LoadMainMenu);
}

// A five-pointed star drawn in code, white so the image colour tints it, with soft edges
// (each pixel is sampled 4x4 times).
std::shared_ptr<engine::Texture> StarPicture() {
  constexpr int kSize = 96;
  constexpr int kSub = 4;
  constexpr float kPi = 3.14159265f;
  std::vector<Vec2> rim;
  for (int i = 0; i < 10; ++i) {
    const float a = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
    const float r = (i % 2 ? 0.2f : 0.49f) * kSize;
    rim.push_back({kSize * 0.5f + r * std::cos(a), kSize * 0.52f - r * std::sin(a)});
  }
  // Even-odd rule, a sample row at a time: where the rim's edges cross the row, and a
  // sample is inside when an odd number of crossings lie to its right.
  auto crossings = [&rim](float y) {
    std::vector<float> xs;
    for (std::size_t i = 0, j = rim.size() - 1; i < rim.size(); j = i++)
      if ((rim[i].y > y) != (rim[j].y > y))
        xs.push_back((rim[j].x - rim[i].x) * (y - rim[i].y) / (rim[j].y - rim[i].y) + rim[i].x);
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  std::vector<int> hits(kSize * kSize, 0);
  constexpr int kSamples = kSize * kSub;  // in a sample row
  for (int y = 0; y < kSize; ++y)
    for (int sy = 0; sy < kSub; ++sy) {
      const std::vector<float> xs = crossings(y + (sy + 0.5f) / kSub);
      // Sample k of the row sits at (k + 0.5) / kSub exactly, so the samples left of a
      // crossing c are those below kSub * c - 0.5 (exact in double): between two
      // crossings every sample has the same crossings to its right.
      int from = 0;
      for (std::size_t i = 0; i < xs.size(); ++i) {
        const double bound = std::ceil(static_cast<double>(xs[i]) * kSub - 0.5);
        const int left = static_cast<int>(std::clamp(bound, 0.0, double{kSamples}));
        if ((xs.size() - i) % 2 == 1)
          for (int k = from; k < left; ++k) ++hits[y * kSize + k / kSub];
        from = std::max(from, left);
      }
    }
  auto picture = std::make_shared<engine::Texture>(kSize, kSize);
  for (std::size_t i = 0; i < hits.size(); ++i) {
    std::uint8_t* px = &picture->rgba[i * 4];
    px[0] = px[1] = px[2] = 255;
    px[3] = static_cast<std::uint8_t>(255 * hits[i] / (kSub * kSub));
  }
  picture->MarkChanged();
  return picture;
}

void BuildResult(GameObject* canvas, game::UIController* ui) {
  GameObject* panel =
      Hidden(UiKit::Panel(canvas, "LevelCompletePanel", Place::Fill(), kShade)->gameObject());
  ui->levelCompletePanel = panel;
  GameObject* popup =
      Sliding(UiKit::Panel(panel, "ResultPopUp", Place::At({0.5f, 0.55f}, {640, 480}), kCard)
                  ->gameObject());
  ui->ResultPopUp = popup;
  UiKit::Label(popup, "Title", "LEVEL COMPLETE", 46, Place::At({0.5f, 1}, {600, 60}, {0, -10}),
               TextAnchor::MiddleCenter, kGold);
  // Three star slots; an earned star lights its slot gold, and the 3D star lands on it.
  const auto star = StarPicture();
  for (int i = 0; i < 3; ++i) {
    const Place slot =
        Place::At({0.5f, 1}, {60, 60}, {-90.0f + 90.0f * static_cast<float>(i), -74});
    engine::Image* empty =
        UiKit::Panel(popup, "StarSlot" + std::to_string(i + 1), slot, {0.02f, 0.07f, 0.14f, 0.9f});
    empty->sprite = {"Star", star};
    empty->preserveAspect = true;
    engine::Image* lit = UiKit::Panel(popup, "Star" + std::to_string(i + 1), slot, kGold);
    lit->sprite = {"Star", star};
    lit->preserveAspect = true;
    ui->stars.push_back(Hidden(lit->gameObject()));
  }
  // Under the star row, clear of the stars and of the time it belongs to.
  ui->newRecordObject = Hidden(UiKit::Label(popup, "NewRecord", "NEW RECORD!", 26,
                                            Place::At({0.5f, 1}, {300, 34}, {0, -140}),
                                            TextAnchor::MiddleCenter, kWarn)
                                   ->gameObject());
  struct Row {
    const char* caption;
    engine::Ref<engine::Text> game::UIController::*field;
  };
  const Row rows[] = {{"Time", &game::UIController::finalTimeText},
                      {"Front flips", &game::UIController::frontFlipText},
                      {"Back flips", &game::UIController::backFlipText},
                      {"Coins collected", &game::UIController::coinsCollectedText},
                      {"Level reward", &game::UIController::scoreText},
                      {"Total coins", &game::UIController::TotalCoinsText}};
  float y = -184.0f;
  for (const Row& r : rows) {
    UiKit::Label(popup, r.caption, r.caption, 26, Place::At({0.5f, 1}, {280, 40}, {-150, y}),
                 TextAnchor::MiddleLeft);
    ui->*r.field =
        UiKit::Label(popup, std::string(r.caption) + " value", "0", 28,
                     Place::At({0.5f, 1}, {220, 40}, {170, y}), TextAnchor::MiddleRight, kGold);
    y -= 38.0f;
  }
  auto slidingButton = [&](const char* name, const char* label, float x, const Vec4& color,
                           Action action) {
    Bind(panel, name, label, Place::At({0.5f, 0.08f}, {220, 70}, {x, 0}), color, ui, action);
    return Sliding(panel->transform()->Find(name)->gameObject());
  };
  ui->MenuButton =
      slidingButton("MenuButton", "MENU", -250, kCard, &game::UIController::LoadMainMenu);
  ui->RetryButton =
      slidingButton("RetryButton", "RETRY", 0, kWarn, &game::UIController::RestartButton);
  ui->NextButton =
      slidingButton("NextButton", "NEXT", 250, kGo, &game::UIController::LoadNextLevelButton);
  auto* slides = panel->AddComponent<game::GamePlayTweenManager>();
  slides->ResultPopup = popup;
  slides->MenuButton = ui->MenuButton;
  slides->RestartButton = ui->RetryButton;
  slides->NextButton = ui->NextButton;
  slides->ResultPopupYPos = 700.0f;
  slides->ResultButtonsYPos = -300.0f;
}

void BuildPause(GameObject* canvas, game::UIController* ui) {
  GameObject* pause =
      Hidden(UiKit::Panel(canvas, "PausePanel", Place::Fill(), kShade)->gameObject());
  ui->pausePanel = pause;
  UiKit::Label(pause, "Title", "PAUSED", 64, Place::At({0.5f, 0.72f}, {600, 100}));
  ui->pauseGameplayTimeText =
      UiKit::Label(pause, "Time", "00:00:000", 34, Place::At({0.5f, 0.6f}, {400, 60}));
  Bind(pause, "Resume", "RESUME", Place::At({0.5f, 0.42f}, {260, 70}), kGo, ui,
       &game::UIController::ResumeButton);
  Bind(pause, "Restart", "RESTART", Place::At({0.5f, 0.3f}, {260, 70}), kWarn, ui,
       &game::UIController::RestartButton);
  Bind(pause, "Menu", "MENU", Place::At({0.5f, 0.18f}, {260, 70}), kCard, ui,
       &game::UIController::LoadMainMenu);
}

void BuildBanner(GameObject* canvas, game::UIController* ui) {
  GameObject* banner = Hidden(
      UiKit::Panel(canvas, "NpcPanel", Place::At({0.5f, 0.78f}, {520, 90}), kShade)->gameObject());
  ui->npcPanel = banner;
  ui->coinsHeader =
      UiKit::Label(banner, "Header", "", 34, Place::At({0.5f, 0.5f}, {340, 80}, {-70, 0}));
  ui->CoinsImage =
      UiKit::Panel(banner, "CoinIcon", Place::At({1, 0.5f}, {40, 40}, {-150, 0}), kGold)
          ->gameObject();
  ui->coinsText_Npc =
      UiKit::Label(banner, "Bonus", "", 34, Place::At({1, 0.5f}, {120, 80}, {-60, 0}),
                   TextAnchor::MiddleCenter, kGold);
}

void BuildOverlays(GameObject* canvas, game::UIController* ui) {
  // The card the share picture carries: a square preview of the race and the times, at
  // the left, clear of the result card in the middle.
  GameObject* card =
      Hidden(UiKit::Panel(canvas, "SSPanel", Place::At({0, 0.5f}, {290, 330}, {16, 0}), kCard)
                 ->gameObject());
  ui->SSPanel = card;
  UiKit::Label(card, "Title", "FLUME RIDER", 30, Place::At({0.5f, 1}, {270, 44}, {0, -10}),
               TextAnchor::MiddleCenter, kGold);
  GameObject* preview = UiKit::Node(card, "Preview", Place::At({0.5f, 1}, {170, 170}, {0, -60}));
  preview->AddComponent<engine::RawImage>()->raycastTarget = false;
  ui->S_CurrentTime =
      UiKit::Label(card, "CurrentTime", "", 24, Place::At({0.5f, 0}, {270, 40}, {0, 50}));
  ui->S_BestTime = UiKit::Label(card, "BestTime", "", 24, Place::At({0.5f, 0}, {270, 40}, {0, 10}));
  // The same loading screen as the menu's.
  ui->LoadingPanel = BuildLoadingScreen(canvas);
  // Above every offer that asks for a video: the revive and the refill.
  ui->videoNotAvailable =
      Hidden(UiKit::Label(canvas, "VideoNotAvailable", "No video available right now", 28,
                          Place::At({0.5f, 0.18f}, {700, 60}), TextAnchor::MiddleCenter, kWarn)
                 ->gameObject());
  // The notice goes by itself after a while (it waits in game time: over the frozen
  // out-of-fuel offer it stays until the offer closes).
  ui->videoNotAvailable->AddComponent<game::DisableMe>()->time = 3.0f;
}

// The result screen's sharer: it shares the picture the result screen captured.
void BuildSharer(GameObject* canvas, game::UIController* ui) {
  auto* sharer = canvas->AddComponent<game::ShareScreenShot>();
  sharer->linkShare = kGameStorePage;
  sharer->finalTimeText = [] {
    game::UIController* hud = game::UIController::instance;
    return hud && hud->finalTimeText ? hud->finalTimeText->text : std::string();
  };
  sharer->levelNumber = [] {
    return game::GameManager::instance ? game::GameManager::instance->currentLevel : 0;
  };
  sharer->SSPanel = ui->SSPanel;
  sharer->S_CurrentTime = ui->S_CurrentTime;
  sharer->S_BestTime = ui->S_BestTime;
  sharer->ssImage =
      ui->SSPanel->transform()->Find("Preview")->gameObject()->GetComponent<engine::RawImage>();
  GameObject* popup = ui->ResultPopUp.get();
  GameObject* thumb =
      UiKit::Node(popup, "SharePicture", Place::At({0.5f, 0}, {86, 48}, {-160, 10}));
  thumb->AddComponent<engine::RawImage>()->raycastTarget = false;
  sharer->TempRawImage = thumb->GetComponent<engine::RawImage>();
  engine::Ref<game::ShareScreenShot> self = sharer;
  UiKit::Button(popup, "ShareButton", "SHARE", Place::At({0.5f, 0}, {200, 48}, {0, 10}),
                {0.20f, 0.45f, 0.85f, 1.0f}, [self] {
                  if (self) self->Share_screen_shot();
                });
}

// A round button face drawn in code: a soft-edged disc, see-through inside and solid at
// the rim, white so the image colour tints it.
std::shared_ptr<engine::Texture> ControlDisc() {
  constexpr int kSize = 128;
  auto disc = std::make_shared<engine::Texture>(kSize, kSize);
  const float r = kSize * 0.5f;
  auto set = [&disc](int x, int y, std::uint8_t alpha) {
    std::uint8_t* px = &disc->rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
    px[0] = px[1] = px[2] = 255;
    px[3] = alpha;
  };
  // The distance from the centre is the same (hypot is exact to the sign and order of
  // its sides) in all eight mirror images of a pixel: each is worked out once.
  for (int y = 0; y < kSize / 2; ++y)
    for (int x = 0; x <= y; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      const float edge = std::clamp(r - d, 0.0f, 1.0f);  // one pixel of smoothing
      const float rim = std::clamp((d - (r - 7.0f)) * 0.5f + 0.5f, 0.0f, 1.0f);
      const float alpha = edge * (0.55f + 0.45f * rim);
      const auto a = static_cast<std::uint8_t>(alpha * 255.0f);
      for (int mx : {x, kSize - 1 - x})
        for (int my : {y, kSize - 1 - y}) {
          set(mx, my, a);
          set(my, mx, a);
        }
    }
  disc->MarkChanged();
  return disc;
}

// Which controls hold which axis direction; two fingers on opposite buttons cancel out,
// and letting go of one leaves the other in charge.
struct HeldAxes {
  std::map<std::string, std::pair<int, int>> held;  // axis -> holders of -1, of +1

  void Change(const std::string& axis, float direction, int by) {
    auto& [minus, plus] = held[axis];
    (direction < 0.0f ? minus : plus) = std::max(0, (direction < 0.0f ? minus : plus) + by);
    engine::Input::SetVirtualAxis(axis, static_cast<float>((plus > 0) - (minus > 0)));
  }
};

struct RaceControl {
  const char* name;
  const char* symbol;
  const char* caption;
  const char* axis;
  float direction;
  Place place;
  Vec4 pressed;
};

void AddRaceControl(GameObject* parent, const RaceControl& c,
                    const std::shared_ptr<engine::Texture>& disc,
                    const std::shared_ptr<HeldAxes>& axes) {
  const Vec4 rest{0.04f, 0.10f, 0.20f, 0.70f};
  engine::Image* face = UiKit::Panel(parent, c.name, c.place, rest);
  face->sprite.name = "ControlDisc";
  face->sprite.texture = disc;
  face->preserveAspect = true;
  const float height = c.place.size.y;
  UiKit::Label(face->gameObject(), "Symbol", c.symbol, static_cast<int>(height * 0.42f),
               Place{{0, 0.28f}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
  UiKit::Label(face->gameObject(), "Caption", c.caption, static_cast<int>(height * 0.14f),
               Place{{0, 0.12f}, {1, 0.36f}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
  auto* trigger = face->gameObject()->AddComponent<engine::PointerEventTrigger>();
  engine::Ref<engine::Image> image = face;
  const std::string axis = c.axis;
  const float direction = c.direction;
  const Vec4 pressed = c.pressed;
  trigger->onPointerDown.AddListener([axes, axis, direction, image, pressed] {
    axes->Change(axis, direction, +1);
    if (image) image->color = pressed;
  });
  trigger->onPointerUp.AddListener([axes, axis, direction, image, rest] {
    axes->Change(axis, direction, -1);
    if (image) image->color = rest;
  });
}

}  // namespace

void BuildRaceControls(GameObject* canvas) {
  GameObject* controls = UiKit::Node(canvas, "RaceControls", Place::Fill());
  const auto disc = ControlDisc();
  const auto axes = std::make_shared<HeldAxes>();
  const Vec4 flipTint{0.15f, 0.55f, 0.95f, 0.90f};
  // Lower corners only, clear of the course in the middle of the screen.
  const RaceControl list[] = {
      {"FlipBackButton", "\u21BA", "FLIP", "Horizontal", -1.0f,
       Place::At({0, 0}, {136, 136}, {36, 36}), flipTint},
      {"FlipForwardButton", "\u21BB", "FLIP", "Horizontal", 1.0f,
       Place::At({0, 0}, {136, 136}, {196, 36}), flipTint},
      {"ReverseButton",
       "\u25BC",
       "REVERSE",
       "Vertical",
       -1.0f,
       Place::At({1, 0}, {116, 116}, {-220, 36}),
       {0.90f, 0.30f, 0.25f, 0.90f}},
      {"ThrottleButton",
       "\u25B2",
       "GAS",
       "Vertical",
       1.0f,
       Place::At({1, 0}, {160, 160}, {-36, 36}),
       {0.20f, 0.75f, 0.35f, 0.90f}},
  };
  for (const RaceControl& c : list) AddRaceControl(controls, c, disc, axes);
}

namespace {

// The keyboard and controller focus: off while the vehicle is driven, on every panel
// that comes up over the race, starting on the panel's main action.
void BuildNavigation(game::UIController* ui, game::FuelSystem* fuel, game::RewardTimer* offer) {
  game::MenuNavigation* nav = AddMenuNavigation(true);
  nav->racePanels = {ui->challangeInfoPanel, ui->pausePanel,          ui->levelCompletePanel,
                     ui->LevelFailedPanel,   ui->TrialCompletedPanel, fuel->PanelForRefillFuel,
                     offer->rewardPopup,     offer->congrtasPanel};
  struct Main {
    engine::GameObject* panel;
    const char* button;
  };
  const Main mains[] = {{ui->challangeInfoPanel.get(), "Start"},
                        {ui->pausePanel.get(), "Resume"},
                        {ui->levelCompletePanel.get(), "NextButton"},
                        {ui->restartGameOver_Panel.get(), "Retry"},
                        {ui->goToCheckpoint_RewardedVideoPanel.get(), "Revive"},
                        {ui->TrialCompletedPanel.get(), "Menu"},
                        {fuel->PanelForRefillFuel.get(), "RefillVideo"}};
  for (const Main& m : mains) {
    engine::Transform* b = m.panel ? m.panel->transform()->FindDeep(m.button) : nullptr;
    if (b) b->gameObject()->AddComponent<game::MenuFocusStart>();
  }
}

}  // namespace

game::UIController* BuildRaceHud() {
  GameObject* canvas = UiKit::Canvas("RaceCanvas");
  auto* ui = canvas->AddComponent<game::UIController>();
  // The HUD's clicks and countdown ticks are heard the same wherever the camera is.
  auto* voice = canvas->AddComponent<engine::AudioSource>();
  voice->playOnAwake = false;
  voice->ignoreListenerPause = true;  // the pause panel's buttons still click
  ui->audioSource = voice;
  ui->tickSound = SoundBank::Sound("tick");
  ui->Button_Sound = SoundBank::Sound("click");
  // The fuel component and the trial-key cleaner live beside the HUD controller.
  auto* fuel = canvas->AddComponent<game::FuelSystem>();
  canvas->AddComponent<game::IngameTrials>()->TrialType = game::IngameTrials::Trial::All;
  BuildInGame(canvas, ui, fuel);
  BuildRaceControls(ui->inGameUIPanel.get());
  BuildBanner(canvas, ui);
  BuildChallengeBriefing(canvas, ui);
  BuildResult(canvas, ui);
  BuildFailure(canvas, ui);
  BuildRefillOffer(canvas, fuel, ui);
  BuildPause(canvas, ui);
  game::RewardTimer* offer = BuildRewardPopup(canvas);
  BuildOverlays(canvas, ui);
  BuildSharer(canvas, ui);
  BuildNavigation(ui, fuel, offer);
  return ui;
}

}  // namespace content
