#include "content/scenes/MenuScene.h"

#include "content/audio/SoundBank.h"
#include "content/scenes/SceneParts.h"
#include "content/scenes/menu/GarageParts.h"
#include "content/scenes/menu/MenuParts.h"
#include "content/scenes/menu/StageMoves.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/IngameTrials.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuNavigation.h"
#include "game/menus/TweenPositionManager.h"
#include "game/menus/loading.h"
#include "game/race_ui/SoundManager.h"
#include "game/services/AppExitScript.h"

namespace content {

using engine::GameObject;

namespace {

void BuildCameraAndLight() {
  auto& e = engine::Engine::Get();
  GameObject* camera = e.CreateObject("Main Camera");
  camera->SetTag("MainCamera");
  // Looking down a little at the podium, which stands left of the screen's middle
  // so the selection screens' cards fit on the right.
  camera->transform()->SetPosition({1.6f, 2.4f, -6.2f});
  camera->transform()->SetLocalEulerAngles({12.0f, 0.0f, 0.0f});
  auto* cam = camera->AddComponent<engine::Camera>();
  cam->fieldOfView = 50.0f;
  cam->backgroundColor = {0.55f, 0.82f, 0.96f, 1.0f};
  camera->AddComponent<engine::AudioListener>();
  GameObject* sun = e.CreateObject("Sun");
  sun->transform()->SetLocalEulerAngles({50.0f, 30.0f, 0.0f});
  sun->AddComponent<engine::Light>()->intensity = 1.1f;
}

engine::AudioSource* Source(GameObject* g, const char* clip, bool loop, float volume) {
  auto* s = g->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->clip = clip ? SoundBank::Sound(clip) : nullptr;
  s->loop = loop;
  s->volume = volume;
  if (loop && s->clip) s->playOnAwake = true;
  return s;
}

// The controller with its own click source, the delayed menu sounds and the slide layout.
void BuildController(menu::MenuBuild& b) {
  auto& e = engine::Engine::Get();
  GameObject* holder = e.CreateObject("MainMenuController", b.root->transform());
  Source(holder, nullptr, false, 1.0f);
  auto* mm = holder->AddComponent<game::MainMenuController>();
  // Grants the trial a watched video was for (the TRY buttons sit on hidden screens
  // by then) and clears every trial key when the menu opens.
  holder->AddComponent<game::IngameTrials>()->TrialType = game::IngameTrials::Trial::All;
  mm->Button_Sound = SoundBank::Sound("click");
  mm->ClapSound = SoundBank::Sound("clap");
  mm->fadePanelAnimationDelay = 0.5f;
  mm->EaseInDelay = 0.05f;
  mm->EaseInDelayForButtons = 0.1f;
  mm->EaseOutDelay = 0.0f;
  mm->gameStorePage = kGameStorePage;
  mm->makerStorePage = "https://flume-rider.example/games";
  b.mm = mm;

  GameObject* sounds = e.CreateObject("SoundManager", b.root->transform());
  auto* sm = sounds->AddComponent<game::SoundManager>();
  sm->PopSoundAudioSource = Source(sounds, nullptr, false, 0.6f);
  sm->SwooshAudioSource = Source(sounds, nullptr, false, 0.5f);
  sm->PopSound = SoundBank::Sound("click");
  sm->SwooshSound = SoundBank::Sound("splash");

  mm->GamaBgAudioSource =
      Source(e.CreateObject("Ambience", b.root->transform()), "spray", true, 0.15f);
  // The controller switches the music with the Music setting.
  mm->musicAudioSource = AddMusic("Music", "menu", 0.35f, false, b.root);

  GameObject* tweens = e.CreateObject("TweenPositionManager");
  auto* slides = tweens->AddComponent<game::TweenPositionManager>();
  slides->AnimDuration = 0.45f;
  slides->LeftButtonsXPosition = -520.0f;
  slides->BottomButtonYPosition = -260.0f;
  slides->QuitAndSettingsYPos = 200.0f;
  slides->StatusBarYPos = 160.0f;
  slides->RightButtonXPos = 620.0f;
  slides->SelectionButtonXPos = 760.0f;
  slides->ModesYPosition = -720.0f;
  b.slides = slides;
}

}  // namespace

void BuildMenuScene() {
  // The save file is loaded (or created) before anything reads progress.
  AddEconomyManager();
  AddAnalyticsManager();
  AddAdsManager();
  BuildCameraAndLight();

  menu::MenuBuild b;
  b.canvas = UiKit::Canvas("MenuCanvas");
  b.root = UiKit::Node(b.canvas, "Mainmenu", Place::Fill());
  BuildController(b);
  menu::BuildStages(b);
  menu::BuildStatusBar(b);
  menu::BuildMainMenuScreen(b);
  menu::BuildCharacterScreen(b);
  menu::BuildVehicleScreen(b);
  menu::BuildModeScreen(b);
  menu::BuildLevelRows(b);
  menu::BuildMissionScreen(b);
  menu::BuildMarketPanel(b);
  menu::BuildSettingsPanel(b);
  menu::BuildMarketPages(b);
  menu::BuildDailyReward(b);
  menu::BuildNotices(b);
  menu::BuildGarage(b);
  menu::BuildStageMoves(b);
  menu::BuildLoadingPanel(b);
  menu::BuildFadeCover(b);
  menu::BuildSplash(b);
  menu::BuildConsentDialog(b);

  engine::Ref<game::MainMenuController> mm = b.mm;
  game::MenuNavigation* nav = AddMenuNavigation(false);
  nav->onBack = [mm] {
    // The quit question sits over every screen: the back key answers it first.
    game::AppExitScript* prompt = game::AppExitScript::instance;
    if (prompt && prompt->PanelShowed)
      prompt->EscapePressed();
    else if (mm)
      mm->Back();
  };
  // On the main menu the back key asks whether to quit.
  b.mm->onBackFromMainMenu = [] {
    if (game::AppExitScript::instance) game::AppExitScript::instance->EscapePressed();
  };
  // The menu root stays off until the splash has shown.
  b.root->SetActive(false);
  AddLocalNotification();
  AddAppExitScript();
  AddDependencyCheck();
  AddLinkSharer();
}

}  // namespace content
