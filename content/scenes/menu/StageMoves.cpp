#include "content/scenes/menu/StageMoves.h"

#include <string>
#include <utility>
#include <vector>

#include "content/audio/SoundBank.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/menus/MainMenuController.h"
#include "game/race_ui/AnimationHook.h"
#include "game/race_ui/AnimationScript.h"
#include "game/race_ui/PlayAnimationScript.h"
#include "game/race_ui/SoundManager.h"

namespace content::menu {

using engine::GameObject;
using engine::MotionChannel;
using engine::Transform;
using engine::Vec3;
using game::MainMenuController;

namespace {

// The state a chosen rider plays: short enough to land before the fade covers the stage.
constexpr const char* kChosenHop = "Jump";
constexpr float kHop = 0.45f;

// Water thrown up round the vehicle when the rider lands, with its sound: beside the
// ride, which holds the vehicle models alone.
GameObject* Splash(Transform* ride) {
  GameObject* splash = engine::Engine::Get().CreateObject("Splash", ride->parent());
  splash->transform()->SetLocalPosition(ride->localPosition() + Vec3(0.0f, 0.1f, -0.3f));
  splash->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  auto* ps = splash->AddComponent<engine::ParticleSystem>();
  ps->main.loop = false;
  ps->main.playOnAwake = false;
  ps->main.duration = 0.3f;
  ps->main.startLifetime = 0.8f;
  ps->main.startSpeed = 3.5f;
  ps->main.startSize = 0.22f;
  ps->main.startColor = {0.8f, 0.93f, 1.0f, 0.9f};
  ps->main.gravityModifier = 1.0f;
  ps->emission.rateOverTime = 0.0f;
  ps->emission.burstCount = 50;
  ps->shape.angle = 40.0f;
  ps->shape.radius = 0.6f;
  ps->fadeOut = true;
  auto* sound = splash->AddComponent<engine::AudioSource>();
  sound->clip = SoundBank::Sound("splash");
  sound->playOnAwake = false;
  return splash;
}

// A hop with a back flip off the seat and down again; the landing splashes, and the end
// puts the rider back on the seat at rest.
void AddHop(GameObject* rider, GameObject* splash) {
  auto* animator = rider->GetComponent<engine::Animator>();
  if (!animator) return;
  engine::AnimatorState& hop = animator->AddState(kChosenHop, kHop);
  hop.motion.Track(nullptr, MotionChannel::Position)
      .Key(0.0f, Vec3(0.0f))
      .Key(0.2f, {0.0f, 0.75f, 0.0f})
      .Key(0.4f, Vec3(0.0f));
  hop.motion.Track(nullptr, MotionChannel::Rotation)
      .Key(0.0f, Vec3(0.0f))
      .Key(0.4f, {-360.0f, 0.0f, 0.0f});
  hop.AddEvent(0.4f, "EnablePartcile");
  hop.AddEvent(kHop, "PlayAfterJump");
  hop.AddEvent(kHop, "PlayIdle");
  rider->AddComponent<game::AnimationHook>()->SplashParticle = splash;
  auto* script = rider->AddComponent<game::AnimationScript>();
  script->stateName = "Idle";
  script->selectedstatename = kChosenHop;
}

// Four flourishes a vehicle shows off with as it comes onto the stage, one picked at
// random: nose up, a turn on the spot, a squash and stretch, a barrel roll. Rotations and
// scale only: the carousel moves the models about.
void AddFlourishes(GameObject* model) {
  auto* animator = model->AddComponent<engine::Animator>();
  animator->AddState("Still", 0.0f);
  struct Flourish {
    MotionChannel channel;
    std::vector<std::pair<float, Vec3>> keys;
  };
  const Flourish flourishes[] = {
      {MotionChannel::Rotation, {{0.0f, Vec3(0)}, {0.3f, {-22, 0, 0}}, {0.7f, Vec3(0)}}},
      {MotionChannel::Rotation, {{0.0f, Vec3(0)}, {0.7f, {0, 360, 0}}}},
      {MotionChannel::Scale,
       {{0.0f, Vec3(1)},
        {0.2f, {1.12f, 0.8f, 1.12f}},
        {0.45f, {0.94f, 1.12f, 0.94f}},
        {0.7f, Vec3(1)}}},
      {MotionChannel::Rotation, {{0.0f, Vec3(0)}, {0.7f, {0, 0, 360}}}},
  };
  for (int k = 0; k < 4; ++k) {
    engine::AnimatorState& state = animator->AddState("Anim" + std::to_string(k), 0.7f);
    engine::MotionTrack& track = state.motion.Track(nullptr, flourishes[k].channel);
    for (const auto& [time, value] : flourishes[k].keys) track.Key(time, value);
    state.AddEvent(0.7f, "PlayAnimationEndEvents");
  }
  auto* script = model->AddComponent<game::PlayAnimationScript>();
  script->stateName = "Random";
  // The flourish ends on the menu's pop.
  script->animationEndEvent.push_back([] {
    if (game::SoundManager* sounds = game::SoundManager::Instance) sounds->PlayPopSound(0.0f);
  });
}

void HopOnSelect(engine::Button* button, MainMenuController* mm) {
  if (!button) return;
  engine::Ref<MainMenuController> ref = mm;
  button->onClick.AddListener([ref] {
    if (!ref) return;
    const int shown = ref->CharactercurrentItemId - 1;
    if (shown < 0 || shown >= static_cast<int>(ref->characterobjects.size())) return;
    GameObject* model = ref->characterobjects[static_cast<std::size_t>(shown)];
    if (auto* script = model ? model->GetComponentInChildren<game::AnimationScript>() : nullptr)
      script->selectanimationplay();
  });
}

}  // namespace

void BuildStageMoves(MenuBuild& b) {
  MainMenuController* mm = b.mm;
  Transform* ride = mm->CharacterSelectionContainer
                        ? mm->CharacterSelectionContainer->transform()->FindDeep("Ride")
                        : nullptr;
  if (!ride) {
    engine::LogError("Menu content: the rider stage has no ride; the riders stay still");
    return;
  }
  GameObject* splash = Splash(ride);
  for (const auto& model : mm->characterobjects) {
    Transform* holder = model ? model->transform()->Find("Rider") : nullptr;
    if (holder && holder->childCount() > 0) AddHop(holder->GetChild(0)->gameObject(), splash);
  }
  for (const auto& model : mm->itemsObjects)
    if (model && model->name() != "Vehicle_ComingSoon") AddFlourishes(model);
  for (const char* name : {"Select", "Selected"}) {
    Transform* t = mm->CSPanel ? mm->CSPanel->transform()->FindDeep(name) : nullptr;
    HopOnSelect(t ? t->gameObject()->GetComponent<engine::Button>() : nullptr, mm);
  }
}

}  // namespace content::menu
