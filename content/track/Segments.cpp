#include "content/track/Segments.h"

#include <cmath>
#include <functional>
#include <string>

#include "content/audio/SoundBank.h"
#include "content/props/Props.h"
#include "content/track/CameraShots.h"
#include "content/track/Celebrations.h"
#include "content/track/SegmentKit.h"
#include "content/track/Slides.h"
#include "content/vehicle/VehicleTemplate.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineConnection.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/Text.h"
#include "game/race/Checkpoint.h"
#include "game/race/FinishLine.h"
#include "game/race/Refill.h"
#include "game/rider/MoveMe.h"
#include "game/rider/NpcObject.h"
#include "game/track/CoinsGet.h"
#include "game/track/LevelSign.h"
#include "game/track/TrackSegment.h"
#include "game/track/woodPlank.h"

namespace content {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using game::TrackSegment;

namespace {

constexpr float kPi = 3.14159265f;
// How far past its plank a bridge plank's release sensor sits (more than a hull length).
constexpr float kPlankReleaseLag = 4.5f;

// The skeleton every segment shares: "Geometry" first (the fuel tank command
// puts the tank under the first child), the end point, a checkpoint arch, a fuel
// tank and a coin group, the last three switched by the track generator.
struct Skeleton {
  GameObject* root;
  TrackSegment* segment;
  Transform* geometry;
  Transform* coins;
};

Skeleton NewSegment(const std::string& name, float length, float endY, engine::Vec2 gap,
                    engine::Vec2 height, bool killFloor = true) {
  auto& e = engine::Engine::Get();
  GameObject* root = e.CreateTemplate(name);
  auto* seg = root->AddComponent<TrackSegment>();
  Transform* geometry = e.CreateObject("Geometry", root->transform())->transform();
  GameObject* end = SegmentKit::Empty(root->transform(), "EndPoint", {0.0f, endY, length});
  seg->segmentEndPoint = end->transform();
  seg->segmentLength = length;
  seg->nextSegmentDistanceMinMax = gap;
  seg->nextSegmentHeightMinMax = height;
  GameObject* coins = SegmentKit::Empty(root->transform(), "Coins", {0.0f, 0.0f, 0.0f});
  coins->SetActive(false);
  seg->coinsContainer = coins;
  if (killFloor)
    SegmentKit::DeathFloor(geometry, -10.0f, length + 10.0f, std::min(0.0f, endY) - 25.0f);
  return {root, seg, geometry, coins->transform()};
}

// A checkpoint arch across the channel at z; switched on by the generator.
GameObject* CheckpointArch(Transform* parent, const std::string& name, float z, float y,
                           GameObject* vehicleTemplate, bool startLine) {
  GameObject* arch = SegmentKit::Empty(parent, name, {0.0f, y, z});
  const float x = kChannelWidth * 0.5f + 0.6f;
  SegmentKit::Shape(arch->transform(), "PostLeft", engine::PrimitiveShape::Cylinder,
                    {-x, 2.5f, 0.0f}, {0.5f, 5.0f, 0.5f}, Palette::Wall);
  SegmentKit::Shape(arch->transform(), "PostRight", engine::PrimitiveShape::Cylinder,
                    {x, 2.5f, 0.0f}, {0.5f, 5.0f, 0.5f}, Palette::Wall);
  GameObject* banner = SegmentKit::Shape(arch->transform(), "Banner", engine::PrimitiveShape::Box,
                                         {0.0f, 5.0f, 0.0f}, {2.0f * x + 0.5f, 0.8f, 0.3f},
                                         startLine ? Palette::Wall : Palette::Checkpoint);
  GameObject* volume = SegmentKit::Empty(arch->transform(), "Volume", {0.0f, 2.0f, 0.0f});
  volume->SetTag("Checkpoint");
  volume->SetLayer(engine::LayerMask::LevelTriggers);
  auto* box = volume->AddComponent<engine::BoxCollider>();
  box->size = {kChannelWidth, 5.0f, 1.0f};
  box->isTrigger = true;
  auto* cp = volume->AddComponent<game::Checkpoint>();
  cp->isStartLineCheckpoint = startLine;
  cp->motorcyclePrefab = vehicleTemplate;
  cp->objectToChangeColor = banner->GetComponent<engine::MeshRenderer>();
  cp->objectToAnimate = CheckpointCheer(arch->transform(), banner->transform(), x, 5.0f);
  // The chime the checkpoint plays when the vehicle passes it first.
  auto* chime = volume->AddComponent<engine::AudioSource>();
  chime->clip = SoundBank::Sound("checkpoint");
  chime->playOnAwake = false;
  chime->spatialBlend = 0.5f;
  chime->minDistance = 10.0f;
  // Passing a mid-course checkpoint puts its banner on the HUD.
  if (!startLine) volume->AddComponent<game::NpcObject>()->Title = "CheckPoint";
  return arch;
}

// The grey puff a fuel tank leaves where it was picked up.
GameObject* FuelSmoke() {
  GameObject* smoke = engine::Engine::Get().CreateTemplate("FuelSmoke");
  auto* ps = smoke->AddComponent<engine::ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 0.4f;
  ps->main.startLifetime = 1.0f;
  ps->main.startSpeed = 3.5f;
  ps->main.startSize = 1.1f;
  ps->main.startColor = {0.85f, 0.85f, 0.82f, 0.8f};
  ps->main.gravityModifier = -0.15f;  // the puff drifts up
  ps->emission.rateOverTime = 0.0f;
  ps->emission.burstCount = 40;
  ps->shape.angle = 90.0f;
  ps->shape.radius = 0.6f;
  ps->fadeOut = true;
  ps->transform()->SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  return smoke;
}

// A fuel tank floating over the line: its volume spans the channel, so the vehicle
// cannot pass it by, and sits on the marker layer, so the rider's body sensor takes
// it for a marker rather than an obstacle.
GameObject* FuelTank(Transform* parent, float z, float y) {
  GameObject* tank = SegmentKit::Empty(parent, "FuelTank", {0.0f, y + 1.6f, z});
  tank->SetLayer(engine::LayerMask::LevelTriggers);
  // Only the canister turns, slowly, so it reads as a pick-up from afar.
  GameObject* body = SegmentKit::Empty(tank->transform(), "Body", {0.0f, 0.0f, 0.0f});
  SegmentKit::Shape(body->transform(), "Canister", engine::PrimitiveShape::Cylinder, {0, 0, 0},
                    {0.9f, 1.2f, 0.9f}, Palette::Fuel);
  SegmentKit::Shape(body->transform(), "Cap", engine::PrimitiveShape::Box, {0, 0.75f, 0},
                    {0.3f, 0.3f, 0.3f}, Palette::Wall);
  auto* spin = body->AddComponent<game::MoveMe>();
  spin->rotate = true;
  spin->rotation = {0.0f, 90.0f, 0.0f};
  auto* volume = tank->AddComponent<engine::BoxCollider>();
  // From just under the water to well above it: a vehicle flying over on a jump takes it too.
  volume->center = {0.0f, 3.4f, 0.0f};
  volume->size = {kChannelWidth, 12.0f, 1.5f};
  volume->isTrigger = true;
  tank->AddComponent<game::Refill>()->SmokeParticle = FuelSmoke();
  // Passing it puts "Fuel" on the HUD's banner.
  tank->AddComponent<game::NpcObject>()->Title = "Fuel";
  return tank;
}

// The standard parts of a middle segment: checkpoint arch and fuel tank halfway.
void MiddleParts(Skeleton& s, GameObject* vehicleTemplate, float z, float y) {
  s.segment->checkPointObject =
      CheckpointArch(s.root->transform(), "Checkpoint", z, y, vehicleTemplate, false);
  s.segment->checkPointObject->SetActive(false);
  s.segment->FuelContainer = FuelTank(s.root->transform(), z + 6.0f, y);
  s.segment->FuelContainer->SetActive(false);
}

// A line of coins from z0 to z1 at a height above the water.
void CoinLine(Transform* coins, float z0, float z1, float spacing, float y) {
  for (float z = z0; z <= z1 + 0.01f; z += spacing) BuildCoin(coins, {0.0f, y, z});
}

// Coins along a jump's arc: launch at (z0, y0) with the given speeds.
void CoinArc(Transform* coins, float z0, float y0, float vz, float vy, int count) {
  for (int i = 1; i <= count; ++i) {
    const float t = 0.12f * static_cast<float>(i);
    BuildCoin(coins, {0.0f, y0 + 1.2f + vy * t - 4.9f * t * t, z0 + vz * t});
  }
}

// A plank whose top runs from (z0, y0) to (z1, y1).
GameObject* Slope(Transform* parent, const std::string& name, float z0, float y0, float z1,
                  float y1, const engine::Vec4& color, float thickness = 0.6f) {
  const float dz = z1 - z0;
  const float dy = y1 - y0;
  const float len = std::sqrt(dz * dz + dy * dy);
  const float pitch = std::atan2(dy, dz) * 180.0f / kPi;
  // Centre of the plank: the midpoint of its top, lowered by half its thickness along its normal.
  const Vec3 normal(0.0f, dz / len, -dy / len);
  const Vec3 mid(0.0f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f);
  return SegmentKit::TiltedBlock(parent, name, mid - normal * (thickness * 0.5f),
                                 {kChannelWidth, thickness, len}, pitch, color);
}

void Umbrella(Transform* parent, const Vec3& at, const engine::Vec4& color) {
  SegmentKit::Shape(parent, "Pole", engine::PrimitiveShape::Cylinder, at + Vec3(0, 1.5f, 0),
                    {0.15f, 3.0f, 0.15f}, Palette::Wall);
  SegmentKit::Shape(parent, "Shade", engine::PrimitiveShape::Cylinder, at + Vec3(0, 3.0f, 0),
                    {3.0f, 0.25f, 3.0f}, color);
}

// ---------------------------------------------------------------- start and end

GameObject* StartPool(const std::string& name, float length, GameObject* vehicleTemplate,
                      const engine::Vec4& deckColor) {
  Skeleton s = NewSegment(name, length, 0.0f, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, -12.0f, length);
  SegmentKit::Walls(s.geometry, -12.0f, length);
  SegmentKit::Block(s.geometry, "BackWall", {0.0f, 0.5f, -12.3f},
                    {kChannelWidth + 1.2f, 2.2f, 0.6f}, Palette::Wall);
  for (float side : {-1.0f, 1.0f})
    SegmentKit::Block(s.geometry, "Deck", {side * 9.0f, -0.3f, length * 0.5f - 6.0f},
                      {9.0f, 0.8f, length + 12.0f}, deckColor, false);
  CheckpointArch(s.root->transform(), "StartLine", 8.0f, 0.0f, vehicleTemplate, true);
  // The level sign over the start line: the HUD writes the level into its text.
  GameObject* sign = SegmentKit::Empty(s.root->transform(), "LevelSign", {0.0f, 6.8f, 8.4f});
  SegmentKit::Shape(s.root->transform(), "SignBoard", engine::PrimitiveShape::Box,
                    {0.0f, 6.8f, 8.9f}, {kChannelWidth + 1.0f, 2.6f, 0.3f}, Palette::Finish);
  sign->AddComponent<engine::Text>();
  sign->AddComponent<game::LevelSign>();
  s.segment->startSegmentBGHeightReference =
      SegmentKit::Empty(s.root->transform(), "BGHeight", {0.0f, -1.0f, 0.0f})->transform();
  CoinLine(s.coins, 16.0f, length - 4.0f, 4.0f, 1.0f);
  return s.root;
}

GameObject* FinishPool(const std::string& name, float length, const engine::Vec4& deckColor) {
  Skeleton s = NewSegment(name, length, 0.0f, {0.0f, 0.0f}, {0.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, length);
  SegmentKit::Walls(s.geometry, 0.0f, length);
  SegmentKit::Block(s.geometry, "PoolEnd", {0.0f, 0.5f, length + 0.3f},
                    {kChannelWidth + 1.2f, 2.2f, 0.6f}, Palette::Wall);
  for (float side : {-1.0f, 1.0f})
    SegmentKit::Block(s.geometry, "Deck", {side * 9.0f, -0.3f, length * 0.5f}, {9.0f, 0.8f, length},
                      deckColor, false);
  constexpr float kArchZ = 18.0f;
  GameObject* arch = SegmentKit::Empty(s.root->transform(), "FinishArch", {0.0f, 0.0f, kArchZ});
  for (float side : {-1.0f, 1.0f})
    SegmentKit::Shape(arch->transform(), "Post", engine::PrimitiveShape::Box,
                      {side * (kChannelWidth * 0.5f + 0.6f), 3.0f, 0.0f}, {0.6f, 6.0f, 0.6f},
                      Palette::Finish);
  Transform* band =
      SegmentKit::Empty(arch->transform(), "CheckBand", {0.0f, 6.0f, 0.0f})->transform();
  for (int i = 0; i < 8; ++i)
    SegmentKit::Shape(band, "Check", engine::PrimitiveShape::Box,
                      {-4.2f + 1.2f * static_cast<float>(i), 0.0f, 0.0f}, {1.2f, 1.0f, 0.4f},
                      i % 2 ? Palette::Finish : Palette::Wall);
  GameObject* line = SegmentKit::Empty(arch->transform(), "FinishLine", {0.0f, 2.5f, 0.0f});
  line->SetTag("Finish");
  line->SetLayer(engine::LayerMask::LevelTriggers);
  auto* box = line->AddComponent<engine::BoxCollider>();
  box->size = {kChannelWidth, 6.0f, 1.5f};
  box->isTrigger = true;
  GameObject* fireworks = SegmentKit::Empty(arch->transform(), "Fireworks", {0.0f, 8.0f, 4.0f});
  auto* ps = fireworks->AddComponent<engine::ParticleSystem>();
  ps->main.startColor = Palette::Coin;
  // The fanfare sounds when the race switches the fireworks on.
  auto* fanfare = fireworks->AddComponent<engine::AudioSource>();
  fanfare->clip = SoundBank::Sound("finish");
  fireworks->SetActive(false);
  auto* finish = line->AddComponent<game::FinishLine>();
  finish->enableFireWorks = fireworks;
  finish->animPlay.push_back(
      {FinishCelebration(arch->transform(), band, length + 0.3f - kArchZ), kFinishCelebration});
  return s.root;
}

// ---------------------------------------------------------------- middles

GameObject* Straight(GameObject* vt, const PropKit& kit, const std::string& name = "Straight",
                     float length = 60.0f) {
  Skeleton s = NewSegment(name, length, 0.0f, {0.0f, 1.5f}, {-1.5f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, length);
  SegmentKit::Walls(s.geometry, 0.0f, length);
  BeachBall(s.geometry, {-1.0f, length * 0.7f}, Palette::Stripe);
  ExplodingBarrel(s.geometry, {1.0f, length * 0.4f}, kit);
  MiddleParts(s, vt, length * 0.5f, 0.0f);
  CoinLine(s.coins, 8.0f, length - 8.0f, 5.0f, 1.0f);
  // A long straight is ridden in the low chase shot.
  CameraShotVolume(s.root->transform(), "ThirdCam", 8.0f, length - 6.0f, 0.0f);
  return s.root;
}

GameObject* Ramp(GameObject* vt) {
  Skeleton s = NewSegment("Ramp", 50.0f, -2.0f, {6.0f, 9.0f}, {-2.0f, -1.0f});
  SegmentKit::Water(s.geometry, 0.0f, 48.0f);
  SegmentKit::Walls(s.geometry, 0.0f, 48.0f);
  Slope(s.geometry, "Ramp", 34.0f, -0.05f, 46.0f, 2.4f, Palette::Ramp);
  MiddleParts(s, vt, 16.0f, 0.0f);
  CoinLine(s.coins, 6.0f, 28.0f, 5.5f, 1.0f);
  CoinArc(s.coins, 46.0f, 2.4f, 29.0f, 6.0f, 8);
  return s.root;
}

GameObject* GapJump(GameObject* vt) {
  Skeleton s = NewSegment("GapJump", 70.0f, 0.0f, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 26.0f);
  SegmentKit::Walls(s.geometry, 0.0f, 26.0f);
  Slope(s.geometry, "Kicker", 24.0f, -0.05f, 33.0f, 1.1f, Palette::Ramp);
  SegmentKit::Water(s.geometry, 47.0f, 70.0f);
  SegmentKit::Walls(s.geometry, 47.0f, 70.0f);
  SegmentKit::Block(s.geometry, "GapFloor", {0.0f, -6.0f, 40.0f}, {kChannelWidth, 1.0f, 14.0f},
                    Palette::DeepWater, false);
  MiddleParts(s, vt, 12.0f, 0.0f);
  CoinArc(s.coins, 33.0f, 1.1f, 29.0f, 3.6f, 7);
  return s.root;
}

GameObject* Waves(GameObject* vt) {
  Skeleton s = NewSegment("Waves", 60.0f, 0.0f, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 60.0f);
  SegmentKit::Walls(s.geometry, 0.0f, 60.0f);
  for (float z : {22.0f, 34.0f, 46.0f}) {
    // A gentle hump, 0.3 above the water: two flat faces meeting at a crest. Flat
    // faces meet the hull face to face, so riding over one never rolls the vehicle;
    // each face starts well under the surface, so no edge stands where a hull can catch.
    for (GameObject* face : {Slope(s.geometry, "Wave", z - 6.0f, -0.3f, z, 0.3f, Palette::Water),
                             Slope(s.geometry, "Wave", z, 0.3f, z + 6.0f, -0.3f, Palette::Water)}) {
      face->GetComponent<engine::MeshRenderer>()->material.water = true;
      face->SetTag("Water");
    }
  }
  MiddleParts(s, vt, 10.0f, 0.0f);
  for (float z : {22.0f, 34.0f, 46.0f}) BuildCoin(s.coins, {0.0f, 2.2f, z});
  return s.root;
}

GameObject* CoinRun(GameObject* vt, const PropKit& kit, const std::string& name = "CoinRun") {
  Skeleton s = NewSegment(name, 80.0f, 0.0f, {0.0f, 1.5f}, {-1.5f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 80.0f);
  SegmentKit::Walls(s.geometry, 0.0f, 80.0f);
  BarTable(s.geometry, {1.0f, 24.0f});
  DeckChair(s.geometry, {-1.0f, 30.0f}, Palette::Slide);
  ExplodingBarrel(s.geometry, {-1.0f, 62.0f}, kit);
  MiddleParts(s, vt, 40.0f, 0.0f);
  CoinLine(s.coins, 6.0f, 74.0f, 3.0f, 1.0f);
  for (int i = 0; i < 9; ++i) {
    const float a = kPi * static_cast<float>(i) / 8.0f;
    BuildCoin(s.coins,
              {0.0f, 1.0f + 2.5f * std::sin(a), 50.0f + 10.0f * static_cast<float>(i) / 8.0f});
  }
  return s.root;
}

GameObject* PlankBridge(GameObject* vt) {
  // Each plank sits a hair below the one before, and the far bank below the last:
  // a flat hull sliding across the seams then always steps down, where level seams
  // can catch its edge and stop it dead.
  constexpr float kPlankStep = 0.012f;
  const float farBank = -kPlankStep * 11.0f;
  Skeleton s = NewSegment("PlankBridge", 60.0f, farBank, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 20.0f);
  SegmentKit::Walls(s.geometry, 0.0f, 20.0f);
  SegmentKit::Water(s.geometry, 40.0f, 60.0f, farBank);
  SegmentKit::Walls(s.geometry, 40.0f, 60.0f, farBank);
  SegmentKit::Block(s.geometry, "Gorge", {0.0f, -8.0f, 30.0f}, {kChannelWidth, 1.0f, 20.0f},
                    Palette::DeepWater, false);
  for (int i = 0; i < 10; ++i) {
    const float z = 21.0f + 2.0f * static_cast<float>(i);
    const float top = -kPlankStep * static_cast<float>(i + 1);
    GameObject* plank = SegmentKit::Block(s.geometry, "Plank", {0.0f, top - 0.2f, z},
                                          {kChannelWidth - 0.4f, 0.4f, 1.9f}, Palette::Wood);
    plank->SetTag("Water");  // riding the bridge is safe; it is part of the channel
    auto* body = plank->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->mass = 20.0f;
    // The sensor sits a hull's length past its plank, so a plank lets go only once
    // the vehicle has ridden off it.
    GameObject* sensor =
        SegmentKit::Empty(s.geometry, "PlankSensor", {0.0f, 0.6f, z + kPlankReleaseLag});
    sensor->SetLayer(engine::LayerMask::LevelTriggers);
    auto* trigger = sensor->AddComponent<engine::BoxCollider>();
    trigger->size = {kChannelWidth - 0.4f, 1.2f, 1.9f};
    trigger->isTrigger = true;
    sensor->AddComponent<game::woodPlank>()->plankDrop = body;
  }
  MiddleParts(s, vt, 10.0f, 0.0f);
  CoinLine(s.coins, 22.0f, 38.0f, 4.0f, 1.2f);
  return s.root;
}

GameObject* Bystanders(GameObject* vt) {
  Skeleton s = NewSegment("Bystanders", 60.0f, 0.0f, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 60.0f);
  SegmentKit::Walls(s.geometry, 0.0f, 60.0f);
  for (float side : {-1.0f, 1.0f}) {
    SegmentKit::Block(s.geometry, "PoolDeck", {side * 10.0f, -0.3f, 30.0f}, {11.0f, 0.8f, 60.0f},
                      Palette::Deck, false);
    for (float z : {12.0f, 30.0f, 48.0f})
      Umbrella(s.geometry, {side * 11.0f, 0.1f, z}, z == 30.0f ? Palette::Stripe : Palette::Slide);
  }
  // The bathers and their things, at the channel's edges, and a gull hunting a
  // swimmer resting on the deck beside the channel.
  Transform* spots =
      SegmentKit::Empty(s.root->transform(), "NpcSpots", {0.0f, 0.0f, 0.0f})->transform();
  Bystander(spots, {1.0f, 14.0f}, "Boy", {0.2f, 0.4f, 0.9f, 1.0f});
  Bystander(spots, {-1.0f, 20.0f}, "Girl", {0.95f, 0.35f, 0.65f, 1.0f});
  BeachBall(spots, {1.0f, 26.0f}, Palette::Ramp);
  DeckChair(spots, {-1.0f, 32.0f}, Palette::Stripe);
  BarTable(spots, {1.0f, 38.0f});
  Bystander(spots, {-1.0f, 44.0f}, "Boy", {0.25f, 0.8f, 0.35f, 1.0f});
  GrabbingGull(spots, {-11.0f, 0.1f, 40.0f}, {-14.0f, 9.0f, 22.0f});
  MiddleParts(s, vt, 54.0f, 0.0f);
  CoinLine(s.coins, 6.0f, 54.0f, 6.0f, 1.0f);
  return s.root;
}

// The slides ride their splines at these speeds (world units per second).
constexpr float kTubeSpeed = 26.0f;
constexpr float kTwinSpeed = 24.0f;
constexpr float kFallSpeed = 22.0f;

// Coins along a stretch of a slide's path, a little above it.
void SlideCoins(Transform* coins, const engine::Spline& slide, float from, float to, float step) {
  for (float d = from; d <= to + 0.01f; d += step)
    BuildCoin(coins, slide.Interpolate(slide.DistanceToRelative(d)) + Vec3(0.0f, 0.8f, 0.0f));
}

// The water the vehicle leaves a slide onto. It starts under the chute's last
// stretch, a little below its floor: the hull passes through chutes, so at the
// exit it settles onto this water.
void Outrun(Transform* g, float z0, float z1, float y) {
  SegmentKit::Water(g, z0, z1, y - 0.05f);
  SegmentKit::Walls(g, z0, z1, y - 0.05f);
}

GameObject* Chute(GameObject* vt) {
  // An enclosed tube down the hill, swinging left and right on the way.
  constexpr float kRide = kVehicleRideHeight;
  Skeleton s = NewSegment("Chute", 100.0f, -12.05f, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 10.5f);
  SegmentKit::Walls(s.geometry, 0.0f, 10.0f);
  engine::Spline* tube = SlideKit::Slide(s.geometry, "Slide",
                                         {{0, kRide, 10},
                                          {0, kRide, 14},
                                          {-3.5f, -1.8f, 26},
                                          {-5.0f, -4.5f, 38},
                                          {0.0f, -7.0f, 50},
                                          {5.0f, -9.0f, 62},
                                          {2.0f, -11.0f + kRide, 74},
                                          {0, -12.0f + kRide, 82},
                                          {0, -12.0f + kRide, 86},
                                          {0, -12.0f + kRide, 90}},
                                         kTubeSpeed, ChuteLook{});
  Outrun(s.geometry, 84.0f, 100.0f, -12.0f);
  MiddleParts(s, vt, 5.0f, 0.0f);
  SlideCoins(s.coins, *tube, 8.0f, tube->Length() - 10.0f, 5.0f);
  return s.root;
}

GameObject* TwinSlide(GameObject* vt) {
  // Two open lanes side by side down the hill: a flip press moves over to the
  // other lane (the right one holds the coins), which runs back into the left.
  constexpr float kRide = kVehicleRideHeight;
  constexpr float x = 2.6f;
  Skeleton s = NewSegment("TwinSlide", 100.0f, -10.05f, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 10.5f);
  SegmentKit::Walls(s.geometry, 0.0f, 10.0f);
  ChuteLook lane{4.4f, 2.0f, false, Palette::Slide};
  engine::Spline* left = SlideKit::Slide(s.geometry, "SlideLeft",
                                         {{0, kRide, 10},
                                          {0, kRide, 14},
                                          {-x, -1.5f, 24},
                                          {-x, -3.5f, 34},
                                          {-x, -5.5f, 44},
                                          {-x, -7.5f, 54},
                                          {0, -9.5f, 66},
                                          {0, -10.0f + kRide, 76},
                                          {0, -10.0f + kRide, 82},
                                          {0, -10.0f + kRide, 88}},
                                         kTwinSpeed, lane);
  lane.color = Palette::Ramp;
  engine::Spline* right = SlideKit::Spline(
      s.geometry, "SlideRight",
      {{x, -1.5f, 24}, {x, -3.5f, 34}, {x, -5.5f, 44}, {x, -7.5f, 54}, {0, -9.5f, 66}}, lane);
  // Along the parallel stretch each lane names the other as the one to switch to.
  for (int k = 0; k < 4; ++k) {
    left->EditControlPoint(k + 2)->reference = {right, k};
    right->EditControlPoint(k)->reference = {left, k + 2};
  }
  // The right lane ends where it joins the left one, and the ride goes on there.
  engine::ControlPoint* join = right->EditControlPoint(right->ControlPointCount() - 1);
  join->FollowUp = {left, 6};
  join->FollowUpHeading = engine::SplineHeading::Forward;
  Outrun(s.geometry, 82.0f, 100.0f, -10.0f);
  MiddleParts(s, vt, 5.0f, 0.0f);
  SlideCoins(s.coins, *right, 4.0f, 30.0f, 4.5f);
  return s.root;
}

GameObject* FallSlide(GameObject* vt) {
  // An open chute that ends in the air above a wider one: the rider drops from
  // its end into the lower chute and rides that one out.
  constexpr float kRide = kVehicleRideHeight;
  Skeleton s = NewSegment("FallSlide", 110.0f, -12.05f, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 10.5f);
  SegmentKit::Walls(s.geometry, 0.0f, 10.0f);
  engine::Spline* upper = SlideKit::Spline(s.geometry, "SlideUpper",
                                           {{0, kRide, 10},
                                            {0, kRide, 14},
                                            {0, -1.5f, 26},
                                            {0, -3.0f, 38},
                                            {0, -3.6f, 46},
                                            {0, -3.6f, 50}},
                                           ChuteLook{4.4f, 2.0f, false, Palette::Ramp});
  SlideKit::Trigger(*upper, true, 0.0f, kFallSpeed);
  engine::Spline* lower = SlideKit::Spline(s.geometry, "SlideLower",
                                           {{0, -8.85f, 44},
                                            {0, -8.85f, 50},
                                            {0, -9.5f, 62},
                                            {0, -10.5f, 74},
                                            {0, -12.0f + kRide, 86},
                                            {0, -12.0f + kRide, 92},
                                            {0, -12.0f + kRide, 98}},
                                           ChuteLook{6.5f, 3.0f, false, Palette::Slide});
  SlideKit::Trigger(*lower, false, lower->Length() - 4.0f, kFallSpeed);
  // The upper chute's end and the lower one's start are one junction: the fall
  // goes from one to the other.
  auto* junction = upper->gameObject()->AddComponent<engine::SplineConnection>();
  junction->Add(upper, upper->ControlPointCount() - 1);
  junction->Add(lower, 0);
  Outrun(s.geometry, 92.0f, 110.0f, -12.0f);
  MiddleParts(s, vt, 5.0f, 0.0f);
  SlideCoins(s.coins, *upper, 6.0f, upper->Length() - 4.0f, 5.0f);
  return s.root;
}

GameObject* JetRun(GameObject* vt) {
  // Water jets in the channel floor: on the water they push the vehicle on.
  Skeleton s = NewSegment("JetRun", 70.0f, 0.0f, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 70.0f);
  SegmentKit::Walls(s.geometry, 0.0f, 70.0f);
  SlideKit::Jet(s.geometry, 22.0f, 36.0f, 0.0f, 20.0f);
  CameraShotVolume(s.root->transform(), "Water", 20.0f, 40.0f, 0.0f);
  MiddleParts(s, vt, 10.0f, 0.0f);
  CoinLine(s.coins, 24.0f, 60.0f, 4.0f, 1.0f);
  return s.root;
}

GameObject* Geyser(GameObject* vt) {
  // A geyser lifts the vehicle from the channel onto a higher deck; once it has,
  // it stands as solid water behind it.
  constexpr float kDeck = 3.0f;
  Skeleton s = NewSegment("Geyser", 70.0f, kDeck, {0.0f, 1.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 34.0f);
  SegmentKit::Walls(s.geometry, 0.0f, 34.0f);
  SegmentKit::Water(s.geometry, 34.0f, 70.0f, kDeck);
  SegmentKit::Walls(s.geometry, 34.0f, 70.0f, kDeck);
  SegmentKit::Block(s.geometry, "DeckBase", {0.0f, (kDeck - 1.0f) * 0.5f - 0.5f, 52.0f},
                    {kChannelWidth, kDeck, 36.0f}, Palette::Wall);
  SlideKit::Lift(s.geometry, 18.0f, 34.0f, -0.6f, 7.0f, 60.0f);
  CameraShotVolume(s.root->transform(), "Water", 16.0f, 36.0f, 0.0f, 12.0f);
  MiddleParts(s, vt, 44.0f, kDeck);
  CoinLine(s.coins, 4.0f, 14.0f, 5.0f, 1.0f);
  CoinArc(s.coins, 34.0f, kDeck + 2.0f, 16.0f, 3.0f, 6);
  return s.root;
}

GameObject* Drop(GameObject* vt) {
  // The channel ends in a waterfall; the next segment sits six units lower.
  Skeleton s = NewSegment("Drop", 40.0f, -6.0f, {0.0f, 2.0f}, {-1.0f, 0.0f});
  SegmentKit::Water(s.geometry, 0.0f, 30.0f);
  SegmentKit::Walls(s.geometry, 0.0f, 30.0f);
  SegmentKit::Block(s.geometry, "Waterfall", {0.0f, -3.5f, 30.6f}, {kChannelWidth, 7.0f, 0.4f},
                    Palette::DeepWater, false);
  MiddleParts(s, vt, 12.0f, 0.0f);
  CoinArc(s.coins, 30.0f, 0.0f, 29.0f, 0.0f, 8);
  // The wide shot from high up shows the fall and where it lands.
  CameraShotVolume(s.root->transform(), "farpos", 22.0f, 46.0f, -8.0f, 14.0f);
  return s.root;
}

// ---------------------------------------------------------------- background

GameObject* Background(const std::string& name, const engine::Vec4& ground,
                       const std::function<void(Transform*)>& dress) {
  // Scenery only: the course descends past the backgrounds' height, so they carry
  // no kill floor of their own (it would cut across the course below).
  Skeleton s = NewSegment(name, 80.0f, 0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}, false);
  for (float side : {-1.0f, 1.0f})
    SegmentKit::Block(s.geometry, "Ground", {side * 40.0f, -1.5f, 40.0f}, {60.0f, 1.0f, 80.0f},
                      ground, false);
  dress(s.geometry);
  return s.root;
}

void PalmTree(Transform* parent, const Vec3& at, float height) {
  SegmentKit::Shape(parent, "Trunk", engine::PrimitiveShape::Cylinder,
                    at + Vec3(0, height * 0.5f, 0), {0.6f, height, 0.6f}, Palette::Wood);
  SegmentKit::Shape(parent, "Crown", engine::PrimitiveShape::Sphere, at + Vec3(0, height, 0),
                    {4.0f, 4.0f, 4.0f}, Palette::Grass);
}

}  // namespace

GameObject* BuildCoin(Transform* parent, const Vec3& localPosition) {
  GameObject* coin = SegmentKit::Empty(parent, "Coin", localPosition);
  coin->SetLayer(engine::LayerMask::LevelTriggers);
  auto* trigger = coin->AddComponent<engine::SphereCollider>();
  trigger->radius = 0.9f;
  trigger->isTrigger = true;
  auto* shrink = coin->AddComponent<engine::TweenScale>();
  shrink->to = Vec3(0.0f);
  shrink->duration = 0.6f;
  shrink->SetEnabled(false);
  coin->AddComponent<engine::TweenRotation>()->SetEnabled(false);
  GameObject* face = SegmentKit::Shape(coin->transform(), "coin", engine::PrimitiveShape::Cylinder,
                                       {0, 0, 0}, {1.1f, 0.18f, 1.1f}, Palette::Coin);
  face->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
  face->AddComponent<engine::TweenPosition>()->SetEnabled(false);
  coin->AddComponent<game::CoinsGet>();
  return coin;
}

SegmentTemplates BuildSegmentTemplates(GameObject* vt, bool withBonusMiddles) {
  SegmentTemplates t;
  const PropKit kit = BuildPropKit();
  t.start = {StartPool("StartPool", 40.0f, vt, Palette::Deck),
             StartPool("StartBeach", 48.0f, vt, Palette::Sand)};
  t.middle = {Straight(vt, kit), Ramp(vt),       GapJump(vt), Waves(vt), CoinRun(vt, kit),
              PlankBridge(vt),   Bystanders(vt), Chute(vt),   Drop(vt),  TwinSlide(vt),
              FallSlide(vt),     JetRun(vt),     Geyser(vt)};
  for (std::size_t i = 0; i < t.middle.size(); ++i)
    t.middle[i]->GetComponent<TrackSegment>()->segmentID = static_cast<int>(i) + 1;
  if (withBonusMiddles)
    t.bonusMiddle = {CoinRun(vt, kit, "BonusCoinRun"),
                     Straight(vt, kit, "BonusStraight", 70.0f),
                     Waves(vt),
                     Chute(vt),
                     Drop(vt),
                     JetRun(vt),
                     TwinSlide(vt)};
  t.end = {FinishPool("FinishPool", 50.0f, Palette::Deck),
           FinishPool("FinishLagoon", 60.0f, Palette::Sand)};
  t.background = {
      Background("BGPalms", Palette::Grass,
                 [](Transform* g) {
                   for (float side : {-1.0f, 1.0f})
                     for (float z : {10.0f, 35.0f, 60.0f})
                       PalmTree(g, {side * (18.0f + z * 0.2f), -1.0f, z}, 7.0f + z * 0.05f);
                 }),
      Background("BGTowers", Palette::Sand,
                 [](Transform* g) {
                   for (float side : {-1.0f, 1.0f}) {
                     SegmentKit::Block(g, "Tower", {side * 30.0f, 8.0f, 40.0f}, {6.0f, 18.0f, 6.0f},
                                       Palette::Wall, false);
                     SegmentKit::Block(g, "TowerTop", {side * 30.0f, 17.5f, 40.0f},
                                       {7.0f, 1.0f, 7.0f}, Palette::Stripe, false);
                     PalmTree(g, {side * 20.0f, -1.0f, 15.0f}, 6.0f);
                   }
                 }),
      Background("BGHills", Palette::Grass,
                 [](Transform* g) {
                   for (float side : {-1.0f, 1.0f})
                     SegmentKit::Shape(g, "Hill", engine::PrimitiveShape::Sphere,
                                       {side * 45.0f, -6.0f, 40.0f}, {40.0f, 22.0f, 60.0f},
                                       Palette::Grass);
                 }),
  };
  return t;
}

}  // namespace content
