#include "content/scenes/RaceScene.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "content/scenes/GhostParts.h"

#include "content/TrackOrders.h"
#include "content/scenes/RaceHud.h"
#include "content/scenes/SceneParts.h"
#include "content/track/Segments.h"
#include "content/ui/UiKit.h"
#include "content/vehicle/VehicleTemplate.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/fx/PostProcessing.h"
#include "engine/fx/RainDropFilter.h"
#include "engine/fx/StateDrivenCamera.h"
#include "engine/fx/VirtualCamera.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/race/GameManager.h"
#include "game/race_ui/UIController.h"
#include "game/race_ui/starFxController.h"
#include "game/track/TrackGenerator.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {

// The start segment's start line is at z = 8; the vehicle waits a few units behind it.
constexpr float kSpawnZ = 3.0f;
// Races in a row before a bonus race.
constexpr int kBonusLoad = 3;

// The main camera with its water drops and post-processing, and the rig whose
// shots the race's camera animator picks.
engine::Animator* BuildCameras(GameObject*& cameraObject) {
  auto& e = engine::Engine::Get();
  cameraObject = e.CreateObject("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* cam = cameraObject->AddComponent<engine::Camera>();
  cam->fieldOfView = 62.0f;
  cam->farClipPlane = 1500.0f;
  cameraObject->transform()->SetPosition({8.0f, 5.0f, -10.0f});
  cameraObject->AddComponent<engine::RainDropFilter>()->SetEnabled(false);
  cameraObject->AddComponent<engine::PostProcessing>()->SetEnabled(false);
  cameraObject->AddComponent<engine::AudioListener>();

  GameObject* rig = e.CreateObject("CameraRig");
  auto* anim = rig->AddComponent<engine::Animator>();
  for (const char* p : {"ThirdCam", "Crash", "splineCam", "farpos", "Water", "InAir"})
    anim->AddBool(p);
  auto* driven = rig->AddComponent<engine::StateDrivenCamera>();
  driven->animatedTarget = anim;
  driven->outputCamera = cam;
  driven->blendTime = 0.6f;
  struct Shot {
    const char* parameter;
    Vec3 offset;
    float fov;
  };
  // A three-quarter chase from behind and to the right shows both the course ahead and the flips.
  const Shot shots[] = {
      {"Crash", {10.0f, 6.0f, -6.0f}, 60.0f},   {"splineCam", {0.0f, 2.0f, -6.0f}, 70.0f},
      {"InAir", {11.0f, 5.5f, -12.0f}, 64.0f},  {"Water", {5.0f, 2.5f, -7.0f}, 60.0f},
      {"farpos", {14.0f, 9.0f, -16.0f}, 58.0f}, {"ThirdCam", {0.0f, 3.5f, -8.0f}, 62.0f}};
  for (const Shot& s : shots) {
    GameObject* shot = e.CreateObject(std::string("Cam_") + s.parameter, rig->transform());
    auto* vc = shot->AddComponent<engine::VirtualCamera>();
    vc->followOffset = s.offset;
    // On a slide the shot rides behind the vehicle through the chute's bends,
    // low enough to stay under a tube's roof.
    const bool slide = std::string(s.parameter) == "splineCam";
    vc->binding = slide ? engine::FollowBinding::TargetYaw : engine::FollowBinding::World;
    vc->fieldOfView = s.fov;
    vc->lookAtOffset = {0.0f, 1.0f, 4.0f};
    driven->AddEntry(s.parameter, vc);
  }
  GameObject* chase = e.CreateObject("Cam_Default", rig->transform());
  auto* def = chase->AddComponent<engine::VirtualCamera>();
  def->followOffset = {8.0f, 4.5f, -9.0f};
  def->binding = engine::FollowBinding::World;
  def->lookAtOffset = {0.0f, 1.0f, 5.0f};
  driven->defaultCamera = def;
  return anim;
}

// One mark on the progress bar: a slider laid over the bar whose handle sits at the checkpoint.
GameObject* CheckpointMarkTemplate() {
  auto& e = engine::Engine::Get();
  GameObject* mark = e.CreateTemplate("CheckpointMark");
  mark->SetLayer(5);
  mark->AddComponent<engine::RectTransform>()->Stretch();
  auto* slider = mark->AddComponent<engine::Slider>();
  slider->direction = engine::Slider::Direction::RightToLeft;
  slider->interactable = false;
  GameObject* handle = UiKit::Node(mark, "Handle", Place::At({0.5f, 0.5f}, {10.0f, 26.0f}));
  handle->GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {0, 1});
  handle->AddComponent<engine::Image>()->color = {0.95f, 0.25f, 0.25f, 1.0f};
  slider->handleRect = handle->GetComponent<engine::RectTransform>();
  return mark;
}

// A five-pointed star, `thickness` deep, facing -Z (the camera it sits in front of).
// The far face comes first and the near face last: drawn over the UI without a
// depth test, the near face is what shows.
std::shared_ptr<engine::Mesh> StarMesh(float outer, float inner, float thickness) {
  auto mesh = std::make_shared<engine::Mesh>();
  constexpr int kPoints = 10;
  constexpr float kPi = 3.14159265f;
  std::vector<engine::Vec2> rim;
  for (int i = 0; i < kPoints; ++i) {
    const float a = kPi * 0.5f + static_cast<float>(i) * 2.0f * kPi / kPoints;
    const float r = i % 2 ? inner : outer;
    rim.push_back({r * std::cos(a), r * std::sin(a)});
  }
  auto add = [&](engine::Vec3 p, engine::Vec3 n) {
    mesh->vertices.push_back(p);
    mesh->normals.push_back(n);
    mesh->uvs.push_back({0.0f, 0.0f});
    return static_cast<std::uint32_t>(mesh->vertices.size() - 1);
  };
  auto cap = [&](float z, float facing) {
    const std::uint32_t centre = add({0.0f, 0.0f, z}, {0.0f, 0.0f, facing});
    std::vector<std::uint32_t> ring;
    for (const engine::Vec2& p : rim) ring.push_back(add({p.x, p.y, z}, {0.0f, 0.0f, facing}));
    for (int i = 0; i < kPoints; ++i)
      mesh->indices.insert(mesh->indices.end(),
                           {centre, ring[static_cast<std::size_t>(i)],
                            ring[static_cast<std::size_t>((i + 1) % kPoints)]});
  };
  const float half = thickness * 0.5f;
  cap(half, 1.0f);
  for (int i = 0; i < kPoints; ++i) {
    const engine::Vec2 a = rim[static_cast<std::size_t>(i)];
    const engine::Vec2 b = rim[static_cast<std::size_t>((i + 1) % kPoints)];
    const engine::Vec2 edge = b - a;
    const Vec3 n = glm::normalize(Vec3(edge.y, -edge.x, 0.0f));
    const std::uint32_t q0 = add({a.x, a.y, -half}, n), q1 = add({b.x, b.y, -half}, n);
    const std::uint32_t q2 = add({b.x, b.y, half}, n), q3 = add({a.x, a.y, half}, n);
    mesh->indices.insert(mesh->indices.end(), {q0, q1, q2, q0, q2, q3});
  }
  cap(-half, -1.0f);
  mesh->MarkChanged();
  return mesh;
}

// The result screen's 3D stars: a template whose star-effect component shows
// them one by one, cloned in front of the camera when a race is completed. They are
// drawn over the UI, where the result card's star row is; the HUD lines them up
// with that row.
void BuildStars(GameObject* cameraObject, game::UIController* hud) {
  auto& e = engine::Engine::Get();
  GameObject* starsCamera = e.CreateObject("StarsCamera", cameraObject->transform());
  starsCamera->transform()->SetLocalPosition({0.0f, 1.6f, 5.0f});
  GameObject* pos = e.CreateObject("StarsPos", starsCamera->transform());
  starsCamera->SetActive(false);
  GameObject* prefab = e.CreateTemplate("StarsPrefab");
  auto* fx = prefab->AddComponent<game::starFxController>();
  fx->delay = 0.85f;
  fx->SoundDelay = 0.35f;
  const auto mesh = StarMesh(0.5f, 0.21f, 0.16f);
  for (int i = 0; i < 3; ++i) {
    GameObject* star = e.CreateObject("Star" + std::to_string(i + 1), prefab->transform());
    star->transform()->SetLocalPosition({-1.1f + 1.1f * static_cast<float>(i), 0.0f, 0.0f});
    auto* r = star->AddComponent<engine::MeshRenderer>();
    r->shape = engine::PrimitiveShape::Mesh;
    r->mesh = mesh;
    r->material.color = {1.0f, 0.80f, 0.08f, 1.0f};
    r->overUi = true;
    r->castShadows = false;
    star->SetActive(false);
    fx->starFX.push_back(star);
  }
  hud->StarsPrefab = prefab;
  hud->StarsCamera = starsCamera;
  hud->StarsPos = pos->transform();
}

void FillGenerator(game::TrackGenerator* gen, int buildIndex, const SegmentTemplates& t) {
  const TrackOrders& orders = GameTrackOrders();
  if (buildIndex == 2)
    gen->predefinedTrackOrders =
        game::MainMenuController::modeType == 1 ? orders.challenge : orders.third;
  else
    gen->predefinedTrackOrders = orders.career;
  gen->predefinedBonusTrackOrders = orders.bonus;
  gen->startSegments = t.start;
  gen->trackSegments = t.middle;
  gen->trackSegmentsBonus = t.bonusMiddle;
  gen->endSegments = t.end;
  gen->backgroundSegments = t.background;
  gen->segmentsbeforeEachCheckpoint = 1;
  gen->numberOfSegments = 10;
}

}  // namespace

void BuildRaceScene(int buildIndex) {
  auto& e = engine::Engine::Get();
  AddEconomyManager();
  AddAnalyticsManager();
  AddAdsManager();
  AddConsent();
  AddLocalNotification();

  GameObject* cameraObject = nullptr;
  engine::Animator* camAnimator = BuildCameras(cameraObject);

  // The vehicle template a checkpoint revives; built first, the segments hand it on.
  GameObject* vehicleTemplate = BuildVehicleTemplate();
  // The controller's Awake decides between a level's course and the bonus one. The bonus
  // middles (half the slides) are built for the bonus scene and when the next race is a
  // bonus one; a level's race lays none of them.
  const bool bonus =
      buildIndex == game::kBonusRaceScene || game::GameManager::BonusRaceNext(kBonusLoad);
  const SegmentTemplates templates = BuildSegmentTemplates(vehicleTemplate, bonus);

  GameObject* generatorObject = e.CreateObject("TrackGenerator");
  auto* gen = generatorObject->AddComponent<game::TrackGenerator>();
  GameObject* anchor = e.CreateObject("TrackContainer");
  gen->trackContainers = {anchor};
  FillGenerator(gen, buildIndex, templates);

  game::UIController* hud = BuildRaceHud();
  BuildStars(cameraObject, hud);
  BuildGhostAndReplay(hud);
  AddMusic("RaceMusic", "race", 0.3f, true);

  GameObject* controller = e.CreateObject("GameManager");
  auto* gm = controller->AddComponent<game::GameManager>();
  gm->trackGenerator = gen;
  gm->bikeVirtualCamAnimator = camAnimator;
  gm->_CFP_waterSplash = cameraObject->GetComponent<engine::RainDropFilter>();
  gm->checkpointSliderPrefab = CheckpointMarkTemplate();
  gm->BonusLoad = kBonusLoad;
  gm->bonudRewardGive = 100;

  // The player starts in the start pool, short of the start line, resting on the water.
  const Vec3 spawn{0.0f, kVehicleRideHeight + 0.05f, kSpawnZ};
  gm->stuntDetect = BuildStuntFrame(spawn);
  engine::Instantiate(vehicleTemplate, spawn, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace content
