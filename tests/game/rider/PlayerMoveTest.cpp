/*
 * Covers the vehicle's controller from its ground ray up to crash and slide handling. The narrow
 * tests place a hull, call GroundTest or FixedUpdate directly and read the forces gathered on the
 * body before a physics step can use them up. The wider ones use MakeRigged and let Frames run the
 * whole flow, from the static crash flag to ragdoll, camera and restart offer. Input reaches the
 * controller only after a frame, and a transform moved by hand reaches physics queries only after
 * a sync, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/fx/PostProcessing.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/Spline.h"
#include "game/rider/BodyTrigger.h"
#include "game/rider/FollowTargetFixedRotation.h"
#include "game/rider/IK_Snap_new.h"
#include "game/rider/PlayerMove.h"
#include "game/rider/PlayerScript.h"
#include "game/rider/RunnerController.h"
#include "game/rider/VehicleSettings_Gameplay.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::Vec3;
using game::PlayerMove;

class PlayerMoveTest : public testsupport::EngineTest {
 protected:
};

// The engine's ray reports: a collider that holds the ray's start is not hit, so
// the ground ray from inside the hull sees the water below and never the hull.
TEST_F(PlayerMoveTest, RayFromInsideAColliderSkipsItButOneFromItsSurfaceHits) {
  ridertest::Water();
  engine::GameObject* box = engine_->CreateObject("Box");
  box->transform()->SetPosition({0.0f, 0.5f, 0.0f});
  box->AddComponent<engine::BoxCollider>()->size = {1.0f, 0.4f, 1.0f};
  // No frame runs here, so the new positions have to be pushed into physics before a ray can see
  // them.
  engine::Physics::SyncTransforms();
  engine::RaycastHit hit;
  // The box spans y 0.3 to 0.7 and the ray starts at its centre. The water's surface is at 0, so
  // the hit lies 0.5 away, within the ray's length of 0.6.
  ASSERT_TRUE(engine::Physics::Raycast({0, 0.5f, 0}, {0, -1, 0}, hit, 0.6f));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Water");
  EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
  // A ray that starts on a face goes through that collider too.
  ASSERT_TRUE(engine::Physics::Raycast({0, 0.7f, 0}, {0, -1, 0}, hit, 0.8f));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Water");
}

TEST_F(PlayerMoveTest, GroundTestSeesTheWaterJustBelowTheHullOnly) {
  struct Case {
    float rootHeight;
    bool ground;
  };
  // The reach ends between root heights 0.28 and 0.32; these two cases pin the edge from both
  // sides.
  for (Case c : {Case{0.15f, true}, Case{0.28f, true}, Case{0.32f, false}, Case{3.0f, false}}) {
    StartOver();
    ridertest::Water();
    ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, c.rootHeight, 0.0f});
    engine::Physics::SyncTransforms();
    EXPECT_EQ(v.move->GroundTest(), c.ground) << "root at " << c.rootHeight;
  }
}

// The ground test looks straight down: a hull tilted or upside down on the water is
// on it (no flip torque), and only a hull clear of the water is in the air.
TEST_F(PlayerMoveTest, TheGroundTestLooksStraightDownWhateverTheHullsTilt) {
  struct Case {
    const char* what;
    float height;
    engine::Vec3 euler;
    bool ground;
  };
  // The tall poses need their own heights because the root sits far from the hull's ends. Nose
  // down at 1.9 with the nose half a metre up puts the nose 1.4 from the root.
  const Case cases[] = {
      {"level on the water", 0.15f, {0, 0, 0}, true},
      {"nose up 75 degrees on the water", 0.15f, {-75, 0, 0}, true},
      {"nose down 75 degrees on the water", 0.15f, {75, 0, 0}, true},
      {"upside down on the water", 0.15f, {0, 0, 180}, true},
      {"on its side on the water", 0.15f, {0, 0, 90}, true},
      {"standing on its tail in the water", 1.3f, {-90, 0, 0}, true},
      {"nose down, its nose half a metre above the water", 1.9f, {90, 0, 0}, false},
      {"nose up in the air", 4.0f, {-75, 0, 0}, false},
      {"upside down in the air", 4.0f, {180, 0, 0}, false},
  };
  for (const Case& c : cases) {
    StartOver();
    ridertest::Water();
    ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, c.height, 0.0f});
    v.root->transform()->SetEulerAngles(c.euler);
    Frames(1);
    // A full flip input is held in every case, so whether torque appears depends on the ground
    // test alone.
    engine::Input::SetVirtualAxis("Horizontal", 1.0f);
    Frames(1);
    engine::Physics::SyncTransforms();
    // Emptying the gathered forces and then calling FixedUpdate directly leaves exactly what that
    // one call adds.
    v.body->state() = {};
    v.move->FixedUpdate();
    EXPECT_EQ(v.move->GroundTest(), c.ground) << c.what;
    EXPECT_EQ(v.move->inAir, !c.ground) << c.what;
    // Torque must be absent on the ground as well as present in the air, so both directions are
    // compared.
    EXPECT_EQ(v.body->state().torque.x != 0.0f, !c.ground) << c.what << ": flip torque";
  }
}

TEST_F(PlayerMoveTest, DrivingModel) {
  const float dt = engine::Time::fixedDeltaTime();
  struct Case {
    const char* what;
    float speedNow;  // along +Z
    float height;    // of the root above the water
    float v, h;
    bool controllable;
    float velocityChangeZ;
    float torqueX;
    float moveforw;
  };
  // Thrust is speed * v * dt, so 40 at half throttle gives 20 * dt. It stops once the hull moves
  // at the cap, for reverse too, and is absent in the air even at full throttle. Flip torque is
  // 550000 * h * dt, so h = -0.5 gives -275000 * dt. The animator's moveforw is a switch: half
  // throttle already sets 1, while reverse and no throttle set 0.
  const Case cases[] = {
      {"throttle below the cap", 10.0f, 0.15f, 1.0f, 0.0f, true, 40.0f * dt, 0.0f, 1.0f},
      {"half throttle", 0.0f, 0.15f, 0.5f, 0.0f, true, 20.0f * dt, 0.0f, 1.0f},
      {"throttle at the cap", 30.0f, 0.15f, 1.0f, 0.0f, true, 0.0f, 0.0f, 1.0f},
      {"reverse below the cap", 10.0f, 0.15f, -1.0f, 0.0f, true, -40.0f * dt, 0.0f, 0.0f},
      {"reverse at the cap", 31.0f, 0.15f, -1.0f, 0.0f, true, 0.0f, 0.0f, 0.0f},
      {"flip input on the ground", 5.0f, 0.15f, 0.0f, 1.0f, true, 0.0f, 0.0f, 0.0f},
      {"flip input in the air", 5.0f, 4.0f, 0.0f, 1.0f, true, 0.0f, 550000.0f * dt, -1.0f},
      {"back flip input in the air", 5.0f, 4.0f, 1.0f, -0.5f, true, 0.0f, -275000.0f * dt, -1.0f},
      {"countdown: throttle", 5.0f, 0.15f, 1.0f, 0.0f, false, 0.0f, 0.0f, -1.0f},
      {"countdown: flip", 5.0f, 4.0f, 0.0f, 1.0f, false, 0.0f, 0.0f, -1.0f},
  };
  for (const Case& c : cases) {
    StartOver();
    ridertest::Water();
    ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, c.height, 0.0f});
    v.move->speed = 40.0f;
    game::IK_Snap_new* rider = ridertest::MakeRider(v.root->transform(), "Rider", 0);
    v.move->characterIKSnap = rider;
    Frames(1);  // Start, input latched
    engine::Input::SetVirtualAxis("Vertical", c.v);
    engine::Input::SetVirtualAxis("Horizontal", c.h);
    // The axes set above are latched during this frame; FixedUpdate would otherwise still see the
    // old input.
    Frames(1);
    PlayerMove::isControllable = c.controllable;
    // A marker the controller does not write in these cases, so -1 at the end means moveforw was
    // left alone, as in the air and during the countdown.
    rider->anim->SetFloat("moveforw", -1.0f);
    rider->anim->SetBool("InAir", false);
    engine::Physics::SyncTransforms();
    v.body->state() = {};
    v.body->SetVelocity({0.0f, 0.0f, c.speedNow});
    v.move->FixedUpdate();
    const auto& s = v.body->state();
    EXPECT_NEAR(s.velocityChange.z, c.velocityChangeZ, 1e-4f) << c.what;
    EXPECT_NEAR(s.torque.x, c.torqueX, 1e-2f) << c.what;
    EXPECT_FLOAT_EQ(rider->anim->GetFloat("moveforw"), c.moveforw) << c.what;
    // The ground test's answer reaches the rider only while the vehicle is controllable.
    EXPECT_EQ(rider->anim->GetBool("InAir"), c.controllable && c.height > 1.0f) << c.what;
    if (c.controllable) {
      EXPECT_EQ(v.body->constraints, 34) << c.what;
    }
  }
}

TEST_F(PlayerMoveTest, FullThrottleReachesTheCapAndStaysThere) {
  ridertest::Water();
  ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.15f, -45.0f});
  v.move->speed = 55.0f;
  engine::Input::SetVirtualAxis("Vertical", 1.0f);
  // In 1.25 s a thrust of 55 units per second squared would give about 69 without a limit, so the
  // speed settles at the cap well before the checks.
  Frames(150);
  EXPECT_GT(v.body->velocity().z, 28.0f);
  // The cap is tested before the push, so a push taken just below it can overshoot a little, 55 *
  // 0.02 = 1.1 for a 0.02 s step. The margin of 1.5 allows for that.
  EXPECT_LT(v.body->speed(), v.move->MaxSpeed + 1.5f);
  // Riding flat water the ground test never loses the surface.
  int airborne = 0;
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    // Sampled frame by frame, because a single lost contact would be missed by a check at the end.
    airborne += v.move->inAir;
  }
  EXPECT_EQ(airborne, 0);
  EXPECT_NEAR(v.root->transform()->position().x, 0.0f, 1e-4f);
}

// A vehicle with its set-up, rider, ragdoll, body sensor and camera target.
struct Rigged {
  // The pointers refer to objects the engine's scene holds; they do not keep them alive.
  ridertest::Vehicle v;
  game::IK_Snap_new* rider;
  game::FollowTargetFixedRotation* follow;
};

// Needs a fresh scene, since it adds its own water. The controller's characterIKSnap is left unset
// on purpose here: PlayerScript fills it from its characters during the first frames, so tests run
// a few before relying on it.
Rigged MakeRigged(engine::Engine& e) {
  Rigged r;
  ridertest::Water();
  r.v = ridertest::MakeVehicle({0.0f, 0.25f, 0.0f});
  auto* script = r.v.root->AddComponent<game::PlayerScript>();
  engine::GameObject* riders = e.CreateObject("Riders", r.v.root->transform());
  r.rider = ridertest::MakeRider(riders->transform(), "Max", 0);
  script->characters = {{r.rider}};
  script->vehiclesSettings = {ridertest::MakeBody(r.v.root->transform(), "Body", -0.3f)};
  game::BodyTrigger* sensor = ridertest::MakeSensor(r.v.root->transform());
  // The sensor is wired twice: the rider uses it for the cheer, and the controller switches its
  // collider during a slide.
  r.rider->bodytrig = sensor;
  r.v.move->bodyTrigger = sensor->gameObject();
  engine::GameObject* target = e.CreateObject("CameraTarget", r.v.root->transform());
  r.follow = target->AddComponent<game::FollowTargetFixedRotation>();
  r.follow->target = r.v.root;
  r.follow->followRotation = true;
  r.v.move->cameraTarget = target;
  return r;
}

TEST_F(PlayerMoveTest, CrashIsHandedOverOncePerCrash) {
  Rigged r = MakeRigged(*engine_);
  Frames(2);
  ASSERT_EQ(r.v.move->characterIKSnap.get(), r.rider);
  // Setting the static flag stands for any source of a crash; the controller picks it up in the
  // next frame.
  PlayerMove::crash = true;
  Frames(1);
  EXPECT_TRUE(PlayerMove::crashed);
  EXPECT_FALSE(PlayerMove::isControllable);
  ASSERT_TRUE(r.rider->deadCharac);
  // The camera target now chases the ragdoll's hips and stops copying rotation, so the tumbling
  // body does not spin the view. The target object itself stays under the vehicle.
  EXPECT_EQ(r.follow->target.get(),
            r.rider->deadCharac->transform()->FindDeep("mixamorig:Hips")->gameObject());
  EXPECT_FALSE(r.follow->followRotation);
  EXPECT_EQ(r.follow->transform()->parent(), r.v.root->transform());
  // A second report of the same crash changes nothing: still one ragdoll, one offer.
  engine::GameObject* doll = r.rider->deadCharac.get();
  // With crashed already set, raising crash again must not start a second hand-over.
  PlayerMove::crash = true;
  Frames(30);
  EXPECT_EQ(r.rider->deadCharac.get(), doll);
  int offers = 0;
  for (const auto& l : logLines_) offers += l == "Restart On crash";
  EXPECT_EQ(offers, 1);
}

// Capsized on the water the throttle cannot right the hull: after two seconds the run
// ends as a crash, through the normal crash flow (the restart offer before a checkpoint).
TEST_F(PlayerMoveTest, LyingCapsizedOnTheWaterForTwoSecondsIsACrash) {
  struct Case {
    const char* what;
    float height;
    engine::Vec3 euler;
    float seconds;
    bool crash;
  };
  // The limit of two seconds is bracketed by 1.8 s (216 frames, no crash) and 2.2 s (264 frames,
  // crash). The upright case and the falling one show that both conditions are needed: capsized,
  // and on the water.
  const Case cases[] = {
      {"upside down on the water, 2.2 s", 0.25f, {0, 0, 180}, 2.2f, true},
      {"on its side on the water, 2.2 s", 0.7f, {0, 0, 90}, 2.2f, true},
      {"upside down on the water, 1.8 s", 0.25f, {0, 0, 180}, 1.8f, false},
      {"upright on the water, 3 s", 0.25f, {0, 0, 0}, 3.0f, false},
      {"upside down falling through the air, 2.2 s", 60.0f, {0, 0, 180}, 2.2f, false},
  };
  for (const Case& c : cases) {
    StartOver();
    // Logged looks through the gathered lines, so an offer from an earlier case would count for
    // this one.
    logLines_.clear();
    Rigged r = MakeRigged(*engine_);
    // MakeRigged places the vehicle upright at 0.25; the case's pose replaces that before the
    // first frame.
    r.v.root->transform()->SetPosition({0.0f, c.height, 0.0f});
    r.v.root->transform()->SetEulerAngles(c.euler);
    Frames(static_cast<int>(c.seconds * 120.0f));
    EXPECT_EQ(PlayerMove::crash, c.crash) << c.what;
    EXPECT_EQ(PlayerMove::crashed, c.crash) << c.what;
    EXPECT_EQ(Logged("Restart On crash"), c.crash) << c.what;
  }
}

TEST_F(PlayerMoveTest, ADeathTriggerContactKillsTheRider) {
  MakeRigged(*engine_);
  engine::GameObject* pit = engine_->CreateObject("Pit");
  pit->SetTag("DeathTrigger");
  pit->transform()->SetPosition({0.0f, -3.0f, 0.0f});
  pit->AddComponent<engine::BoxCollider>()->size = {8.0f, 1.0f, 8.0f};
  // With the water gone the hull falls on to the pit, whose top is at y = -2.5 (centre -3, height
  // 1).
  engine_->Find("Water")->SetActive(false);
  Frames(120);
  EXPECT_TRUE(PlayerMove::crash);
  EXPECT_TRUE(PlayerMove::crashed);
  // The hull's contact did it, before the rider's body reached the pit.
  EXPECT_FALSE(Logged("Dead By"));
}

TEST_F(PlayerMoveTest, SlideHandOverTogglesFollowerGravityCollidersAndHands) {
  Rigged r = MakeRigged(*engine_);
  auto* follower = r.v.root->AddComponent<game::RunnerController>();
  // Follower and post-processing both start disabled, so the checks show the slide switching them
  // on.
  follower->SetEnabled(false);
  r.v.move->splineController = follower;
  r.v.move->playerCollider = r.v.hull;
  engine::GameObject* camObj = engine_->CreateObject("Main Camera");
  auto* post = camObj->AddComponent<engine::PostProcessing>();
  post->SetEnabled(false);
  engine::GameObject* slide = engine_->CreateObject("Slide");
  auto* spline = slide->AddComponent<engine::Spline>();
  // A slope that drops 2 units over 20.
  spline->AddControlPoint({0, 0, 0});
  spline->AddControlPoint({0, -2, 20});
  // PlayerScript has to hand the rider to the controller first, or there would be no hands to
  // raise.
  Frames(2);

  // Entering swaps physics for the follower: gravity and both colliders go off so they cannot
  // fight the path, and the follower takes the slide's speed as its set and its current speed.
  r.v.move->SplinePosition(spline, 18.0f, true);
  EXPECT_TRUE(follower->IsEnabled());
  EXPECT_EQ(follower->Spline.get(), spline);
  EXPECT_FLOAT_EQ(follower->Speed, 18.0f);
  EXPECT_FLOAT_EQ(follower->curentsplinespeed, 18.0f);
  EXPECT_FALSE(r.v.body->useGravity);
  EXPECT_TRUE(r.v.move->splineActive);
  EXPECT_FALSE(r.v.hull->IsEnabled());
  EXPECT_FALSE(r.v.move->bodyTrigger->GetComponent<engine::BoxCollider>()->IsEnabled());
  EXPECT_TRUE(r.rider->anim->GetBool("handsAir"));
  EXPECT_TRUE(post->IsEnabled());
  EXPECT_FALSE(post->colorGrading.enabled);

  // The same call with false undoes the swap at once, apart from the hands.
  r.v.move->SplinePosition(spline, 18.0f, false);
  EXPECT_FALSE(follower->IsEnabled());
  EXPECT_TRUE(r.v.body->useGravity);
  EXPECT_TRUE(r.v.hull->IsEnabled());
  EXPECT_FALSE(post->IsEnabled());
  EXPECT_TRUE(r.rider->anim->GetBool("handsAir"));  // they come down two seconds later
}

}  // namespace
