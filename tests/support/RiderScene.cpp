/*
 * Builds small stand-alone pieces of the rider scene in the current engine: water, a vehicle root,
 * a rider, a vehicle body with anchors, and a body sensor. The last three hang under a parent the
 * caller passes, so a test usually makes the vehicle first and combines only the pieces it needs.
 * The functions return raw pointers to objects the engine created, so these must not be used after
 * an engine reset.
 */
#include "tests/support/RiderScene.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/VehicleSettings_Gameplay.h"

namespace ridertest {

using engine::GameObject;
using engine::Vec3;

GameObject* Water() {
  GameObject* w = engine::Engine::Get().CreateObject("Water");
  w->SetTag("Water");
  w->SetLayer(engine::LayerMask::Water);
  w->transform()->SetPosition({0.0f, -0.5f, 0.0f});
  // Centred on the object, the box spans x from -4 to 4 and z from -50 to 50.
  w->AddComponent<engine::BoxCollider>()->size = {8.0f, 1.0f, 100.0f};
  return w;
}

Vehicle MakeVehicle(const Vec3& at) {
  Vehicle v;
  auto& e = engine::Engine::Get();
  v.root = e.CreateObject("Vehicle");
  v.root->SetTag("Player");
  v.root->SetLayer(engine::LayerMask::Motorcycle);
  v.root->transform()->SetPosition(at);
  v.body = v.root->AddComponent<engine::Rigidbody>();
  v.body->mass = 200.0f;
  // A body at rest stays simulated, so a vehicle left still for many frames does not drop out of
  // the physics step.
  v.body->allowSleep = false;
  v.hull = v.root->AddComponent<engine::BoxCollider>();
  // The hull reaches 0.15 below the root, so a vehicle made at y = 0.15 has its underside level
  // with the water's top.
  v.hull->size = {1.3f, 0.3f, 2.8f};
  v.move = v.root->AddComponent<game::PlayerMove>();
  return v;
}

game::IK_Snap_new* MakeRider(engine::Transform* parent, const std::string& name, int type) {
  auto& e = engine::Engine::Get();
  GameObject* rider = e.CreateObject(name, parent);
  auto* anim = rider->AddComponent<engine::Animator>();
  for (const char* b : {"handsAir", "fly", "stunts", "InAir"}) anim->AddBool(b);
  anim->AddFloat("moveforw");
  anim->AddState("Ride", 1.0f, 0, true);
  auto* pose = rider->AddComponent<game::IK_Snap_new>();
  // The cast is unchecked: the caller must pass a number that is a valid characterType.
  pose->CharacterType = static_cast<game::characterType>(type);
  pose->useIK = true;
  pose->leftHandIK = pose->rightHandIK = pose->LeftLeg = pose->RightLeg = true;
  // The ragdoll is a template with a single hips body and sphere, not a full skeleton; it hangs
  // under no parent, unlike the rider.
  GameObject* doll = e.CreateTemplate("Ragdoll_" + name);
  GameObject* hips = e.CreateObject("mixamorig:Hips", doll->transform());
  hips->transform()->SetLocalPosition({0.0f, 0.1f, 0.0f});
  hips->AddComponent<engine::Rigidbody>()->mass = 10.0f;
  hips->AddComponent<engine::SphereCollider>()->radius = 0.2f;
  pose->Ragdoll_target = doll;
  return pose;
}

game::VehicleSettings_Gameplay* MakeBody(engine::Transform* parent, const std::string& name,
                                         float seatZ) {
  auto& e = engine::Engine::Get();
  GameObject* body = e.CreateObject(name, parent);
  // Makes a named child of the body at a local position, so the anchors move and turn with the
  // vehicle.
  auto at = [&](const std::string& n, const Vec3& p) {
    GameObject* g = e.CreateObject(n, body->transform());
    g->transform()->SetLocalPosition(p);
    return g;
  };
  auto* s = body->AddComponent<game::VehicleSettings_Gameplay>();
  s->leftHandIK = at("lefthandpos", {-0.35f, 0.9f, 0.6f});
  s->rightHandIK = at("righthandpos", {0.35f, 0.9f, 0.6f});
  s->leftFootIK = at("leftleg", {-0.3f, 0.2f, 0.2f});
  s->rightFootIK = at("rightleg", {0.3f, 0.2f, 0.2f});
  s->headLookAt = at("headlookat", {0.0f, 1.3f, 5.0f});
  s->mainbodyTransform = at("PlayerTransform", {0.0f, 0.35f, seatZ});
  // The second anchor set is reachable only by object name here, since no field is assigned; the
  // names must stay exactly as written.
  at("lefthandposFemale", {-0.3f, 0.85f, 0.5f});
  at("righthandposFemale", {0.3f, 0.85f, 0.5f});
  at("leftlegFemale", {-0.25f, 0.2f, 0.15f});
  at("rightlegFemale", {0.25f, 0.2f, 0.15f});
  at("headlookatFemale", {0.0f, 1.2f, 5.0f});
  // This seat sits 0.02 lower and 0.05 further forward than the first, pitched 5 degrees: seatZ =
  // 0.2 gives z = 0.25.
  at("PlayerTransformFemale", {0.0f, 0.33f, seatZ + 0.05f})
      ->transform()
      ->SetLocalEulerAngles({5.0f, 0.0f, 0.0f});
  // Called last, once both anchor sets exist under the body and the fields are filled.
  s->SetIKS();
  return s;
}

game::BodyTrigger* MakeSensor(engine::Transform* parent) {
  GameObject* g = engine::Engine::Get().CreateObject("BodySensor", parent);
  g->SetLayer(engine::LayerMask::Motorcycle);
  auto* box = g->AddComponent<engine::BoxCollider>();
  box->center = {0.0f, 1.05f, -0.15f};
  // Around its centre the box covers y from 0.5 to 1.6 and z from -0.55 to 0.25 in the parent's
  // space, above the top of a MakeVehicle hull at 0.15.
  box->size = {0.7f, 1.1f, 0.8f};
  // A trigger reports overlaps without pushing back, so the sensor does not disturb the vehicle's
  // motion.
  box->isTrigger = true;
  auto* b = g->AddComponent<game::BodyTrigger>();
  using engine::AudioClip;
  // Every clip below has a different name, so a test can tell which sound was chosen.
  b->bonesCrackSound = AudioClip::Create("crack", 0.5f);
  b->hitSound = AudioClip::Create("hit", 0.5f);
  b->hitSound_Girl = AudioClip::Create("hitGirl", 0.5f);
  b->hitSound_Kid = AudioClip::Create("hitKid", 0.5f);
  b->oohCrowdSound = AudioClip::Create("ooh", 0.5f);
  b->coinCollectSound = AudioClip::Create("coin", 0.3f);
  b->Female_hitSound = AudioClip::Create("girl", 0.5f);
  b->Male_hitSound = AudioClip::Create("boy", 0.5f);
  b->miscellaneus_sound = AudioClip::Create("prop", 0.5f);
  b->waterSplash = AudioClip::Create("splash", 0.5f);
  b->waterSpray = AudioClip::Create("spray", 0.5f);
  b->CharacterSounds = {AudioClip::Create("cheer0", 1.0f), AudioClip::Create("cheer1", 1.0f)};
  return b;
}

}  // namespace ridertest
