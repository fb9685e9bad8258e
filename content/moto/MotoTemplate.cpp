/*
 * Assembles the motorcycle template: a root carrying the controller, and under it separate rigid
 * bodies for frame, forks, wheels, hips, hands and feet, tied together by joints.
 * BuildMotoTemplate runs the build in dependency order, since a joint needs the body it connects
 * to and the rider's IK needs the grips. The helpers above it make the pieces, with Child passing
 * the parent's tag and layer down. The finished parts are handed to the controller, the pedals and
 * the rider's pose component through their fields.
 */
#include "content/moto/MotoTemplate.h"

#include <string>

#include "content/EconomyData.h"
#include "content/audio/SoundBank.h"
#include "content/kit/Parts.h"
#include "content/vehicle/RiderModels.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/MeshRenderer.h"
#include "game/moto/IK_Snap1.h"
#include "game/moto/Motorcycle_Controller.h"
#include "game/moto/Pedals.h"
#include "game/moto/StuntPoseLook.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/GameEconomy.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/FollowLookAt.h"
#include "game/rider/FollowTargetFixedRotation.h"
#include "game/rider/PlayerScript.h"

namespace content {

using engine::ConfigurableJointMotion;
using engine::GameObject;
using engine::PrimitiveShape;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

namespace {

using Motion = ConfigurableJointMotion;
namespace RC = engine::RigidbodyConstraints;

// The bike keeps to the side view's plane: no sideways drift, no yaw, no roll out of it.
constexpr int kPlanar = RC::FreezePositionZ | RC::FreezeRotationX | RC::FreezeRotationY;

// Wheel centres and frame height in the root's space, where the wheels' lowest point is at y = 0.
// The axles are 0.72 + 0.66 = 1.38 apart.
constexpr float kRearX = -0.66f;
constexpr float kFrontX = 0.72f;
constexpr float kBodyY = 0.82f;

const Vec4 kFrame{0.85f, 0.12f, 0.12f, 1.0f};
const Vec4 kChrome{0.75f, 0.75f, 0.78f, 1.0f};
const Vec4 kTyre{0.08f, 0.08f, 0.08f, 1.0f};
const Vec4 kSeat{0.12f, 0.12f, 0.14f, 1.0f};

// A layer below zero means the parent's own. Tag and layer are read once, here, so set them on the
// parent before adding children; a later change there is not passed on by this function.
GameObject* Child(Transform* parent, const std::string& name, const Vec3& at = Vec3(0.0f),
                  int layer = -1) {
  GameObject* g = engine::Engine::Get().CreateObject(name, parent);
  g->SetLayer(layer >= 0 ? layer : parent->gameObject()->layer());
  g->SetTag(parent->gameObject()->tag());
  g->transform()->SetLocalPosition(at);
  return g;
}

// Adds no collider or rigid body, so these shapes can be resized without changing how the bike
// rides.
GameObject* Look(Transform* parent, const std::string& name, PrimitiveShape shape, const Vec3& at,
                 const Vec3& size, const Vec4& color, const Vec3& euler = {}) {
  GameObject* g = Child(parent, name, at);
  g->transform()->SetLocalEulerAngles(euler);
  kit::Paint(g, shape, size, color, name);
  return g;
}

engine::Rigidbody* Body(GameObject* g, float mass) {
  auto* b = g->AddComponent<engine::Rigidbody>();
  b->mass = mass;
  b->drag = 0.02f;
  b->angularDrag = 0.3f;
  // Leaves movement in X and Y and rotation about Z. Each part needs this for itself, as each is a
  // body of its own.
  b->constraints = kPlanar;
  b->allowSleep = false;
  return b;
}

// A joint that holds `g` to `to` as if welded, except for the free angular axes.
engine::ConfigurableJoint* Weld(GameObject* g, engine::Rigidbody* to, bool spinFree) {
  auto* j = g->AddComponent<engine::ConfigurableJoint>();
  j->connectedBody = to;
  // Locked in position even for a wheel: only the turn about Z, the axle, can be left free.
  j->xMotion = j->yMotion = j->zMotion = Motion::Locked;
  j->angularXMotion = j->angularYMotion = Motion::Locked;
  j->angularZMotion = spinFree ? Motion::Free : Motion::Locked;
  return j;
}

// One helper for two uses: a loop emits `rate` particles a second, a one-shot throws `burst` at
// once within its 0.4 seconds. Neither starts by itself; a caller that wants that sets playOnAwake
// afterwards.
engine::ParticleSystem* Burst(GameObject* g, const Vec4& color, bool loop, float rate, int burst) {
  auto* ps = g->AddComponent<engine::ParticleSystem>();
  ps->main.loop = loop;
  ps->main.playOnAwake = false;
  ps->main.duration = loop ? 1.0f : 0.4f;
  ps->main.startLifetime = 0.6f;
  ps->main.startSpeed = 3.0f;
  ps->main.startSize = 0.3f;
  ps->main.startColor = color;
  ps->main.gravityModifier = 0.6f;
  ps->emission.rateOverTime = rate;
  ps->emission.burstCount = burst;
  ps->fadeOut = true;
  return ps;
}

engine::AudioSource* Sound(GameObject* g, const char* clip, bool loop) {
  auto* s = g->AddComponent<engine::AudioSource>();
  s->clip = SoundBank::Sound(clip);
  s->loop = loop;
  s->playOnAwake = loop;
  return s;
}

// The dust a wheel kicks up on one kind of ground: a template cloned at first contact.
GameObject* SprayTemplate(const std::string& name, const Vec4& color) {
  GameObject* t = engine::Engine::Get().CreateTemplate(name);
  Burst(t, color, true, 40.0f, 0);
  return t;
}

GameObject* Wheel(Transform* root, const char* name, float x, engine::Rigidbody* fork) {
  GameObject* w = Child(root, name, {x, kMotoWheelRadius, 0.0f});
  engine::Rigidbody* b = Body(w, 0.8f);
  // Replaces the 0.3 from Body, so a wheel coasts rather than being braked by drag.
  b->angularDrag = 0.05f;
  w->AddComponent<engine::SphereCollider>()->radius = kMotoWheelRadius;
  // The fork must already have its rigid body; the free Z axis is what lets the wheel roll.
  Weld(w, fork, true);
  Look(w->transform(), "Tyre", PrimitiveShape::Cylinder, {}, {0.72f, 0.16f, 0.72f}, kTyre,
       {90.0f, 0.0f, 0.0f});
  // Spokes, so the wheel is seen to turn.
  Look(w->transform(), "Spoke", PrimitiveShape::Box, {0.0f, 0.0f, -0.09f}, {0.6f, 0.06f, 0.02f},
       kChrome);
  Look(w->transform(), "Spoke2", PrimitiveShape::Box, {0.0f, 0.0f, -0.09f}, {0.06f, 0.6f, 0.02f},
       kChrome);
  return w;
}

void BikeLooks(Transform* body) {
  Look(body, "Frame", PrimitiveShape::Box, {0.0f, 0.0f, 0.0f}, {1.2f, 0.22f, 0.26f}, kFrame);
  Look(body, "Tank", PrimitiveShape::Capsule, {0.25f, 0.2f, 0.0f}, {0.34f, 0.62f, 0.34f}, kFrame,
       {0.0f, 0.0f, 90.0f});
  Look(body, "Seat", PrimitiveShape::Box, {-0.3f, 0.15f, 0.0f}, {0.6f, 0.1f, 0.28f}, kSeat);
  Look(body, "Engine", PrimitiveShape::Box, {0.05f, -0.22f, 0.0f}, {0.45f, 0.3f, 0.3f}, kChrome);
  Look(body, "Handlebar", PrimitiveShape::Box, {0.55f, 0.5f, 0.0f}, {0.06f, 0.06f, 0.7f}, kSeat);
  Look(body, "Exhaust", PrimitiveShape::Cylinder, {-0.45f, -0.25f, 0.17f}, {0.1f, 0.6f, 0.1f},
       kChrome, {0.0f, 0.0f, 80.0f});
}

// The rider's animation controller: the three stunts and the fly pose, whose
// clips call the pose component back at their ends.
void StuntAnimator(GameObject* rider) {
  auto* a = rider->AddComponent<engine::Animator>();
  a->AddFloat("moveforw");
  a->AddFloat("mylean");
  for (const char* b : {"InAir", "stunts", "stunts2", "stunts3", "fly"}) a->AddBool(b);
  a->AddState("Ride", 1.0f, 0, true);
  a->AddState("Air", 0.8f, 0, true);
  // Each event sits at its clip's full length, 0.8 of 0.8 here; change a length and its event has
  // to move too.
  a->AddState("Stunt1", 0.8f).AddEvent(0.8f, "EndAnimation_Stunt");
  a->AddState("Stunt2", 0.8f).AddEvent(0.8f, "EndAnimation_Stunt_2");
  a->AddState("Stunt3", 0.9f).AddEvent(0.9f, "EndAnimation_Stunt_3");
  a->AddState("Fly", 1.0f).AddEvent(1.0f, "FlyPose_Deactive");
  a->AddState("FlyEnd", 0.6f).AddEvent(0.6f, "EndAnimationFlyPose");
  const std::pair<const char*, const char*> stunts[] = {
      {"stunts", "Stunt1"}, {"stunts2", "Stunt2"}, {"stunts3", "Stunt3"}};
  for (const auto& [p, state] : stunts) {
    // A stunt can cut in from any state and lasts while its bool is set. Reaching the clip's end
    // does not leave the state: something has to clear the bool, or the rider does not return to
    // Ride.
    a->AddTransition(engine::Animator::kAnyState, state).If(p).Fade(0.1f);
    a->AddTransition(state, "Ride").IfNot(p).Fade(0.15f);
  }
  a->AddTransition(engine::Animator::kAnyState, "Fly").If("fly").Fade(0.1f);
  // Flying ends in two steps: clearing the bool starts FlyEnd, which moves on to Ride by exit
  // time, with no bool to wait for.
  a->AddTransition("Fly", "FlyEnd").IfNot("fly").Fade(0.1f);
  a->AddTransition("FlyEnd", "Ride").ExitTime(1.0f).Fade(0.15f);
  a->AddTransition("Ride", "Air").If("InAir").Fade(0.15f);
  a->AddTransition("Air", "Ride").IfNot("InAir").Fade(0.15f);
}

// The creature that comes to fetch a fallen rider and carries it off.
GameObject* CreatureTemplate() {
  auto& e = engine::Engine::Get();
  GameObject* bird = e.CreateTemplate("StuntParkVulture");
  bird->SetLayer(engine::LayerMask::LevelTriggers);
  const Vec4 feathers{0.25f, 0.2f, 0.18f, 1.0f};
  Look(bird->transform(), "Body", PrimitiveShape::Capsule, {}, {0.9f, 1.8f, 0.9f}, feathers,
       {0.0f, 0.0f, 90.0f});
  for (float side : {-1.0f, 1.0f})
    Look(bird->transform(), "Wing", PrimitiveShape::Box, {0.0f, 0.2f, side * 1.5f},
         {0.9f, 0.08f, 2.4f}, feathers);
  Look(bird->transform(), "Head", PrimitiveShape::Sphere, {0.0f, 0.3f, 1.1f}, Vec3(0.45f),
       {0.85f, 0.6f, 0.55f, 1.0f});
  kit::Swooper(bird, "vulture_cry", 1.2f, 1.2f);
  return bird;
}

// Finds the look of the chosen character. A running EconomyManager's economy takes precedence over
// the loaded asset; with neither, or with no characters, the male "Rider" at index 0 is used, so
// the bike can be built without any economy.
RiderLook EquippedRider() {
  std::string error;
  if (!EconomyAsset()) LoadEconomyAsset(error);
  int index = 0;
  std::string name = "Rider", type = "male";
  std::shared_ptr<game::GameEconomy> eco = EconomyAsset();
  if (game::EconomyManager* m = game::EconomyManager::instance.get(); m && m->Game_Eco)
    eco = m->Game_Eco;
  if (eco && !eco->characters.empty()) {
    index = eco->userstats.user_Current_Character;
    // A stored index outside the list falls back to the first character: 7 with five characters
    // gives 0. The stored value itself is left alone.
    if (index < 0 || index >= static_cast<int>(eco->characters.size())) index = 0;
    const auto& c = eco->characters[static_cast<std::size_t>(index)];
    name = c.Character_Name;
    type = c.riderType;
  }
  return LookFor(index, name, RiderTypeOf(type));
}

void FillSensorSounds(game::BodyTrigger* b) {
  b->bonesCrackSound = SoundBank::Sound("crash");
  b->hitSound = b->hitSound_Girl = b->hitSound_Kid = SoundBank::Sound("hit1");
  b->oohCrowdSound = SoundBank::Sound("hit3");
  b->coinCollectSound = SoundBank::Sound("coin");
  b->CharacterSounds = {SoundBank::Sound("cheer"), SoundBank::Sound("cheer")};
}

// The stunt rider under the hips, with its body sensor, fly spot and ragdoll.
game::IK_Snap1* StuntRider(Transform* hips, game::Motorcycle_Controller* mc) {
  // The same look goes to the live body and to the ragdoll, so the rider who falls matches the one
  // who rode.
  const RiderLook look = EquippedRider();
  GameObject* rider = BuildRiderBody(hips, look);
  rider->SetLayer(engine::LayerMask::Ragdoll);
  // The rider models face +Z; the bike rides along +X.
  rider->transform()->SetLocalPosition({0.0f, -0.1f, 0.0f});
  rider->transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  StuntAnimator(rider);
  auto* pose = rider->AddComponent<game::IK_Snap1>();
  pose->useIK = true;
  pose->leftHandIK = pose->rightHandIK = pose->LeftLeg = pose->RightLeg = true;
  pose->MoveSpine = true;
  pose->SpineRot = engine::EulerDegrees(20.0f, 0.0f, 0.0f);
  // The body built above has to contain this bone: the result of Find is used directly.
  pose->Spine = rider->transform()->Find("mixamorig:Spine")->gameObject();
  pose->Ragdoll_target = BuildRagdollTemplate(look);
  if (Transform* h = pose->Ragdoll_target->transform()->FindDeep("mixamorig:Hips"))
    h->gameObject()->SetTag("target");
  pose->Animal_object = CreatureTemplate();
  rider->AddComponent<game::StuntPoseLook>();

  GameObject* sensor = Child(rider->transform(), "BodySensor", {}, engine::LayerMask::Ragdoll);
  auto* box = sensor->AddComponent<engine::BoxCollider>();
  box->center = {0.0f, 0.6f, 0.05f};
  box->size = {0.45f, 0.75f, 0.45f};
  box->isTrigger = true;
  auto* trigger = sensor->AddComponent<game::BodyTrigger>();
  FillSensorSounds(trigger);
  pose->bodytrig = trigger;

  // Both markers hang from the hips, not from the rider, and so escape the 90-degree turn: 6 along
  // X is ahead of the bike.
  GameObject* fly = Child(hips, "FlyPos", {-0.35f, 0.55f, 0.0f});
  pose->flypos = fly;
  GameObject* gaze = Child(hips, "LookAt", {6.0f, 0.2f, 0.0f});
  pose->lookat_transform = gaze;
  mc->CharacterIK = pose;
  return pose;
}

// Small bodies at the grips and footrests, hinged to the bike: the rider's
// hands and feet hold on there until the crash lets go.
engine::HingeJoint* Grip(Transform* root, const char* name, const Vec3& at,
                         engine::Rigidbody* bike) {
  GameObject* g = Child(root, name, at, engine::LayerMask::Ragdoll);
  Body(g, 0.2f);
  auto* hinge = g->AddComponent<engine::HingeJoint>();
  hinge->connectedBody = bike;
  // Z is the one axis the planar constraint leaves free, so the hinge has to turn about it.
  hinge->axis = {0.0f, 0.0f, 1.0f};
  return hinge;
}

}  // namespace

// Returns the template's root, with the parts wired to its controller. Keep the order: frame,
// forks, wheels, hips, grips, rider, pedals. Later steps use pointers set by earlier ones.
GameObject* BuildMotoTemplate() {
  auto& e = engine::Engine::Get();
  GameObject* root = e.CreateTemplate("Motorcycle");
  // Tag and layer must come before the first Child call, which copies both to the parts.
  root->SetTag("Player");
  root->SetLayer(engine::LayerMask::Motorcycle);
  Transform* t = root->transform();
  auto* mc = root->AddComponent<game::Motorcycle_Controller>();
  auto* pedals = root->AddComponent<game::Pedals>();
  root->AddComponent<game::PlayerScript>();
  root->AddComponent<engine::AudioSource>()->playOnAwake = false;
  mc->backflipSound = SoundBank::Sound("cheer");
  mc->is2D = true;
  mc->forMobile = true;
  mc->speed = 50.0f;
  mc->groundedWeightFactor = 12.0f;
  mc->groundedWeightFactorFrontWheel = 12.0f;
  mc->inAirRotationSpeed = 65.0f;
  mc->wheelieStrength = 1.0f;
  mc->hopVerticalMultiplier = 35.0f;
  mc->hopHorizontalMultiplier = 20.0f;

  GameObject* bodyObj = Child(t, "Body", {0.0f, kBodyY, 0.0f});
  engine::Rigidbody* body = Body(bodyObj, 8.0f);
  // Below 10 degrees a physics step, so the flip counter never skips its 10-degree arming band.
  body->maxAngularVelocity = 8.5f;
  bodyObj->AddComponent<engine::BoxCollider>()->size = {1.3f, 0.34f, 0.36f};
  auto* engineSound = Sound(bodyObj, "motor", true);
  // The motor loop starts with the object but silent, so raising the volume is enough to hear it.
  engineSound->volume = 0.0f;
  BikeLooks(bodyObj->transform());
  mc->body = body;

  GameObject* rearFork = Child(t, "RearFork", {-0.36f, 0.58f, 0.0f});
  mc->rearFork = Body(rearFork, 0.5f);
  Look(rearFork->transform(), "Swingarm", PrimitiveShape::Box, {}, {0.62f, 0.08f, 0.2f}, kChrome,
       {0.0f, 0.0f, 20.0f});
  // Welded with no free axis: as built, the fork is rigid with the frame and has no suspension
  // travel.
  Weld(rearFork, body, false);
  GameObject* frontFork = Child(t, "FrontFork", {0.64f, 0.7f, 0.0f});
  mc->frontFork = Body(frontFork, 0.5f);
  Look(frontFork->transform(), "ForkTubes", PrimitiveShape::Box, {}, {0.08f, 0.72f, 0.2f}, kChrome,
       {0.0f, 0.0f, -15.0f});
  Weld(frontFork, body, false);
  // The wheels take their forks from mc, so both forks have to be stored there first.
  mc->rearWheel =
      Wheel(t, "RearWheel", kRearX, mc->rearFork.get())->GetComponent<engine::Rigidbody>();
  mc->frontWheel =
      Wheel(t, "FrontWheel", kFrontX, mc->frontFork.get())->GetComponent<engine::Rigidbody>();

  // The rider's hips ride on a sprung joint: its target is where the rider leans.
  GameObject* hipsObj =
      Child(t, "RiderHips", {-0.2f, kBodyY + 0.25f, 0.0f}, engine::LayerMask::Ragdoll);
  Body(hipsObj, 1.5f);
  auto* hips = hipsObj->AddComponent<engine::ConfigurableJoint>();
  hips->connectedBody = body;
  // The hips may shift up to 0.3 in the riding plane, pulled by the drives; with every angle
  // locked they tilt with the frame.
  hips->xMotion = hips->yMotion = Motion::Limited;
  hips->zMotion = Motion::Locked;
  hips->angularXMotion = hips->angularYMotion = hips->angularZMotion = Motion::Locked;
  hips->linearLimit.limit = 0.3f;
  hips->xDrive = hips->yDrive = {500.0f, 25.0f};
  mc->hips = hips;
  // The targets must stay inside the 0.3 limit to be reachable. The furthest, (-0.22, -0.04), lies
  // about 0.224 from the centre.
  mc->leanBackwardTargetPosition = {-0.22f, -0.04f, 0.0f};
  mc->leanBackwardTargetPositionInAir = {-0.18f, 0.04f, 0.0f};
  mc->leanForwardTargetPosition = {0.2f, -0.06f, 0.0f};
  mc->leanForwardTargetPositionInAir = {0.16f, 0.0f, 0.0f};
  mc->bunnyHopTargetPosition = {0.0f, 0.2f, 0.0f};

  // The hands land on the handlebar: height 0.82 + 0.5 = 1.32 matches the bar, and 0.3 out is
  // inside its half-width of 0.35. The left side is -Z here.
  mc->leftHand = Grip(t, "LeftGrip", {0.5f, kBodyY + 0.5f, -0.3f}, body);
  mc->rightHand = Grip(t, "RightGrip", {0.5f, kBodyY + 0.5f, 0.3f}, body);
  mc->leftFoot = Grip(t, "LeftFootrest", {-0.1f, kBodyY - 0.22f, -0.25f}, body);
  mc->rightFoot = Grip(t, "RightFootrest", {-0.1f, kBodyY - 0.22f, 0.25f}, body);

  game::IK_Snap1* rider = StuntRider(hipsObj->transform(), mc);
  rider->StratureLeftPoint = mc->leftHand->gameObject();
  rider->StratureRightPoint = mc->rightHand->gameObject();
  rider->StratureLeftPoint_Leg = mc->leftFoot->gameObject();
  rider->StratureRightPoint_Leg = mc->rightFoot->gameObject();
  pedals->anim = rider->GetComponent<engine::Animator>();
  pedals->mc = mc;
  pedals->paddlesspeed = 2.0f;
  // The paddle wheel and the crank turn about their own X, which faces across the bike.
  GameObject* sprocket = Child(rearFork->transform(), "Sprocket", {-0.28f, -0.1f, 0.12f});
  sprocket->transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  // Turned about Z so the disc's axis lies along the sprocket's own X, the axis it spins on. The
  // tooth below sits at 0.15, the disc's rim, and makes the turning visible.
  Look(sprocket->transform(), "SprocketDisc", PrimitiveShape::Cylinder, {}, {0.3f, 0.04f, 0.3f},
       kChrome, {0.0f, 0.0f, 90.0f});
  Look(sprocket->transform(), "SprocketTooth", PrimitiveShape::Box, {0.0f, 0.15f, 0.0f},
       {0.05f, 0.08f, 0.05f}, kSeat);
  pedals->Paddles = sprocket;
  GameObject* crank = Child(bodyObj->transform(), "Crank", {-0.05f, -0.3f, 0.0f});
  crank->transform()->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  // The pedals are opposite each other: 0.18 to either side across the bike and 0.1 above or below
  // the axis, half a turn apart.
  pedals->pedalRight = Look(crank->transform(), "PedalRight", PrimitiveShape::Box,
                            {-0.18f, 0.1f, 0.0f}, {0.05f, 0.05f, 0.16f}, kSeat);
  pedals->pedalLeft = Look(crank->transform(), "PedalLeft", PrimitiveShape::Box,
                           {0.18f, -0.1f, 0.0f}, {0.05f, 0.05f, 0.16f}, kSeat);

  GameObject* camTarget = Child(bodyObj->transform(), "CameraTarget", {0.0f, 0.6f, 0.0f});
  auto* follow = camTarget->AddComponent<game::FollowTargetFixedRotation>();
  follow->target = bodyObj;
  follow->offset = {0.0f, 0.6f, 0.0f};
  mc->cameraTarget = camTarget;
  mc->cameraTarget2 = camTarget;
  // Hangs from the root rather than the frame, so a tumbling frame does not carry it along.
  mc->crashCamTarget = Child(t, "CrashCameraTarget", {0.0f, 1.5f, 0.0f});

  mc->dirt = Burst(Child(bodyObj->transform(), "Dirt", {-0.7f, -0.5f, 0.0f}),
                   {0.55f, 0.45f, 0.35f, 0.7f}, true, 25.0f, 0);
  // Burst leaves its effects waiting; this one has to run from the start.
  mc->dirt->main.playOnAwake = true;
  // No field keeps these two, so whatever plays them has to look them up: treat their names as
  // fixed. Each is a single puff of 40, with no steady rate.
  Burst(Child(t, "backflip particle", {0.0f, 1.8f, 0.0f}), {1.0f, 0.85f, 0.2f, 1.0f}, false, 0, 40);
  Burst(Child(t, "frontflip particle", {0.0f, 1.8f, 0.0f}), {0.3f, 0.9f, 1.0f, 1.0f}, false, 0, 40);

  game::HitGround street;
  street.tag = "street";
  street.brakeParticlePrefab = SprayTemplate("StreetDust", {0.7f, 0.7f, 0.7f, 0.6f});
  street.groundSound = SoundBank::Sound("spray");
  street.brakeColor = {0.75f, 0.72f, 0.68f, 0.6f};
  game::HitGround ramp;
  ramp.tag = "ramp";
  ramp.brakeParticlePrefab = SprayTemplate("RampDust", {0.8f, 0.6f, 0.3f, 0.6f});
  ramp.groundSound = SoundBank::Sound("spray");
  ramp.brakeColor = {0.85f, 0.65f, 0.35f, 0.6f};
  // The list takes street and ramp as they stand now, so fill in every field before this line.
  mc->hitGround = {street, ramp};
  return root;
}

}  // namespace content
