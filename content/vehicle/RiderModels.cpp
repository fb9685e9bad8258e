/*
 * Builds riders from primitive shapes, both as living characters and as ragdolls. One table of
 * limbs, written for an adult male, drives both: each limb's position, size and colour come from
 * the table, scaled by rider type and tinted by the rider's look. The living rider adds hair, a
 * face, an animator and a pose component, while the ragdoll adds bodies, colliders and joints
 * instead. Limb names link the pieces, since the head, the spine and the joint partners are looked
 * up by name.
 */
#include "content/vehicle/RiderModels.h"

#include <array>
#include <vector>

#include "content/kit/Parts.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BlendShapes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/MeshRenderer.h"

namespace content {

using engine::GameObject;
using engine::PrimitiveShape;
using engine::Vec3;
using engine::Vec4;

namespace {

// One limb of the primitive rider: where it sits on a seated rider, its shape and
// which of the look's colours it wears.
enum class Wears { Skin, Shirt, Shorts, Hair };
// Values are for scale 1 and are multiplied by the rider's scale when built. Centres are relative
// to the rider's root, not to the limb it hangs from, because the built limbs are siblings.
struct Limb {
  const char* name;
  PrimitiveShape shape;
  Vec3 center;
  // Full extents, not halves. For a capsule, y is the length and x and z are the thickness, as the
  // ragdoll colliders read them.
  Vec3 size;
  Vec3 euler;
  Wears wears;
  // The masses add up to 58 at scale 1.
  float mass;
  // Must match another entry's name exactly, because the ragdoll finds the body to connect by
  // comparing names.
  const char* jointTo;  // the limb this one hangs from in the ragdoll; null for the pelvis
};

// Seated on the vehicle: hands forward on the grips, feet on the footrests.
const std::array<Limb, 11> kLimbs{{
    {"mixamorig:Hips",
     PrimitiveShape::Box,
     {0, 0.08f, 0},
     {0.34f, 0.18f, 0.26f},
     {0, 0, 0},
     Wears::Shorts,
     12.0f,
     nullptr},
    {"mixamorig:Spine",
     PrimitiveShape::Capsule,
     {0, 0.42f, 0.06f},
     {0.32f, 0.55f, 0.32f},
     {15, 0, 0},
     Wears::Shirt,
     15.0f,
     "mixamorig:Hips"},
    {"mixamorig:Head",
     PrimitiveShape::Sphere,
     {0, 0.88f, 0.18f},
     {0.26f, 0.26f, 0.26f},
     {0, 0, 0},
     Wears::Skin,
     5.0f,
     "mixamorig:Spine"},
    {"mixamorig:LeftArm",
     PrimitiveShape::Capsule,
     {-0.26f, 0.58f, 0.45f},
     {0.11f, 0.8f, 0.11f},
     {80, 0, 8},
     Wears::Skin,
     3.0f,
     "mixamorig:Spine"},
    {"mixamorig:RightArm",
     PrimitiveShape::Capsule,
     {0.26f, 0.58f, 0.45f},
     {0.11f, 0.8f, 0.11f},
     {80, 0, -8},
     Wears::Skin,
     3.0f,
     "mixamorig:Spine"},
    {"mixamorig:LeftUpLeg",
     PrimitiveShape::Capsule,
     {-0.13f, 0.1f, 0.25f},
     {0.16f, 0.45f, 0.16f},
     {80, 0, 0},
     Wears::Shorts,
     5.0f,
     "mixamorig:Hips"},
    {"mixamorig:RightUpLeg",
     PrimitiveShape::Capsule,
     {0.13f, 0.1f, 0.25f},
     {0.16f, 0.45f, 0.16f},
     {80, 0, 0},
     Wears::Shorts,
     5.0f,
     "mixamorig:Hips"},
    {"mixamorig:LeftLeg",
     PrimitiveShape::Capsule,
     {-0.2f, 0.03f, 0.5f},
     {0.13f, 0.36f, 0.13f},
     {-20, 0, 0},
     Wears::Skin,
     4.0f,
     "mixamorig:LeftUpLeg"},
    {"mixamorig:RightLeg",
     PrimitiveShape::Capsule,
     {0.2f, 0.03f, 0.5f},
     {0.13f, 0.36f, 0.13f},
     {-20, 0, 0},
     Wears::Skin,
     4.0f,
     "mixamorig:RightUpLeg"},
    {"mixamorig:LeftFoot",
     PrimitiveShape::Box,
     {-0.3f, -0.12f, 0.6f},
     {0.12f, 0.08f, 0.24f},
     {0, 0, 0},
     Wears::Shirt,
     1.0f,
     "mixamorig:LeftLeg"},
    {"mixamorig:RightFoot",
     PrimitiveShape::Box,
     {0.3f, -0.12f, 0.6f},
     {0.12f, 0.08f, 0.24f},
     {0, 0, 0},
     Wears::Shirt,
     1.0f,
     "mixamorig:RightLeg"},
}};

// One uniform factor for positions, sizes and ragdoll masses. Male is the reference size of 1, and
// a value outside the enum falls through to the same result.
float ScaleOf(game::characterType type) {
  switch (type) {
    case game::characterType::Girl:
      return 0.93f;
    case game::characterType::Kid:
      return 0.72f;
    case game::characterType::Male:
      break;
  }
  return 1.0f;
}

Vec4 ColourOf(const RiderLook& look, Wears w) {
  switch (w) {
    case Wears::Skin:
      return look.skin;
    case Wears::Shirt:
      return look.shirt;
    case Wears::Shorts:
      return look.shorts;
    case Wears::Hair:
      return look.hair;
  }
  return look.skin;
}

GameObject* Part(engine::Transform* parent, const std::string& name, PrimitiveShape shape,
                 const Vec3& center, const Vec3& size, const Vec3& euler, const Vec4& color) {
  GameObject* g = engine::Engine::Get().CreateObject(name, parent);
  // Copied from the parent at creation, so a parent must have its layer set before parts are added
  // to it.
  g->SetLayer(parent->gameObject()->layer());
  g->transform()->SetLocalPosition(center);
  g->transform()->SetLocalEulerAngles(euler);
  kit::Paint(g, shape, size, color, name);
  return g;
}

// Hair on the head: a cap for everyone, a ponytail for the girls.
void AddHair(engine::Transform* parent, const RiderLook& look, float s) {
  // Parented to the rider's root and not to the head, so the position is in the rider's space:
  // 0.07 above and 0.04 behind the head's centre at scale 1.
  Part(parent, "Hair", PrimitiveShape::Sphere, Vec3(0, 0.95f, 0.14f) * s, Vec3(0.25f) * s, {},
       look.hair);
  if (look.type == game::characterType::Girl)
    Part(parent, "Ponytail", PrimitiveShape::Sphere, Vec3(0, 0.86f, 0.0f) * s, Vec3(0.15f) * s, {},
         look.hair);
}

// Eyes on the front of the head, in the head's own space, with what a blink needs:
// blend shape 0 of the face squeezes the eyes shut, blend shape 1 lowers the lids over
// them; the girls' lashes follow the lids with blend shape 0 of their own.
void AddFace(engine::Transform* head, const RiderLook& look, float s) {
  auto& e = engine::Engine::Get();
  GameObject* face = e.CreateObject("Face", head);
  face->SetLayer(head->gameObject()->layer());
  auto* shapes = face->AddComponent<engine::BlendShapes>();
  // The indices are kept because the targets added in the eye loop below have to name the shape
  // they belong to.
  const int squeeze = shapes->AddBlendShape("EyesClosed");
  const int lids = shapes->AddBlendShape("LidsClosed");
  GameObject* lashes = nullptr;
  engine::BlendShapes* lashShapes = nullptr;
  if (look.type == game::characterType::Girl) {
    lashes = e.CreateObject("EyeLashes", head);
    lashes->SetLayer(head->gameObject()->layer());
    lashShapes = lashes->AddComponent<engine::BlendShapes>();
    lashShapes->AddBlendShape("LashesClosed");
  }
  const Vec4 white{0.97f, 0.97f, 0.97f, 1.0f};
  const Vec4 pupil{0.08f, 0.06f, 0.05f, 1.0f};
  // Brings the lid level with the eye: at scale 1 the lid rests at 0.065 and drops by 0.04 to
  // 0.025, the eye's own height. The lashes use the same drop, so they stay 0.03 above the lid's
  // centre throughout.
  const float lidDrop = -0.04f * s;
  for (float side : {-1.0f, 1.0f}) {
    const char* name = side < 0 ? "LeftEye" : "RightEye";
    GameObject* eye = e.CreateObject(name, face->transform());
    eye->SetLayer(face->layer());
    // White and pupil hang from this empty object, so squeezing it flattens both together.
    eye->transform()->SetLocalPosition(Vec3(0.05f * side, 0.025f, 0.1f) * s);
    Part(eye->transform(), std::string(name) + "White", PrimitiveShape::Sphere, {}, Vec3(0.06f) * s,
         {}, white);
    Part(eye->transform(), std::string(name) + "Pupil", PrimitiveShape::Sphere,
         Vec3(0, 0, 0.022f) * s, Vec3(0.03f) * s, {}, pupil);
    // Takes 0.85 off the eye's vertical scale of 1, leaving a slit of 0.15 at full weight.
    shapes->AddTarget(squeeze, eye->transform(), {}, {0.0f, -0.85f, 0.0f});
    // At rest the lid sits above the eye like a brow; closed it covers the eye.
    GameObject* lid = Part(face->transform(), std::string(name) + "Lid", PrimitiveShape::Sphere,
                           Vec3(0.05f * side, 0.065f, 0.095f) * s, Vec3(0.068f) * s, {}, look.skin);
    // The extra 0.02 forward carries the lid from 0.095 to 0.115, in front of the eye's centre at
    // 0.1, so that it covers the pupil side.
    shapes->AddTarget(lids, lid->transform(), {0.0f, lidDrop, 0.02f * s}, {});
    if (!lashes) continue;
    GameObject* lash =
        Part(lashes->transform(), std::string(name) + "Lash", PrimitiveShape::Box,
             Vec3(0.05f * side, 0.095f, 0.118f) * s, Vec3(0.07f, 0.012f, 0.01f) * s, {}, pupil);
    lashShapes->AddTarget(0, lash->transform(), {0.0f, lidDrop, 0.022f * s}, {});
  }
}

// The rider's animation controller: riding, in the air, hands up, the fly pose and stunts.
void AddAnimator(GameObject* rider) {
  // Parameters and states are added before the transitions that refer to them by name. Game code
  // steers the controller through the parameters, and the events report back by name when a pose
  // reaches a given point.
  auto* a = rider->AddComponent<engine::Animator>();
  a->AddFloat("moveforw");
  for (const char* b : {"InAir", "handsAir", "fly", "stunts"}) a->AddBool(b);
  a->AddState("Idle", 2.0f, 0, true);
  a->AddState("Ride", 1.0f, 0, true);
  a->AddState("Air", 0.8f, 0, true);
  a->AddState("HandsUp", 1.5f, 0, true);
  // Fires at 0.9 of a 1.2 long state, before the pose has run out, whereas the other two events
  // fire at the very end of theirs.
  a->AddState("FlyPose", 1.2f).AddEvent(0.9f, "FlyPose_Deactive");
  a->AddState("FlyPoseEnd", 0.4f).AddEvent(0.4f, "EndAnimationFlyPose");
  a->AddState("Stunt", 1.0f).AddEvent(1.0f, "stuntEnd");
  // Riding starts above 0.5 and stops below it; a value of exactly 0.5 meets neither condition and
  // leaves the state as it is.
  a->AddTransition("Idle", "Ride")
      .When("moveforw", engine::AnimatorConditionMode::Greater, 0.5f)
      .Fade(0.2f);
  a->AddTransition("Ride", "Idle")
      .When("moveforw", engine::AnimatorConditionMode::Less, 0.5f)
      .Fade(0.3f);
  // Hands up, the fly pose and stunts can interrupt any state. Each has its own flag, and the way
  // out depends on that flag being cleared.
  a->AddTransition(engine::Animator::kAnyState, "HandsUp").If("handsAir").Fade(0.2f);
  a->AddTransition("HandsUp", "Ride").IfNot("handsAir").Fade(0.3f);
  a->AddTransition(engine::Animator::kAnyState, "FlyPose").If("fly").Fade(0.1f);
  a->AddTransition("FlyPose", "FlyPoseEnd").IfNot("fly").Fade(0.1f);
  // Has no condition, only an exit time: once `fly` is cleared, the closing pose plays to its end
  // and then returns to riding.
  a->AddTransition("FlyPoseEnd", "Ride").ExitTime(1.0f).Fade(0.2f);
  a->AddTransition(engine::Animator::kAnyState, "Stunt").If("stunts").Fade(0.1f);
  // Needs both the cleared flag and a finished clip, so clearing `stunts` early does not cut the
  // stunt short.
  a->AddTransition("Stunt", "Ride").IfNot("stunts").ExitTime(1.0f).Fade(0.2f);
  // Only riding and idling lead into the air state, so `InAir` does not break off hands up, a fly
  // pose or a stunt. If it is still set when one of those returns to Ride, the rider goes on to
  // Air from there.
  a->AddTransition("Ride", "Air").If("InAir").Fade(0.15f);
  a->AddTransition("Idle", "Air").If("InAir").Fade(0.15f);
  a->AddTransition("Air", "Ride").IfNot("InAir").Fade(0.15f);
}

}  // namespace

// Matching is exact and case-sensitive, so "Girl" counts as unknown. An unknown or empty type is
// logged and still yields a usable rider.
game::characterType RiderTypeOf(const std::string& riderType) {
  if (riderType == "girl") return game::characterType::Girl;
  if (riderType == "kid") return game::characterType::Kid;
  if (riderType != "male")
    engine::LogError("Rider type '" + riderType + "' is not male, girl or kid; using male");
  return game::characterType::Male;
}

RiderLook LookFor(int index, const std::string& name, game::characterType type) {
  static const std::array<Vec4, 6> skins{{{0.96f, 0.80f, 0.66f, 1},
                                          {0.80f, 0.60f, 0.45f, 1},
                                          {0.55f, 0.38f, 0.26f, 1},
                                          {0.92f, 0.72f, 0.58f, 1},
                                          {0.68f, 0.48f, 0.34f, 1},
                                          {0.40f, 0.27f, 0.18f, 1}}};
  static const std::array<Vec4, 12> shirts{{{0.15f, 0.45f, 0.95f, 1},
                                            {0.95f, 0.35f, 0.65f, 1},
                                            {0.25f, 0.85f, 0.35f, 1},
                                            {0.95f, 0.55f, 0.10f, 1},
                                            {0.60f, 0.30f, 0.90f, 1},
                                            {0.95f, 0.85f, 0.15f, 1},
                                            {0.85f, 0.15f, 0.15f, 1},
                                            {0.10f, 0.75f, 0.80f, 1},
                                            {0.45f, 0.70f, 0.20f, 1},
                                            {0.20f, 0.20f, 0.30f, 1},
                                            {0.98f, 0.60f, 0.70f, 1},
                                            {0.35f, 0.55f, 1.00f, 1}}};
  static const std::array<Vec4, 4> hairs{{{0.20f, 0.12f, 0.06f, 1},
                                          {0.85f, 0.70f, 0.30f, 1},
                                          {0.05f, 0.05f, 0.05f, 1},
                                          {0.60f, 0.25f, 0.10f, 1}}};
  RiderLook look;
  look.name = name;
  look.type = type;
  // The remainders keep every pick inside its table, whatever the index. Index 7 gets skin 1,
  // shirt 7, the colour of shirt 0 for the shorts, and hair 2. The whole combination repeats after
  // 12, so index 12 looks like index 0.
  const auto i = static_cast<std::size_t>(index);
  look.skin = skins[i % skins.size()];
  look.shirt = shirts[i % shirts.size()];
  // An offset of 5 in a table of 12 never lands on the shirt's own entry. Halving darkens the
  // colour, and the last factor of 1 keeps it opaque.
  look.shorts = shirts[(i + 5) % shirts.size()] * Vec4(0.5f, 0.5f, 0.5f, 1.0f);
  // Hair changes only every third index, so neighbouring riders can share it while their skin and
  // shirt differ.
  look.hair = hairs[(i / 3) % hairs.size()];
  return look;
}

GameObject* BuildRiderBody(engine::Transform* parent, const RiderLook& look) {
  GameObject* rider = engine::Engine::Get().CreateObject(look.name, parent);
  // Set before the limbs are made, since they take their layer from this object.
  rider->SetLayer(parent->gameObject()->layer());
  const float s = ScaleOf(look.type);
  for (const Limb& l : kLimbs)
    Part(rider->transform(), l.name, l.shape, l.center * s, l.size * s, l.euler,
         ColourOf(look, l.wears));
  AddHair(rider->transform(), look, s);
  // The head has to exist by now, so this follows the limb loop. Eye positions are relative to the
  // head, unlike the hair's.
  AddFace(rider->transform()->Find("mixamorig:Head"), look, s);
  return rider;
}

game::IK_Snap_new* BuildRider(engine::Transform* parent, const RiderLook& look) {
  auto& e = engine::Engine::Get();
  GameObject* rider = BuildRiderBody(parent, look);
  const float s = ScaleOf(look.type);
  AddAnimator(rider);
  auto* pose = rider->AddComponent<game::IK_Snap_new>();
  pose->CharacterType = look.type;
  pose->useIK = true;
  pose->leftHandIK = pose->rightHandIK = true;
  pose->LeftLeg = pose->RightLeg = true;
  pose->MoveSpine = true;
  pose->spnie = engine::HumanBodyBones::Spine;
  pose->SpineRot = engine::EulerDegrees(12.0f, 0.0f, 0.0f);
  // Relies on the limb table keeping this name; renaming the entry would leave nothing to find
  // here.
  pose->Spine = rider->transform()->Find("mixamorig:Spine")->gameObject();
  if (look.type == game::characterType::Kid) {
    // A kid rides on its own short reach, the same on every vehicle body.
    auto anchor = [&](const char* name, const Vec3& at) {
      GameObject* g = e.CreateObject(name, rider->transform());
      // Scaled like the body, so the points stay within the kid's reach: with 0.72 the left grip
      // moves from (-0.3, 0.5, 0.85) to (-0.216, 0.36, 0.612).
      g->transform()->SetLocalPosition(at * s);
      return g;
    };
    pose->StratureLeftPoint = anchor("KidGripLeft", {-0.3f, 0.5f, 0.85f});
    pose->StratureRightPoint = anchor("KidGripRight", {0.3f, 0.5f, 0.85f});
    // The foot points equal the centres of the foot limbs in the table, so the feet rest where
    // they are modelled. Change both together.
    pose->StratureLeftPoint_Leg = anchor("KidFootLeft", {-0.3f, -0.12f, 0.6f});
    pose->StratureRightPoint_Leg = anchor("KidFootRight", {0.3f, -0.12f, 0.6f});
    pose->lookat_transform = anchor("KidLookAt", {0.0f, 1.0f, 5.0f});
  }
  return pose;
}

// Builds in two passes: first every limb with its body and collider, then the joints. A joint
// needs both of its bodies to exist, and splitting the passes means the table's order does not
// matter.
GameObject* BuildRagdollTemplate(const RiderLook& look) {
  auto& e = engine::Engine::Get();
  GameObject* doll = e.CreateTemplate("Ragdoll_" + look.name);
  doll->SetLayer(engine::LayerMask::Ragdoll);
  const float s = ScaleOf(look.type);
  // The limb pointers refer to the constant table, which outlives this list.
  std::vector<std::pair<const Limb*, GameObject*>> built;
  for (const Limb& l : kLimbs) {
    GameObject* g = Part(doll->transform(), l.name, l.shape, l.center * s, l.size * s, l.euler,
                         ColourOf(look, l.wears));
    auto* body = g->AddComponent<engine::Rigidbody>();
    // Mass follows the scale linearly, so a kid's total is 58 times 0.72, about 41.8.
    body->mass = l.mass * s;
    body->drag = 0.1f;
    body->angularDrag = 0.5f;
    if (l.shape == PrimitiveShape::Sphere) {
      g->AddComponent<engine::SphereCollider>()->radius = l.size.x * s * 0.5f;
    } else {
      auto* c = g->AddComponent<engine::CapsuleCollider>();
      // Boxes get capsules too, with the thicker of the two sides setting the radius.
      c->radius = std::max(l.size.x, l.size.z) * s * 0.5f;
      // A capsule cannot be shorter than its two round ends. The hips are 0.18 high with a radius
      // of 0.17, so the height is raised to 0.34 and the collider becomes a ball.
      c->height = std::max(l.size.y * s, 2.0f * c->radius);
      c->direction = 1;
    }
    built.emplace_back(&l, g);
  }
  auto bodyOf = [&](const char* name) -> engine::Rigidbody* {
    for (auto& [limb, g] : built)
      if (std::string(limb->name) == name) return g->GetComponent<engine::Rigidbody>();
    return nullptr;
  };
  for (auto& [limb, g] : built) {
    // The pelvis hangs from nothing and is the root that the other limbs connect to, directly or
    // through a chain.
    if (!limb->jointTo) continue;
    if (std::string(limb->name) == "mixamorig:Spine") {
      // The back bends every way a little; everything else swings on a hinge.
      auto* j = g->AddComponent<engine::ConfigurableJoint>();
      j->connectedBody = bodyOf(limb->jointTo);
      // Locking the linear motion keeps the spine attached to the hips, so only the limited
      // rotation remains.
      j->xMotion = j->yMotion = j->zMotion = engine::ConfigurableJointMotion::Locked;
      j->angularXMotion = j->angularYMotion = j->angularZMotion =
          engine::ConfigurableJointMotion::Limited;
      j->lowAngularXLimit.limit = -30.0f;
      j->highAngularXLimit.limit = 45.0f;
      j->angularYLimit.limit = 25.0f;
      j->angularZLimit.limit = 25.0f;
      // Near the lower end of the spine, whose half length is 0.275 at scale 1, so the back bends
      // from the hips.
      j->anchor = {0.0f, -0.25f * s, 0.0f};
    } else {
      auto* j = g->AddComponent<engine::HingeJoint>();
      j->connectedBody = bodyOf(limb->jointTo);
      j->axis = {1.0f, 0.0f, 0.0f};
      j->useLimits = true;
      // Degrees about the limb's own X axis, measured from the seated pose in which the doll is
      // built.
      j->limits = {-70.0f, 70.0f};
      j->anchor = {0.0f, 0.5f * limb->size.y * s, 0.0f};
    }
  }
  return doll;
}

}  // namespace content
