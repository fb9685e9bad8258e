/*
 * Builds the player's vehicle in code as one template: physics and control components on the root,
 * then children for the sensors, sprays, sounds, riders and bodies. The economy's characters and
 * vehicle speeds decide how many riders and bodies are made, while a fixed table supplies colours
 * and proportions, matched by index. One routine shapes a body both for the raced vehicle and for
 * the bare display model. The flip detector and the separate stunt frame work as a pair: both are
 * placed with the same radius, so the detector swings through the frame's boxes as the vehicle
 * pitches.
 */
#include "content/vehicle/VehicleTemplate.h"

#include <array>
#include <string>
#include <vector>

#include "content/EconomyData.h"
#include "content/audio/SoundBank.h"
#include "content/kit/Parts.h"
#include "content/vehicle/RiderModels.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "game/race/StuntBox.h"
#include "game/race/StuntManager.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/FollowTargetFixedRotation.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/PlayerScript.h"
#include "game/rider/RunnerController.h"
#include "game/rider/SlideControls.h"
#include "game/rider/VehicleSettings_Gameplay.h"

namespace content {

using engine::GameObject;
using engine::PrimitiveShape;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

namespace {

// The hull every vehicle body shares physically; the bodies differ in looks only.
const Vec3 kHullSize{1.3f, 2.0f * kVehicleRideHeight, 2.8f};

// The layer is copied from the parent once, at creation, so a parent needs its final layer before
// children are added to it. The tag is not copied; a child that needs one has to be given it.
GameObject* Child(Transform* parent, const std::string& name, const Vec3& at = Vec3(0.0f)) {
  GameObject* g = engine::Engine::Get().CreateObject(name, parent);
  g->SetLayer(parent->gameObject()->layer());
  g->transform()->SetLocalPosition(at);
  return g;
}

GameObject* Shape(Transform* parent, const std::string& name, PrimitiveShape shape, const Vec3& at,
                  const Vec3& size, const Vec4& color, const Vec3& euler = {}) {
  GameObject* g = Child(parent, name, at);
  g->transform()->SetLocalEulerAngles(euler);
  kit::Paint(g, shape, size, color, name);
  return g;
}

// How one economy vehicle looks: colours, hull proportions, handlebar, fins.
struct VehicleLook {
  const char* name;
  Vec4 hull;
  Vec4 accent;
  float length;  // visual hull length
  float width;
  float barHeight;  // handlebar above the root
  float barReach;   // handlebar ahead of the root
  int fins;
  PrimitiveShape nose;
};

// Row order matters: economy vehicle i takes row i, wrapping after the last, so a ninth vehicle
// looks like Splasher again. Moving a row changes the look of vehicles in the race and in the
// display model alike.
const std::array<VehicleLook, 8> kLooks{{
    {"Splasher",
     {0.95f, 0.95f, 0.95f, 1},
     {0.15f, 0.45f, 0.95f, 1},
     2.8f,
     1.2f,
     0.85f,
     0.55f,
     0,
     PrimitiveShape::Sphere},
    {"Dolphin",
     {0.30f, 0.55f, 0.85f, 1},
     {0.95f, 0.95f, 0.95f, 1},
     2.9f,
     1.15f,
     0.88f,
     0.58f,
     1,
     PrimitiveShape::Capsule},
    {"Lemon",
     {0.98f, 0.85f, 0.20f, 1},
     {0.20f, 0.20f, 0.20f, 1},
     2.7f,
     1.3f,
     0.82f,
     0.52f,
     2,
     PrimitiveShape::Sphere},
    {"Reef",
     {0.95f, 0.45f, 0.35f, 1},
     {0.10f, 0.75f, 0.80f, 1},
     3.0f,
     1.25f,
     0.9f,
     0.6f,
     2,
     PrimitiveShape::Box},
    {"Jade",
     {0.20f, 0.70f, 0.40f, 1},
     {0.95f, 0.85f, 0.20f, 1},
     3.0f,
     1.2f,
     0.92f,
     0.6f,
     3,
     PrimitiveShape::Capsule},
    {"Midnight",
     {0.12f, 0.12f, 0.25f, 1},
     {0.60f, 0.30f, 0.90f, 1},
     3.1f,
     1.2f,
     0.9f,
     0.62f,
     2,
     PrimitiveShape::Box},
    {"Flame",
     {0.85f, 0.15f, 0.10f, 1},
     {0.98f, 0.60f, 0.10f, 1},
     3.2f,
     1.25f,
     0.95f,
     0.65f,
     3,
     PrimitiveShape::Capsule},
    {"Chrome",
     {0.75f, 0.78f, 0.82f, 1},
     {0.15f, 0.15f, 0.15f, 1},
     3.3f,
     1.3f,
     0.95f,
     0.65f,
     4,
     PrimitiveShape::Sphere},
}};

}  // namespace

// All types share a seat height of 0.15 + 0.15 = 0.30 above the root and differ only in how far
// back they sit: 0.35 for Male, 0.322 for Girl, 0.25 for Kid. Male leaves the switch for the final
// return, which also covers a value outside the enum.
Vec3 RiderSeat(game::characterType type) {
  const float seat = kVehicleRideHeight + 0.15f;
  switch (type) {
    case game::characterType::Girl:
      return {0.0f, seat, -0.35f * 0.92f};
    case game::characterType::Kid:
      return {0.0f, seat, -0.25f};
    case game::characterType::Male:
      break;
  }
  return {0.0f, seat, -0.35f};
}

namespace {

// The grips, footrests, gaze point and seat of one rider set on a body.
void Anchors(Transform* body, const VehicleLook& look, const std::string& suffix, float reach) {
  // An empty suffix means the male set; any other suffix gets the narrower, lower grips and the
  // Girl seat. For Splasher the male hands are at x ±0.35, y 0.85, z 0.55, and the female ones at
  // x ±0.32, y 0.81, z 0.506.
  const float grip = suffix.empty() ? 0.35f : 0.32f;
  const float bar = look.barHeight - (suffix.empty() ? 0.0f : 0.04f);
  Child(body, "lefthandpos" + suffix, {-grip, bar, look.barReach * reach});
  Child(body, "righthandpos" + suffix, {grip, bar, look.barReach * reach});
  Child(body, "leftleg" + suffix, {-grip + 0.05f, 0.22f, 0.2f * reach});
  Child(body, "rightleg" + suffix, {grip - 0.05f, 0.22f, 0.2f * reach});
  Child(body, "headlookat" + suffix, {0.0f, 1.3f, 5.0f});
  Child(body, "PlayerTransform" + suffix,
        RiderSeat(suffix.empty() ? game::characterType::Male : game::characterType::Girl));
}

// Gives null when the body has no such child, so a misspelt anchor name shows up as an empty
// settings field and not as an error here.
GameObject* Named(Transform* body, const std::string& name) {
  Transform* t = body->Find(name);
  return t ? t->gameObject() : nullptr;
}

// One vehicle body: its looks, both anchor sets and its settings. The extra part
// (a pennant on a pole) sits under `extras` and comes on with the body.
// The shapes of one body: hull, nose, stripe, seat, column, handlebar and fins.
void BuildBodyLook(Transform* t, const VehicleLook& look) {
  // Half the ride height below the root, -0.075. The painted hull is centred at -0.025 and 0.4
  // high, so it covers -0.225 to 0.175, slightly more than the collider's -0.15 to 0.15 on both
  // sides.
  const float y = -kVehicleRideHeight * 0.5f;
  Shape(t, "Hull", PrimitiveShape::Box, {0, y + 0.05f, -0.1f},
        {look.width, kHullSize.y + 0.1f, look.length - 0.6f}, look.hull);
  Shape(t, "Nose", look.nose, {0, y + 0.05f, look.length * 0.5f - 0.45f},
        {look.width * 0.9f, kHullSize.y + 0.05f, 0.9f}, look.hull,
        look.nose == PrimitiveShape::Capsule ? Vec3(90, 0, 0) : Vec3(0));
  Shape(t, "Stripe", PrimitiveShape::Box, {0, y + 0.32f, 0},
        {look.width + 0.02f, 0.06f, look.length - 0.8f}, look.accent);
  Shape(t, "Seat", PrimitiveShape::Box, {0, kVehicleRideHeight + 0.08f, -0.45f},
        {0.55f, 0.16f, 1.1f}, look.accent * Vec4(0.6f, 0.6f, 0.6f, 1.0f));
  // Centred midway between the hull's top and the handlebar, with the gap as its length: for
  // Splasher the centre is at 0.5 and the length 0.7. A barHeight at or below the ride height
  // would give a zero or negative length.
  Shape(t, "Column", PrimitiveShape::Cylinder,
        {0, (look.barHeight + kVehicleRideHeight) * 0.5f, look.barReach - 0.1f},
        {0.1f, look.barHeight - kVehicleRideHeight, 0.1f}, look.accent, {-20, 0, 0});
  // Turned 90 degrees about Z so the cylinder's axis lies across the vehicle. Its height and reach
  // are the same values the male hand anchors use, which keeps the hands on the bar.
  Shape(t, "Handlebar", PrimitiveShape::Cylinder, {0, look.barHeight, look.barReach},
        {0.07f, 0.8f, 0.07f}, {0.1f, 0.1f, 0.1f, 1}, {0, 0, 90});
  // Even fins go left and odd ones right, and the integer division i / 2 moves each pair 0.35
  // forward. Jade, 3.0 long with three fins, has two at z -1.2 and a single left one at z -0.85.
  for (int i = 0; i < look.fins; ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float z = -look.length * 0.5f + 0.3f + 0.35f * static_cast<float>(i / 2);
    Shape(t, "Fin", PrimitiveShape::Box, {side * (look.width * 0.5f - 0.1f), y + 0.45f, z},
          {0.06f, 0.35f, 0.4f}, look.accent, {0, 0, side * 12.0f});
  }
}

game::VehicleSettings_Gameplay* BuildBody(Transform* bodies, Transform* extras,
                                          const VehicleLook& look, float designerSpeed) {
  GameObject* body = Child(bodies, std::string("Body_") + look.name);
  Transform* t = body->transform();
  BuildBodyLook(t, look);
  // The anchors must exist before the lookups by name below. The 0.92 for the female set is the
  // same factor RiderSeat applies to the Girl seat, so the two have to change together.
  Anchors(t, look, "", 1.0f);
  Anchors(t, look, "Female", 0.92f);
  auto* settings = body->AddComponent<game::VehicleSettings_Gameplay>();
  settings->speed = designerSpeed;
  // Only the unsuffixed anchors are assigned here; the female set stays on the body under its
  // suffixed names. SetIKS is called after the fields are filled.
  settings->leftHandIK = Named(t, "lefthandpos");
  settings->rightHandIK = Named(t, "righthandpos");
  settings->leftFootIK = Named(t, "leftleg");
  settings->rightFootIK = Named(t, "rightleg");
  settings->headLookAt = Named(t, "headlookat");
  settings->mainbodyTransform = Named(t, "PlayerTransform");
  settings->SetIKS();
  // The pennant hangs under a parent other than the body, so switching the body on or off does not
  // reach it through the hierarchy; the settings' objects list is what ties the two together.
  GameObject* pennant = Child(extras, std::string("Pennant_") + look.name, {0, 0, -1.2f});
  Shape(pennant->transform(), "Pole", PrimitiveShape::Cylinder, {0, 0.9f, 0}, {0.04f, 1.4f, 0.04f},
        {0.9f, 0.9f, 0.9f, 1});
  Shape(pennant->transform(), "Flag", PrimitiveShape::Box, {0, 1.45f, -0.2f}, {0.02f, 0.25f, 0.4f},
        look.accent);
  pennant->SetActive(false);
  settings->objects = {pennant};
  return settings;
}

// The roster the vehicle carries: the economy's characters, or one rider when the
// economy cannot be read (the race still runs).
struct Roster {
  std::vector<std::pair<std::string, std::string>> characters;  // name, rider type
  std::vector<float> speeds;
};

Roster ReadRoster() {
  // An economy that is already loaded is used as it is. A failed load is logged and carries on
  // with empty lists, which the defaults below fill.
  std::string error;
  if (!EconomyAsset() && !LoadEconomyAsset(error))
    engine::LogError("Vehicle template: " + error + "; one rider on one vehicle");
  Roster r;
  if (auto eco = EconomyAsset()) {
    for (const auto& c : eco->characters) r.characters.emplace_back(c.Character_Name, c.riderType);
    for (const auto& v : eco->vehicles) r.speeds.push_back(v.Speed);
  }
  // The two lists fall back separately: an economy with characters but no vehicles keeps its
  // characters and gets one vehicle of speed 30. After this neither list is empty, so the template
  // has at least one rider and one body.
  if (r.characters.empty()) r.characters.emplace_back("Rider", "male");
  if (r.speeds.empty()) r.speeds.push_back(30.0f);
  return r;
}

engine::AudioSource* Source(GameObject* g, const std::string& clip, bool loop) {
  auto* s = g->AddComponent<engine::AudioSource>();
  s->clip = SoundBank::Sound(clip);
  s->loop = loop;
  // Nothing sounds when the vehicle appears; whoever holds the source has to start it.
  s->playOnAwake = false;
  return s;
}

engine::ParticleSystem* Particles(GameObject* g, const Vec4& color, bool loop, float rate,
                                  int burst) {
  auto* ps = g->AddComponent<engine::ParticleSystem>();
  ps->main.loop = loop;
  ps->main.playOnAwake = false;
  // A system that does not loop emits for 0.4 and then ends, so it must be played again for each
  // effect. Callers use either a rate with no burst, as the sprays do, or a burst with no rate, as
  // the flip effects do.
  ps->main.duration = loop ? 1.0f : 0.4f;
  ps->main.startLifetime = 0.7f;
  ps->main.startSpeed = 4.0f;
  ps->main.startSize = 0.25f;
  ps->main.startColor = color;
  ps->main.gravityModifier = 1.0f;
  ps->emission.rateOverTime = rate;
  ps->emission.burstCount = burst;
  ps->fadeOut = true;
  return ps;
}

void FillSounds(game::BodyTrigger* b) {
  using engine::AudioClip;
  b->bonesCrackSound = AudioClip::Create("bones_crack", 0.8f);
  b->hitSound = AudioClip::Create("hit_male", 1.0f);
  b->hitSound_Girl = AudioClip::Create("hit_girl", 1.0f);
  b->hitSound_Kid = AudioClip::Create("hit_kid", 1.0f);
  b->oohCrowdSound = AudioClip::Create("crowd_ooh", 1.6f);
  b->coinCollectSound = AudioClip::Create("coin_collect", 0.3f);
  b->FailedSound = AudioClip::Create("failed", 1.2f);
  b->stuntsSound = AudioClip::Create("stunt", 0.8f);
  b->Female_hitSound = AudioClip::Create("bystander_girl", 0.9f);
  b->Male_hitSound = AudioClip::Create("bystander_boy", 0.9f);
  b->miscellaneus_sound = AudioClip::Create("prop_hit", 0.6f);
  b->waterSplash = SoundBank::Sound("splash");
  b->waterSpray = SoundBank::Sound("waterspray");
  b->CharacterSounds = {SoundBank::Sound("cheer"), SoundBank::Sound("cheer")};
}

game::BodyTrigger* BuildBodySensor(Transform* root) {
  GameObject* sensor = Child(root, "BodySensor");
  auto* box = sensor->AddComponent<engine::BoxCollider>();
  // Around the seated rider's torso and head, clear of the hull below.
  box->center = {0.0f, 1.05f, -0.15f};
  // Reaches from 0.5 to 1.6 above the root, while the hull's collider ends at 0.15, so the two do
  // not overlap.
  box->size = {0.7f, 1.1f, 0.8f};
  box->isTrigger = true;
  auto* b = sensor->AddComponent<game::BodyTrigger>();
  FillSounds(b);
  return b;
}

void BuildFlipDetector(Transform* root) {
  GameObject* detector = Child(root, "StuntDetector", {0.0f, kFlipDetectorRadius, 0.0f});
  // Replaces the vehicle layer that Child copied from the root, putting the detector on the same
  // layer as the stunt frame's boxes.
  detector->SetLayer(engine::LayerMask::Stunts);
  auto* sphere = detector->AddComponent<engine::SphereCollider>();
  sphere->radius = 0.25f;
  sphere->isTrigger = true;
  detector->AddComponent<game::StuntManager>();
}

}  // namespace

GameObject* BuildVehicleModel(Transform* parent, int index) {
  // Uses the same wrap as the race bodies, so an index shows the same look in both places. The
  // unsigned cast keeps the lookup inside the table even for a negative index.
  const VehicleLook& look = kLooks[static_cast<std::size_t>(index) % kLooks.size()];
  GameObject* model = Child(parent, std::string("Vehicle_") + look.name);
  BuildBodyLook(model->transform(), look);
  return model;
}

GameObject* BuildVehicleTemplate() {
  auto& e = engine::Engine::Get();
  const Roster roster = ReadRoster();
  GameObject* root = e.CreateTemplate("PlayerVehicle");
  root->SetTag("Player");
  // Set before the first Child call, since the sensors, riders and bodies below take their layer
  // from the root.
  root->SetLayer(engine::LayerMask::Motorcycle);
  Transform* t = root->transform();

  auto* body = root->AddComponent<engine::Rigidbody>();
  body->mass = 200.0f;
  body->drag = 0.05f;
  body->angularDrag = 2.0f;
  // Keeps the body simulated even while the vehicle rests motionless.
  body->allowSleep = false;
  auto* hull = root->AddComponent<engine::BoxCollider>();
  hull->size = kHullSize;
  // The splash of dropping into a slide, played and stopped by its triggers.
  auto* entrySplash = root->AddComponent<engine::AudioSource>();
  entrySplash->clip = SoundBank::Sound("splash");
  entrySplash->playOnAwake = false;

  auto* move = root->AddComponent<game::PlayerMove>();
  auto* script = root->AddComponent<game::PlayerScript>();
  auto* follower = root->AddComponent<game::RunnerController>();
  // The follower starts switched off, so it does not drive the vehicle from the start; PlayerMove
  // gets hold of it through splineController below.
  follower->SetEnabled(false);
  // A hop that fits inside a tube: up and back down over half a second.
  follower->JumpHeight = 1.6f;
  follower->JumpSpeed = 0.55f;
  follower->JumpCurve.keys = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
  follower->Gravity = 14.0f;
  root->AddComponent<game::SlideControls>();
  move->splineController = follower;
  move->playerCollider = hull;
  // What a slide's exit sees while the hull and the sensor are off; on only on slides.
  GameObject* probe = Child(t, "SlideProbe");
  // Tagged by hand because Child passes on only the layer, and the probe has to be recognised as
  // the player while the other colliders are off.
  probe->SetTag("Player");
  auto* probeSphere = probe->AddComponent<engine::SphereCollider>();
  probeSphere->radius = 0.4f;
  probeSphere->isTrigger = true;
  probeSphere->SetEnabled(false);
  move->slideProbe = probeSphere;

  GameObject* camTarget = Child(t, "CameraTarget", {0.0f, 0.6f, 0.0f});
  auto* follow = camTarget->AddComponent<game::FollowTargetFixedRotation>();
  follow->target = root;
  // Repeats the local position the object was created at; change both together, or the target
  // starts away from where the offset puts it.
  follow->offset = {0.0f, 0.6f, 0.0f};
  follow->followRotation = true;
  move->cameraTarget = camTarget;

  game::BodyTrigger* sensor = BuildBodySensor(t);
  move->bodyTrigger = sensor->gameObject();
  BuildFlipDetector(t);

  const Vec4 spray{0.85f, 0.95f, 1.0f, 0.8f};
  // The sprays sit at x ±0.7, just outside the collider's half width of 0.65, and near the stern,
  // whose end is at z -1.4.
  move->leftPartticle = Particles(Child(t, "SprayLeft", {-0.7f, 0.0f, -1.2f}), spray, false, 60, 0);
  move->rightParticle = Particles(Child(t, "SprayRight", {0.7f, 0.0f, -1.2f}), spray, false, 60, 0);
  // Unlike the sprays, these two are not stored in a field, so their object names, spaces
  // included, are what a lookup has to go by.
  Particles(Child(t, "backflip particle", {0.0f, 1.5f, 0.0f}), {1.0f, 0.85f, 0.2f, 1}, false, 0,
            40);
  Particles(Child(t, "frontflip particle", {0.0f, 1.5f, 0.0f}), {0.3f, 0.9f, 1.0f, 1}, false, 0,
            40);
  move->MovementAudio = Source(Child(t, "MotorSound"), "motor", true);
  move->SplineAudio = Source(Child(t, "SlideSound"), "slide", true);

  Transform* riders = Child(t, "Riders")->transform();
  // Riders come after the sensor and PlayerMove because each one is handed both. They are appended
  // in roster order, so an index into the script's characters is also an index into the economy's.
  for (std::size_t i = 0; i < roster.characters.size(); ++i) {
    const auto& [name, type] = roster.characters[i];
    const RiderLook look = LookFor(static_cast<int>(i), name, RiderTypeOf(type));
    game::IK_Snap_new* rider = BuildRider(riders, look);
    // The set-up seats riders with anchors on the body; a kid sits where it is built.
    if (look.type == game::characterType::Kid)
      rider->transform()->SetLocalPosition(RiderSeat(look.type));
    rider->bodytrig = sensor;
    rider->pm = move;
    // Each rider gets a ragdoll template of its own, built from the same look so that the two
    // match.
    rider->Ragdoll_target = BuildRagdollTemplate(look);
    script->characters.push_back({rider});
  }
  Transform* bodies = Child(t, "Bodies")->transform();
  Transform* extras = Child(t, "Extras")->transform();
  // One body per economy vehicle, in economy order; only the speed comes from the economy, the
  // look from the table.
  for (std::size_t i = 0; i < roster.speeds.size(); ++i)
    script->vehiclesSettings.push_back(
        BuildBody(bodies, extras, kLooks[i % kLooks.size()], roster.speeds[i]));
  return root;
}

GameObject* BuildStuntFrame(const Vec3& at) {
  // Created without a parent, so the frame does not pitch with the vehicle. That is what lets the
  // detector move from one box to the next during a flip.
  GameObject* frame = engine::Engine::Get().CreateObject("StuntDetect");
  frame->SetTag("Stunts");
  frame->SetLayer(engine::LayerMask::Stunts);
  frame->transform()->SetPosition(at);
  struct Box {
    const char* name;
    game::StuntBox::Type type;
    Vec3 center;
    Vec3 size;
  };
  // With the vehicle level the detector is 2.5 above the root, inside TopBox, which covers 1.2 to
  // 3.8. Pitched a quarter turn nose up it is at z -2.5, inside BackFlipBox; nose down it is at z
  // 2.5, inside FrontFlipBox. Upside down it reaches BottomBox, which has the same General type as
  // the top.
  const float r = kFlipDetectorRadius;
  // Quarters around the vehicle's side axis; the top box reaches forward a little
  // because the frame trails the vehicle by one physics step at full speed.
  const Box boxes[] = {
      {"BackFlipBox", game::StuntBox::Type::BackFlip, {0, 0, -r}, {3.0f, 2.6f, 2.6f}},
      {"TopBox", game::StuntBox::Type::General, {0, r, 0.3f}, {3.0f, 2.6f, 3.2f}},
      {"FrontFlipBox", game::StuntBox::Type::FrontFlip, {0, 0, r}, {3.0f, 2.6f, 2.6f}},
      {"BottomBox", game::StuntBox::Type::General, {0, -r, 0}, {3.0f, 2.6f, 2.6f}},
  };
  for (const Box& b : boxes) {
    GameObject* g = Child(frame->transform(), b.name, b.center);
    auto* c = g->AddComponent<engine::BoxCollider>();
    c->size = b.size;
    c->isTrigger = true;
    g->AddComponent<game::StuntBox>()->pointType = b.type;
  }
  return frame;
}

}  // namespace content
