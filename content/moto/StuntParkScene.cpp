#include "content/moto/StuntParkScene.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <memory>

#include "content/audio/SoundBank.h"
#include "content/moto/MotoTemplate.h"
#include "content/moto/StuntParkLayout.h"
#include "content/scenes/RaceHud.h"
#include "content/scenes/SceneParts.h"
#include "content/track/SegmentKit.h"
#include "content/track/Segments.h"
#include "content/ui/UiKit.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PostProcessing.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/Text.h"
#include "game/moto/CameraFollow2D.h"
#include "game/moto/UIUICotroller.h"
#include "game/race/Checkpoint.h"
#include "game/race/FinishLine.h"
#include "game/race/FuelSystem.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/rider/NpcObject.h"

namespace content {

using engine::GameObject;
using engine::PrimitiveShape;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

namespace {

// The course is a strip across the view; the bike rides its middle at z = 0.
constexpr float kDepth = 4.0f;
constexpr float kThickness = 1.0f;

const Vec4 kAsphalt{0.32f, 0.33f, 0.36f, 1.0f};
const Vec4 kLine{0.95f, 0.9f, 0.5f, 1.0f};
const Vec4 kPlywood{0.86f, 0.66f, 0.38f, 1.0f};
const Vec4 kSteel{0.55f, 0.58f, 0.62f, 1.0f};

// Surfaces are laid in boxes no longer than this: a short ray straight down onto
// a much longer box now and then finds nothing (the physics' ray test loses
// precision along a long box), and the bike's ground rays are short.
constexpr float kLongestBox = 16.0f;

// A riding surface from (x0, y0) to (x1, y1): its top face is the line between
// them, laid as boxes end to end along it.
void Surface(Transform* parent, const ParkPiece& p, int index) {
  const float dx = p.x1 - p.x0, dy = p.y1 - p.y0;
  const float length = std::sqrt(dx * dx + dy * dy);
  const float angle = std::atan2(dy, dx);
  const int boxes = std::max(1, static_cast<int>(std::ceil(length / kLongestBox)));
  const float part = length / static_cast<float>(boxes);
  const Vec3 along{std::cos(angle), std::sin(angle), 0.0f};
  // A box's centre sits half its thickness below the middle of its stretch of the line.
  const Vec3 down{std::sin(angle) * kThickness * 0.5f, -std::cos(angle) * kThickness * 0.5f, 0.0f};
  const bool ramp = p.kind == ParkPiece::Ramp;
  for (int i = 0; i < boxes; ++i) {
    const Vec3 mid = Vec3(p.x0, p.y0, 0.0f) + along * (part * (static_cast<float>(i) + 0.5f));
    const std::string name =
        (ramp ? "Ramp" : "Road") + std::to_string(index) + "_" + std::to_string(i);
    GameObject* g = SegmentKit::Block(parent, name, mid + down, {part, kThickness, kDepth},
                                      ramp ? kPlywood : kAsphalt);
    g->SetTag(ramp ? "ramp" : "street");
    g->transform()->SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(angle)});
    if (!ramp)
      SegmentKit::Block(g->transform(), "Stripe", {0.0f, 0.505f, -0.9f},
                        {part * 0.98f, 0.01f, 0.12f}, kLine, false);
  }
}

// Under a piece that stands above the street: a plain support down to the death zone.
void Support(Transform* parent, const ParkPiece& p, int index) {
  const float top = std::min(p.y0, p.y1) - kThickness;
  const float bottom = -3.0f;
  if (top <= bottom) return;
  const float x = (p.x0 + p.x1) * 0.5f;
  const float width = std::abs(p.x1 - p.x0) * 0.9f;
  SegmentKit::Block(parent, "Support" + std::to_string(index), {x, (top + bottom) * 0.5f, 0.6f},
                    {width, top - bottom, kDepth - 1.4f}, kSteel, false);
}

GameObject* Gate(Transform* parent, const std::string& name, float x, float y, const Vec4& color) {
  GameObject* gate = SegmentKit::Empty(parent, name, {x, y, 0.0f});
  for (float z : {-2.6f, 2.6f})
    SegmentKit::Shape(gate->transform(), "Post", PrimitiveShape::Cylinder, {0.0f, 2.5f, z},
                      {0.35f, 5.0f, 0.35f}, Palette::Wall);
  SegmentKit::Shape(gate->transform(), "Banner", PrimitiveShape::Box, {0.0f, 5.0f, 0.0f},
                    {0.4f, 0.9f, 5.6f}, color);
  return gate;
}

// A checkpoint gate: the start line, or the one a crash revives at. A revive spawns
// the motorcycle where the checkpoint stands, so it stands on the road.
void CheckpointGate(Transform* parent, const std::string& name, float x, float y, GameObject* moto,
                    bool startLine) {
  GameObject* gate = Gate(parent, name, x, y, startLine ? Palette::Wall : Palette::Checkpoint);
  GameObject* volume = SegmentKit::Empty(gate->transform(), "Volume", {0.0f, 0.0f, 0.0f});
  volume->SetTag("Checkpoint");
  volume->SetLayer(engine::LayerMask::LevelTriggers);
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->center = {0.0f, 2.0f, 0.0f};
  box->size = {1.0f, 4.0f, kDepth};
  box->isTrigger = true;
  auto* cp = volume->AddComponent<game::Checkpoint>();
  cp->isStartLineCheckpoint = startLine;
  cp->motorcyclePrefab = moto;
  cp->objectToChangeColor =
      gate->transform()->Find("Banner")->gameObject()->GetComponent<engine::MeshRenderer>();
  auto* chime = volume->AddComponent<engine::AudioSource>();
  chime->clip = SoundBank::Sound("checkpoint");
  chime->playOnAwake = false;
  if (!startLine) volume->AddComponent<game::NpcObject>()->Title = "CheckPoint";
}

GameObject* Finish(Transform* parent, float x, float y) {
  GameObject* gate = Gate(parent, "FinishGate", x, y, Palette::Finish);
  for (int i = 0; i < 6; ++i)
    SegmentKit::Shape(gate->transform(), "Check", PrimitiveShape::Box,
                      {0.0f, 5.6f, -2.5f + 1.0f * static_cast<float>(i)}, {0.42f, 0.4f, 1.0f},
                      i % 2 ? Palette::Finish : Palette::Wall);
  GameObject* line = SegmentKit::Empty(gate->transform(), "FinishLine", {0.0f, 0.0f, 0.0f});
  line->SetTag("Finish");
  line->SetLayer(engine::LayerMask::LevelTriggers);
  auto* box = line->AddComponent<engine::BoxCollider>();
  box->center = {0.0f, 2.5f, 0.0f};
  box->size = {1.5f, 5.0f, kDepth};
  box->isTrigger = true;
  GameObject* fireworks = SegmentKit::Empty(gate->transform(), "Fireworks", {0.0f, 7.0f, 0.0f});
  auto* ps = fireworks->AddComponent<engine::ParticleSystem>();
  ps->main.startColor = Palette::Coin;
  auto* fanfare = fireworks->AddComponent<engine::AudioSource>();
  fanfare->clip = SoundBank::Sound("finish");
  fireworks->SetActive(false);
  line->AddComponent<game::FinishLine>()->enableFireWorks = fireworks;
  return gate;
}

// Falling into a gap ends the run: the rider's sensor meets this volume.
void DeathZone(Transform* parent, float y) {
  GameObject* zone = SegmentKit::Empty(parent, "DeathZone", {110.0f, y, 0.0f});
  zone->SetTag("DeathTrigger");
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->size = {320.0f, 4.0f, 12.0f};
  box->isTrigger = true;
  SegmentKit::Block(parent, "Pit", {110.0f, y - 3.0f, 0.0f}, {320.0f, 1.0f, 12.0f},
                    {0.2f, 0.18f, 0.16f, 1.0f});
}

void Coins(Transform* parent) {
  auto coin = [parent](float x, float y) {
    GameObject* c = BuildCoin(parent, {x, y, 0.0f});
    // Turned to face the side view.
    c->transform()->Find("coin")->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  };
  for (float x = 14.0f; x < 44.0f; x += 4.0f) coin(x, 1.0f);
  for (float x = 57.0f; x < 66.0f; x += 3.0f) coin(x, 2.8f);
  for (float x = 92.0f; x < 106.0f; x += 4.0f) coin(x, 1.0f);
  for (int i = 0; i < 5; ++i) coin(117.0f + 3.0f * static_cast<float>(i), 8.0f);
  for (float x = 156.0f; x < 176.0f; x += 4.0f) coin(x, 1.0f);
  for (int i = 0; i < 4; ++i) coin(188.0f + 3.0f * static_cast<float>(i), 6.0f);
  for (float x = 216.0f; x < 230.0f; x += 4.0f) coin(x, 1.0f);
}

// Houses and trees behind the course, so the speed shows against something.
void Scenery(Transform* parent) {
  const Vec4 walls[] = {{0.85f, 0.55f, 0.45f, 1},
                        {0.6f, 0.7f, 0.85f, 1},
                        {0.9f, 0.85f, 0.6f, 1},
                        {0.65f, 0.8f, 0.6f, 1}};
  for (int i = 0; i < 22; ++i) {
    const float x = -20.0f + 13.0f * static_cast<float>(i);
    const float h = 6.0f + static_cast<float>((i * 7) % 5) * 2.5f;
    SegmentKit::Block(parent, "House" + std::to_string(i), {x, h * 0.5f - 3.0f, 16.0f},
                      {9.0f, h, 6.0f}, walls[i % 4], false);
    SegmentKit::Shape(parent, "Tree" + std::to_string(i), PrimitiveShape::Sphere,
                      {x + 6.0f, 2.5f, 9.0f}, Vec3(2.6f), Palette::Grass);
  }
  SegmentKit::Block(parent, "Lawn", {110.0f, -3.2f, 12.0f}, {320.0f, 0.4f, 16.0f}, Palette::Grass,
                    false);
}

void Course(Transform* parent) {
  const StuntParkLayout& l = ParkLayout();
  int i = 0;
  for (const ParkPiece& p : l.pieces) {
    Surface(parent, p, i);
    Support(parent, p, i);
    ++i;
  }
  DeathZone(parent, l.deathZoneY);
  Coins(parent);
  Scenery(parent);
  // The end of the park: a wall the motorcycle cannot ride past.
  SegmentKit::Block(parent, "EndWall", {l.pieces.back().x1 + 0.5f, 1.5f, 0.0f},
                    {1.0f, 4.0f, kDepth}, Palette::Stripe);
}

// The side-view camera, with the crash look and the listener.
GameObject* Cameras() {
  auto& e = engine::Engine::Get();
  GameObject* cameraObject = e.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* cam = cameraObject->AddComponent<engine::Camera>();
  cam->fieldOfView = 55.0f;
  cam->farClipPlane = 600.0f;
  cam->backgroundColor = {0.55f, 0.75f, 0.95f, 1.0f};
  cameraObject->transform()->SetPosition({4.0f, 2.4f, -15.0f});
  cameraObject->AddComponent<engine::PostProcessing>()->SetEnabled(false);
  cameraObject->AddComponent<engine::AudioListener>();
  auto* follow = cameraObject->AddComponent<game::CameraFollow2D>();
  follow->offsetX = 4.0f;
  follow->offsetY = 2.2f;
  follow->YDamping = 4.0f;
  follow->maxFieldOfView = 64.0f;
  follow->Speed = 0.8f;
  // The shots' switches that the race and the motorcycle write; this park has one shot.
  GameObject* rig = e.CreateObject("CameraRig");
  auto* anim = rig->AddComponent<engine::Animator>();
  for (const char* p : {"ThirdCam", "Crash", "splineCam", "farpos", "Water", "InAir"})
    anim->AddBool(p);
  return rig;
}

// ---------------------------------------------------------------- touch panel

// A control held down by a finger or the mouse holds a named button.
void HoldButton(GameObject* parent, const char* name, const char* label, const char* button,
                const Place& place, const Vec4& color) {
  engine::Image* face = UiKit::Panel(parent, name, place, color);
  UiKit::Label(face->gameObject(), "Label", label, static_cast<int>(place.size.y * 0.22f),
               Place::Fill());
  auto* trigger = face->gameObject()->AddComponent<engine::PointerEventTrigger>();
  const std::string b = button;
  trigger->onPointerDown.AddListener([b] { engine::Input::SetButton(b, true); });
  trigger->onPointerUp.AddListener([b] { engine::Input::SetButton(b, false); });
}

void TapButton(GameObject* parent, const char* name, const char* label, const Place& place,
               const Vec4& color, std::function<void()> onClick) {
  UiKit::Button(parent, name, label, place, color, std::move(onClick));
}

game::UIUICotroller* TouchPanel(GameObject* inGame) {
  GameObject* panel = UiKit::Node(inGame, "MotoControls", Place::Fill());
  auto* ui = panel->AddComponent<game::UIUICotroller>();
  const Vec4 go{0.2f, 0.75f, 0.35f, 0.85f}, stop{0.9f, 0.3f, 0.25f, 0.85f};
  const Vec4 lean{0.15f, 0.55f, 0.95f, 0.85f}, trick{0.95f, 0.6f, 0.15f, 0.85f};
  const Vec4 plain{0.1f, 0.12f, 0.2f, 0.75f};
  HoldButton(panel, "GasButton", "GAS", "Accelerate", Place::At({1, 0}, {150, 150}, {-30, 30}), go);
  HoldButton(panel, "BrakeButton", "BRAKE", "Brake", Place::At({1, 0}, {110, 110}, {-200, 30}),
             stop);
  HoldButton(panel, "ReverseButton", "REV", "Reverse", Place::At({1, 0}, {90, 90}, {-200, 160}),
             stop);
  HoldButton(panel, "LeanBackButton", "LEAN\nBACK", "Left", Place::At({0, 0}, {130, 130}, {30, 30}),
             lean);
  HoldButton(panel, "LeanForwardButton", "LEAN\nFWD", "Right",
             Place::At({0, 0}, {130, 130}, {180, 30}), lean);
  HoldButton(panel, "ResetButton", "RESTART", "ResetLevel", Place::At({0, 1}, {130, 50}, {20, -80}),
             plain);
  HoldButton(panel, "CheckpointButton", "CHECKPOINT", "ResetToCheckpoint",
             Place::At({0, 1}, {170, 50}, {160, -80}), plain);
  engine::Ref<game::UIUICotroller> c = ui;
  TapButton(panel, "HopButton", "HOP", Place::At({0, 0}, {110, 70}, {105, 180}), lean, [c] {
    if (c) c->BikeBunnyHop(0.0f);
  });
  TapButton(panel, "Stunt1Button", "STUNT 1", Place::At({1, 0.5f}, {120, 56}, {-20, 110}), trick,
            [c] {
              if (c) c->StuntStart();
            });
  TapButton(panel, "Stunt2Button", "STUNT 2", Place::At({1, 0.5f}, {120, 56}, {-20, 44}), trick,
            [c] {
              if (c) c->StuntStart_2();
            });
  TapButton(panel, "Stunt3Button", "STUNT 3", Place::At({1, 0.5f}, {120, 56}, {-20, -22}), trick,
            [c] {
              if (c) c->StuntStart_3();
            });
  TapButton(panel, "FlyButton", "FLY", Place::At({1, 0.5f}, {120, 56}, {-20, -88}), trick, [c] {
    if (c) c->FlyStart();
  });
  return ui;
}

}  // namespace

const StuntParkLayout& ParkLayout() {
  static const StuntParkLayout layout = [] {
    StuntParkLayout l;
    using P = ParkPiece;
    l.pieces = {
        {P::Road, -20.0f, 0.0f, 46.0f, 0.0f},
        // A table-top to learn the air on.
        {P::Ramp, 46.0f, 0.0f, 55.0f, 1.8f},
        {P::Road, 55.0f, 1.8f, 64.0f, 1.8f},
        {P::Ramp, 64.0f, 1.8f, 74.0f, 0.0f},
        {P::Road, 74.0f, 0.0f, 106.0f, 0.0f},
        // The big kicker over the first gap: air time for a flip.
        {P::Ramp, 106.0f, 0.0f, 115.5f, 5.0f},
        {P::Ramp, 127.0f, 3.4f, 152.0f, 0.0f},
        {P::Road, 150.0f, 0.0f, 178.0f, 0.0f},
        // A second, smaller gap.
        {P::Ramp, 178.0f, 0.0f, 186.5f, 3.6f},
        {P::Ramp, 195.0f, 3.0f, 213.0f, 0.0f},
        {P::Road, 213.0f, 0.0f, 250.0f, 0.0f},
    };
    return l;
  }();
  return layout;
}

void BuildStuntParkScene() {
  auto& e = engine::Engine::Get();
  AddEconomyManager();
  AddAnalyticsManager();
  AddAdsManager();
  GameObject* rig = Cameras();

  GameObject* moto = BuildMotoTemplate();
  const StuntParkLayout& l = ParkLayout();
  GameObject* park = e.CreateObject("StuntPark");
  Course(park->transform());
  CheckpointGate(park->transform(), "StartLine", l.startLineX, 0.0f, moto, true);
  CheckpointGate(park->transform(), "Checkpoint", l.checkpointX, 0.0f, moto, false);
  GameObject* finish = Finish(park->transform(), l.finishX, 0.0f);

  game::UIController* hud = BuildRaceHud();
  // The water vehicle's flip and throttle controls give way to the motorcycle's own.
  if (Transform* jetControls = hud->inGameUIPanel->transform()->Find("RaceControls"))
    jetControls->gameObject()->SetActive(false);
  TouchPanel(hud->inGameUIPanel.get());
  // The park restarts at a press of its own RESTART, so the race's held one goes, and the
  // how-to line names the park's controls: the motorcycle leans, it does not flip.
  if (Transform* hold = hud->inGameUIPanel->transform()->Find("RestartHold"))
    hold->gameObject()->SetActive(false);
  if (Transform* howTo = hud->inGameUIPanel->transform()->FindDeep("HowToRide"))
    if (Transform* line = howTo->Find("Text"))
      if (auto* text = line->gameObject()->GetComponent<engine::Text>())
        text->text = "GAS to ride  -  LEAN to keep upright  -  RESTART to start over";
  // The motorcycle runs on no fuel: no tank to drain, no gauge, no refill offer.
  if (auto* fuel = hud->GetComponent<game::FuelSystem>()) fuel->SetEnabled(false);
  if (Transform* gauge = hud->inGameUIPanel->transform()->FindDeep("FuelGauge"))
    gauge->gameObject()->SetActive(false);

  GameObject* controller = e.CreateObject("GameManager");
  auto* gm = controller->AddComponent<game::GameManager>();
  gm->stuntPark = true;
  gm->generateTrackAtStart = false;
  gm->bikeVirtualCamAnimator = rig->GetComponent<engine::Animator>();
  gm->parkFinish = finish;

  engine::Instantiate(moto, {l.spawnX, 0.02f, 0.0f}, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace content
