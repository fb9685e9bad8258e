#include "content/scenes/RaceHud.h"

#include "content/audio/SoundBank.h"
#include "content/ui/UiKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/race_ui/UIController.h"

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec4;

namespace {

const Vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
const Vec4 kCard{0.06f, 0.18f, 0.32f, 0.92f};
const Vec4 kGo{0.15f, 0.70f, 0.35f, 1.0f};
const Vec4 kWarn{0.85f, 0.25f, 0.20f, 1.0f};
const Vec4 kGold{1.0f, 0.84f, 0.10f, 1.0f};

GameObject* Hidden(GameObject* g) {
  g->SetActive(false);
  return g;
}

void BuildInGame(GameObject* canvas, game::UIController* ui) {
  GameObject* hud = UiKit::Node(canvas, "InGameUI", Place::Fill());
  ui->inGameUIPanel = hud;
  ui->wheeleBG = UiKit::Panel(hud, "TopBar", {{0, 1}, {1, 1}, {0, 70}, {0, 0}, {0.5f, 1}}, kShade)
                     ->gameObject();
  ui->gameplayTimerText =
      UiKit::Label(hud, "Timer", "00:00:00", 34, Place::At({0.5f, 1}, {260, 60}, {0, -8}));
  ui->gameplayStuntsText =
      UiKit::Label(hud, "Stunts", "0", 30, Place::At({1, 1}, {240, 60}, {-20, -8}),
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
  ui->startCountdownPanel =
      Hidden(UiKit::Label(hud, "Countdown", "GET READY", 64, Place::At({0.5f, 0.6f}, {600, 120}))
                 ->gameObject());
}

void BuildChallengeBriefing(GameObject* canvas, game::UIController* ui) {
  engine::Ref<game::UIController> controller = ui;
  GameObject* card =
      UiKit::Panel(canvas, "ChallangeInfoPanel", Place::At({0.5f, 0.5f}, {620, 420}), kCard)
          ->gameObject();
  UiKit::Label(card, "Title", "CHALLENGE", 44, Place::At({0.5f, 1}, {560, 70}, {0, -20}));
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

void BuildOffers(GameObject* canvas, game::UIController* ui) {
  ui->FailedTimesUp =
      Hidden(UiKit::Label(canvas, "FailedTimesUp", "TIME'S UP!", 72,
                          Place::At({0.5f, 0.7f}, {700, 120}), TextAnchor::MiddleCenter, kWarn)
                 ->gameObject());
  GameObject* failed =
      Hidden(UiKit::Panel(canvas, "LevelFailedPanel", Place::Fill(), kShade)->gameObject());
  ui->LevelFailedPanel = failed;
  ui->restartGameOver_Panel =
      Hidden(UiKit::Panel(failed, "RestartOffer", Place::At({0.5f, 0.5f}, {560, 300}), kCard)
                 ->gameObject());
  UiKit::Label(ui->restartGameOver_Panel.get(), "Title", "CRASHED!", 48,
               Place::At({0.5f, 1}, {500, 80}, {0, -20}), TextAnchor::MiddleCenter, kWarn);
  ui->goToCheckpoint_RewardedVideoPanel =
      Hidden(UiKit::Panel(failed, "ReviveOffer", Place::At({0.5f, 0.5f}, {560, 300}), kCard)
                 ->gameObject());
  UiKit::Label(ui->goToCheckpoint_RewardedVideoPanel.get(), "Title",
               "CONTINUE FROM THE CHECKPOINT?", 30, Place::At({0.5f, 1}, {520, 80}, {0, -20}));
  ui->levelCompletePanel =
      Hidden(UiKit::Panel(canvas, "LevelCompletePanel", Place::Fill(), kShade)->gameObject());
  UiKit::Label(ui->levelCompletePanel.get(), "Title", "LEVEL COMPLETE", 56,
               Place::At({0.5f, 0.8f}, {700, 100}), TextAnchor::MiddleCenter, kGold);
  ui->pausePanel = Hidden(UiKit::Panel(canvas, "PausePanel", Place::Fill(), kShade)->gameObject());
  ui->LoadingPanel =
      Hidden(UiKit::Panel(canvas, "LoadingPanel", Place::Fill(), {0, 0, 0, 1})->gameObject());
  UiKit::Label(ui->LoadingPanel.get(), "Loading", "LOADING...", 48,
               Place::At({0.5f, 0.5f}, {500, 100}));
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
  BuildInGame(canvas, ui);
  BuildChallengeBriefing(canvas, ui);
  BuildOffers(canvas, ui);
  return ui;
}

}  // namespace content
