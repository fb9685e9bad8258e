/*
 * Builds the props beside the vehicle's line from primitive shapes, each under a parent transform
 * and placed by a Spot. The knock-away props share one path: PropRoot makes the trigger volume and
 * its NpcObject, then Piece makes a part kinematic and appends its launch data to that NpcObject,
 * so PropRoot has to run first. The barrel and the gull skip that path and wire up their own
 * triggers and behaviours. BuildPropKit supplies the burst template that barrels refer to, so a
 * kit is built before any barrel.
 */
#include "content/props/Props.h"

#include <vector>

#include "content/kit/Parts.h"
#include "content/track/SegmentKit.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/rider/Explosion.h"
#include "game/rider/FollowLookAt.h"
#include "game/rider/MoveMe.h"
#include "game/rider/NpcObject.h"

namespace content {

using engine::GameObject;
using engine::PrimitiveShape;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

namespace {

// Where props stand: at the channel's edge, clear of the hull and the rider.
constexpr float kEdgeX = 2.8f;
// The hit's speeds in units per second; a piece's force is scaled by its mass so
// that light and heavy pieces fly alike.
constexpr float kHitScale = 2500.0f;

// The prop's root: a hit volume from the vehicle's line to the prop, on the
// marker layer so it never harms the rider.
GameObject* PropRoot(Transform* parent, const std::string& name, const Spot& at,
                     const std::string& title) {
  // The side multiplies x, so -1 and 1 give mirror images about the parent's centre line.
  GameObject* root = SegmentKit::Empty(parent, name, {at.side * kEdgeX, at.y, at.z});
  root->SetLayer(engine::LayerMask::LevelTriggers);
  auto* volume = root->AddComponent<engine::BoxCollider>();
  // The centre is local to the root, so it is pulled back towards the line. For side 1 the root is
  // at x = 2.8 and the box centre at 1.4; with a width of 3.8 it spans -0.5 to 3.3, which covers
  // the centre line and the prop. In z it runs from 3 units before the prop up to the prop itself.
  volume->center = {-at.side * kEdgeX * 0.5f, 1.0f, -1.5f};
  volume->size = {kEdgeX + 1.0f, 2.0f, 3.0f};
  volume->isTrigger = true;
  root->AddComponent<game::NpcObject>()->Title = title;
  return root;
}

// A piece that stands still until it is hit, then flies up and outwards.
engine::Rigidbody* Piece(GameObject* root, GameObject* piece, float mass, const Spot& at,
                         const Vec3& fling, float spin) {
  auto* body = piece->AddComponent<engine::Rigidbody>();
  body->mass = mass;
  // A kinematic body ignores gravity and forces, which keeps the piece in its pose while it waits.
  body->isKinematic = true;
  body->drag = 0.2f;
  game::Npc_Obj hit;
  hit.rigidBody = body;
  // Only x takes the side, so a piece on either bank flies away from the line; the torque's sign
  // flips with it to mirror the tumble.
  hit.forcePos = {at.side * fling.x, fling.y, fling.z};
  hit.force_Torque = {0.0f, 0.0f, -at.side * spin};
  // A 60 mass bystander gets 150000 and a 1 mass ball 2500, the same force per unit of mass.
  hit.forceImpact = mass * kHitScale;
  // The list takes a copy, so every field of the hit must be set before this. The root must
  // already carry an NpcObject, as the result is used without a null check.
  root->GetComponent<game::NpcObject>()->ObjImpact.push_back(hit);
  return body;
}

// Draws a shape and gives it a collider of matching kind; parts made with SegmentKit::Shape
// directly get none from this file. Round colliders take their radius from size.x alone, so x and
// z should be equal for them.
GameObject* SolidShape(Transform* parent, const std::string& name, PrimitiveShape shape,
                       const Vec3& at, const Vec3& size, const Vec4& color) {
  GameObject* g = SegmentKit::Shape(parent, name, shape, at, size, color);
  if (shape == PrimitiveShape::Sphere) {
    g->AddComponent<engine::SphereCollider>()->radius = size.x * 0.5f;
  } else if (shape == PrimitiveShape::Capsule || shape == PrimitiveShape::Cylinder) {
    auto* c = g->AddComponent<engine::CapsuleCollider>();
    c->radius = size.x * 0.5f;
    // A capsule's height includes its round caps and cannot be less than its diameter. A drum of
    // 0.8 by 1.2 keeps 1.2, while a disc 0.9 wide and 0.08 thick is raised to 0.9.
    c->height = std::max(size.y, size.x);
  } else {
    g->AddComponent<engine::BoxCollider>()->size = size;
  }
  return g;
}

}  // namespace

// Makes the one burst object that barrels given this kit all point to, so a change to it shows in
// each of their explosions.
PropKit BuildPropKit() {
  PropKit kit;
  GameObject* burst = engine::Engine::Get().CreateTemplate("ExplosionBurst");
  auto* ps = burst->AddComponent<engine::ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 0.6f;
  ps->main.startLifetime = 1.2f;
  ps->main.startSpeed = 9.0f;
  ps->main.startSize = 0.8f;
  ps->main.startColor = {1.0f, 0.55f, 0.1f, 1.0f};
  ps->main.gravityModifier = 0.3f;
  // With no steady rate and no looping, the 60 burst particles are the whole effect. They live 1.2
  // seconds, longer than the 0.6 second duration.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.burstCount = 60;
  ps->shape.angle = 80.0f;
  ps->fadeOut = true;
  kit.explosionBurst = burst;
  return kit;
}

// Body and head hang under Person, which carries the rigidbody, so the figure is thrown as one
// piece while the root and its hit volume stay put.
GameObject* Bystander(Transform* parent, const Spot& at, const std::string& title,
                      const Vec4& clothes) {
  GameObject* root = PropRoot(parent, "Bystander" + title, at, title);
  GameObject* person = SegmentKit::Empty(root->transform(), "Person", {0.0f, 0.9f, 0.0f});
  SolidShape(person->transform(), "Body", PrimitiveShape::Capsule, {0, 0, 0}, {0.45f, 1.5f, 0.45f},
             clothes);
  SegmentKit::Shape(person->transform(), "Head", PrimitiveShape::Sphere, {0, 0.95f, 0},
                    {0.32f, 0.32f, 0.32f}, {0.9f, 0.72f, 0.58f, 1.0f});
  // The bystander waves until the vehicle knocks them off their feet.
  auto* anim = person->AddComponent<engine::Animator>();
  anim->AddState("Wave", 1.2f, 0, true);
  anim->AddState("Fall", 0.8f);
  anim->SetEnabled(false);
  Piece(root, person, 60.0f, at, {6.0f, 7.0f, 3.0f}, 0.05f);
  return root;
}

// The ball's centre is at half its 0.9 diameter, so it rests at the root's height.
GameObject* BeachBall(Transform* parent, const Spot& at, const Vec4& color) {
  GameObject* root = PropRoot(parent, "BeachBall", at, "Ball");
  GameObject* ball = SolidShape(root->transform(), "Ball", PrimitiveShape::Sphere,
                                {0.0f, 0.45f, 0.0f}, Vec3(0.9f), color);
  Piece(root, ball, 1.0f, at, {5.0f, 9.0f, 4.0f}, 0.01f);
  auto* spin = root->AddComponent<game::MoveMe>();
  spin->rotate = true;
  spin->rotation = {0.0f, 45.0f, 0.0f};
  // The ripples belong to the root, not the ball, so they stay on the water when the ball is
  // flung.
  GameObject* ripples = SegmentKit::Empty(root->transform(), "Ripples", {0, 0.05f, 0});
  auto* ps = ripples->AddComponent<engine::ParticleSystem>();
  ps->main.startSpeed = 0.6f;
  ps->main.startSize = 0.3f;
  ps->main.startLifetime = 1.0f;
  ps->main.startColor = {0.9f, 0.97f, 1.0f, 0.6f};
  ps->emission.rateOverTime = 6.0f;
  return root;
}

// The rigidbody sits on the Chair node, so seat and back fly together; only the seat has a
// collider.
GameObject* DeckChair(Transform* parent, const Spot& at, const Vec4& color) {
  GameObject* root = PropRoot(parent, "DeckChair", at, "Chair");
  GameObject* chair = SegmentKit::Empty(root->transform(), "Chair", {0.0f, 0.35f, 0.0f});
  SolidShape(chair->transform(), "ChairSeat", PrimitiveShape::Box, {0, 0, 0}, {0.7f, 0.1f, 0.7f},
             color);
  GameObject* back = SegmentKit::Shape(chair->transform(), "ChairBack", PrimitiveShape::Box,
                                       {0, 0.35f, -0.35f}, {0.7f, 0.7f, 0.08f}, color);
  back->transform()->SetLocalEulerAngles({-15.0f, 0.0f, 0.0f});
  Piece(root, chair, 8.0f, at, {5.0f, 6.0f, 2.0f}, 0.1f);
  return root;
}

// Registers two pieces on one root, so a single hit volume holds launch data for both table and
// glass.
GameObject* BarTable(Transform* parent, const Spot& at) {
  GameObject* root = PropRoot(parent, "BarTable", at, "Table");
  GameObject* table = SegmentKit::Empty(root->transform(), "Table", {0.0f, 0.5f, 0.0f});
  SolidShape(table->transform(), "TableTop", PrimitiveShape::Cylinder, {0, 0.45f, 0},
             {0.9f, 0.08f, 0.9f}, Palette::Wood);
  SegmentKit::Shape(table->transform(), "TableLeg", PrimitiveShape::Cylinder, {0, 0, 0},
                    {0.12f, 0.9f, 0.12f}, Palette::Wall);
  Piece(root, table, 12.0f, at, {5.0f, 6.5f, 2.5f}, 0.1f);
  // A child of the root rather than the table, so it can fly on its own. The table top ends at 0.5
  // + 0.45 + 0.04 = 0.99 and the glass starts at 1.1 - 0.1 = 1.0, just above it.
  GameObject* glass =
      SolidShape(root->transform(), "Glass", PrimitiveShape::Cylinder, {0.0f, 1.1f, 0.1f},
                 {0.12f, 0.2f, 0.12f}, {0.6f, 0.9f, 1.0f, 0.7f});
  Piece(root, glass, 0.5f, at, {4.0f, 9.0f, 5.0f}, 0.01f);
  return root;
}

// Has no NpcObject or rigidbody: the Explosion component gets the burst, the blast point and the
// sound instead. The kit's burst pointer is passed on unchecked, so the kit should come from
// BuildPropKit.
GameObject* ExplodingBarrel(Transform* parent, const Spot& at, const PropKit& kit) {
  // Further out than the bystanders: only a rider who leaves the line meets it.
  GameObject* barrel = SegmentKit::Empty(parent, "ExplodingBarrel", {at.side * 3.3f, at.y, at.z});
  SolidShape(barrel->transform(), "Drum", PrimitiveShape::Cylinder, {0, 0.6f, 0},
             {0.8f, 1.2f, 0.8f}, {0.85f, 0.15f, 0.1f, 1.0f});
  SegmentKit::Shape(barrel->transform(), "Band", PrimitiveShape::Cylinder, {0, 0.9f, 0},
                    {0.82f, 0.1f, 0.82f}, Palette::Ramp);
  auto* fuse = barrel->AddComponent<engine::SphereCollider>();
  fuse->center = {0.0f, 0.6f, 0.0f};
  // Twice the drum's 0.4 radius, so the trigger is met before the drum's solid side. At x = 3.3 it
  // reaches in to 2.5 from the centre line.
  fuse->radius = 0.8f;
  fuse->isTrigger = true;
  GameObject* flash = SegmentKit::Empty(barrel->transform(), "BlastPoint", {0, 1.0f, 0});
  auto* boom = barrel->AddComponent<game::Explosion>();
  boom->explosionParticle = kit.explosionBurst;
  boom->particlePosition = flash;
  boom->explosionSound = engine::AudioClip::Create("explosion", 2.0f);
  auto* source = barrel->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.0f;
  return barrel;
}

// Builds the swimmer and the gull as siblings under the parent and returns only the gull; the
// swimmer is reached through the gull's Target.
GameObject* GrabbingGull(Transform* parent, const Vec3& swimmerAt, const Vec3& gullAt) {
  GameObject* swimmer = SegmentKit::Empty(parent, "Swimmer", swimmerAt);
  SegmentKit::Shape(swimmer->transform(), "Ring", PrimitiveShape::Cylinder, {0, 0.1f, 0},
                    {1.1f, 0.25f, 1.1f}, Palette::Stripe);
  SegmentKit::Shape(swimmer->transform(), "SwimmerHead", PrimitiveShape::Sphere, {0, 0.5f, 0},
                    {0.35f, 0.35f, 0.35f}, {0.9f, 0.72f, 0.58f, 1.0f});
  auto* body = swimmer->AddComponent<engine::Rigidbody>();
  body->isKinematic = true;
  body->mass = 50.0f;
  swimmer->AddComponent<engine::SphereCollider>()->radius = 0.5f;
  // The grip is a separate tagged trigger around the head, apart from the solid sphere on the
  // swimmer's own body.
  GameObject* grip = SegmentKit::Empty(swimmer->transform(), "Grip", {0, 0.5f, 0});
  grip->SetTag("target");
  grip->SetLayer(engine::LayerMask::LevelTriggers);
  auto* reach = grip->AddComponent<engine::SphereCollider>();
  reach->radius = 0.6f;
  reach->isTrigger = true;

  GameObject* gull = SegmentKit::Empty(parent, "GiantGull", gullAt);
  gull->SetLayer(engine::LayerMask::LevelTriggers);
  // Turning the capsule 90 degrees about x lays its long axis along z, in line with the beak. Only
  // this child is turned, so the gull's own axes stay as they were.
  SegmentKit::Shape(gull->transform(), "GullBody", PrimitiveShape::Capsule, {0, 0, 0},
                    {0.9f, 1.8f, 0.9f}, Palette::Wall)
      ->transform()
      ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  // Each wing spans 0.3 to 2.9 from the middle, so its inner end is sunk into the body's 0.45
  // radius and no gap shows.
  for (float side : {-1.0f, 1.0f})
    SegmentKit::Shape(gull->transform(), "Wing", PrimitiveShape::Box, {side * 1.6f, 0.2f, 0},
                      {2.6f, 0.08f, 0.9f}, {0.85f, 0.85f, 0.85f, 1.0f});
  SegmentKit::Shape(gull->transform(), "Beak", PrimitiveShape::Box, {0, 0, 1.1f},
                    {0.2f, 0.2f, 0.5f}, Palette::Ramp);
  // It closes in slowly, so a passing rider sees the hunt or the catch.
  kit::Swooper(gull, "gull_cry", 1.4f, 0.12f)->Target = swimmer;
  return gull;
}

}  // namespace content
