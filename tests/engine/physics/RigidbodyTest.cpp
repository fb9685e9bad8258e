/*
 * Checks how a rigid body turns forces, settings and poses given by code into motion. A typical
 * test builds a shape, gives it a body, changes something, advances the world by fixed steps of
 * 0.02 s and compares what the body reports with a value worked out by hand. Timing is central: a
 * force or torque waits for the next step, while a velocity set by code can be read at once. Tests
 * that need exact velocities turn gravity off through the last argument of Body, and often set
 * angular drag to zero. Tests that loop over a table start a new engine for each row, so that no
 * body from one row disturbs the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::Rigidbody;

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, EachForceModeChangesVelocityAsItShould) {
  struct Case {
    ForceMode mode;
    float mass;
    // Force and Impulse are divided by the mass, Acceleration and VelocityChange are not. Force
    // and Acceleration are also multiplied by the step. With mass 4, Force gives 8 / 4 * 0.02 =
    // 0.04, while VelocityChange gives the full 8.
    float expectedDv;  // for a push of 8 along X, over one 0.02 s step
  };
  const Case cases[] = {
      {ForceMode::Force, 1.0f, 8.0f * 0.02f},
      {ForceMode::Force, 4.0f, 2.0f * 0.02f},
      {ForceMode::Acceleration, 1.0f, 8.0f * 0.02f},
      {ForceMode::Acceleration, 4.0f, 8.0f * 0.02f},
      {ForceMode::Impulse, 1.0f, 8.0f},
      {ForceMode::Impulse, 4.0f, 2.0f},
      {ForceMode::VelocityChange, 1.0f, 8.0f},
      {ForceMode::VelocityChange, 4.0f, 8.0f},
  };
  for (const Case& c : cases) {
    engine::Engine::Reset();
    // The fixture's pointer must follow the reset, or it would still refer to the engine of the
    // row before.
    engine_ = &engine::Engine::Get();
    Rigidbody* rb = Body(Ball("ball", Vec3(0, 10, 0)), c.mass, false);
    rb->angularDrag = 0.0f;
    Steps(1);
    rb->AddForce(Vec3(8, 0, 0), c.mode);
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f) << "forces wait for the step";
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f)
        << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
    Steps(1);  // nothing more is added
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f);
  }
}

TEST_F(RigidbodyTest, EachTorqueModeChangesAngularVelocityAsItShould) {
  // A ball of radius 0.5 has inertia 0.4 m r^2 = 0.1 m about every axis.
  struct Case {
    ForceMode mode;
    float mass;
    // Inertia takes the place that mass has for forces. With mass 2 it is 0.2, so Force gives 0.5
    // / 0.2 * 0.02 = 0.05, while Acceleration leaves inertia out and gives 0.5 * 0.02 = 0.01.
    float expectedDw;  // for a torque of 0.5 about Y
  };
  const Case cases[] = {
      {ForceMode::Force, 1.0f, 0.5f / 0.1f * 0.02f}, {ForceMode::Force, 2.0f, 0.5f / 0.2f * 0.02f},
      {ForceMode::Acceleration, 2.0f, 0.5f * 0.02f}, {ForceMode::Impulse, 1.0f, 0.5f / 0.1f},
      {ForceMode::Impulse, 2.0f, 0.5f / 0.2f},       {ForceMode::VelocityChange, 2.0f, 0.5f},
  };
  for (const Case& c : cases) {
    engine::Engine::Reset();
    engine_ = &engine::Engine::Get();
    Rigidbody* rb = Body(Ball("ball", Vec3(0, 10, 0)), c.mass, false);
    // Angular drag would shave some spin off during the step and blur the comparison with the
    // table.
    rb->angularDrag = 0.0f;
    rb->AddTorque(Vec3(0, 0.5f, 0), c.mode);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().y, c.expectedDw, 1e-4f)
        << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
  }
}

TEST_F(RigidbodyTest, RelativeForcesAndTorquesUseTheBodysOwnAxes) {
  GameObject* g = Ball("ball", Vec3(0, 10, 0));
  g->transform()->SetRotation(engine::EulerDegrees(0, 90, 0));  // forward is now +X
  Rigidbody* rb = Body(g, 1.0f, false);
  rb->angularDrag = 0.0f;
  rb->AddRelativeForce(Vec3(0, 0, 3), ForceMode::VelocityChange);
  rb->AddRelativeTorque(Vec3(1, 0, 0), ForceMode::VelocityChange);  // own side axis
  Steps(1);
  ExpectNear(rb->velocity(), Vec3(3, 0, 0), 1e-4f, "velocity");
  // The same quarter turn about Y carries the body's own X axis to world -Z, hence the minus sign.
  ExpectNear(rb->angularVelocity(), Vec3(0, 0, -1), 1e-4f, "angular velocity");
}

TEST_F(RigidbodyTest, ForceAtPositionAlsoTurnsTheBody) {
  Rigidbody* rb = Body(Ball("ball", Vec3(0, 10, 0)), 1.0f, false);
  rb->angularDrag = 0.0f;
  // A push along +Z at a point above the centre pitches the top forward (about +X).
  rb->AddForceAtPosition(Vec3(0, 0, 0.2f), Vec3(0, 10.5f, 0), ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 0.2f, 1e-5f);
  // The torque is arm times push, 0.5 * 0.2 = 0.1 about X. Divided by the inertia of 0.1 for mass
  // 1, that makes a spin of 1 radian per second.
  EXPECT_NEAR(rb->angularVelocity().x, 0.5f * 0.2f / 0.1f, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().y, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, ConstraintMask34FreezesPositionXAndRotationY) {
  Rigidbody* rb = Body(Box("vehicle", Vec3(1, 10, 0)), 1.0f, false);
  rb->angularDrag = 0.0f;
  // 34 is 32 + 2, one bit for each frozen axis. The raw number is used on purpose, so that the
  // check below ties it to the named flags.
  rb->constraints = 34;
  EXPECT_EQ(rb->constraints, engine::RigidbodyConstraints::FreezePositionX |
                                 engine::RigidbodyConstraints::FreezeRotationY);
  rb->AddForce(Vec3(5, 1, 5), ForceMode::VelocityChange);
  rb->AddTorque(Vec3(2, 2, 2), ForceMode::VelocityChange);
  Steps(1);
  // The push and the torque had a part along every axis, so a zero here shows that the mask
  // removes the frozen part and leaves the others whole.
  ExpectNear(rb->velocity(), Vec3(0, 1, 5), 1e-5f, "velocity");
  ExpectNear(rb->angularVelocity(), Vec3(2, 0, 2), 1e-4f, "angular velocity");
  Steps(25);
  EXPECT_FLOAT_EQ(rb->position().x, 1.0f);
  EXPECT_NEAR(rb->angularVelocity().y, 0.0f, 1e-6f);
  // 26 steps at 5 units per second cover about 2.6 units, so the free axis has really moved.
  EXPECT_GT(rb->position().z, 2.0f);
  // Lifting the mask lets the body move along X again.
  rb->constraints = engine::RigidbodyConstraints::None;
  rb->AddForce(Vec3(4, 0, 0), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(rb->velocity().x, 4.0f, 1e-5f);
}

TEST_F(RigidbodyTest, FreezeRotationStopsTorque) {
  Rigidbody* rb = Body(Box("wheel", Vec3(0, 10, 0)), 1.0f, false);
  rb->constraints = engine::RigidbodyConstraints::FreezeRotation;
  rb->AddTorque(Vec3(0, 0, 5), ForceMode::Impulse);
  Steps(3);
  ExpectNear(rb->angularVelocity(), Vec3(0.0f), 1e-6f);
}

TEST_F(RigidbodyTest, GravityDragAndSpeed) {
  Rigidbody* falling = Body(Ball("falling", Vec3(0, 100, 0)));
  Rigidbody* floating = Body(Ball("floating", Vec3(5, 100, 0)), 1.0f, false);
  Rigidbody* dragged = Body(Ball("dragged", Vec3(10, 100, 0)), 1.0f, false);
  dragged->drag = 5.0f;
  dragged->SetVelocity(Vec3(0, 0, 10));
  Steps(10);
  // Ten steps make 0.2 s, so the fall reaches about -1.96. The speed below is the length of the
  // velocity and therefore positive.
  EXPECT_NEAR(falling->velocity().y, -9.81f * 0.2f, 1e-3f);
  EXPECT_NEAR(falling->speed(), 9.81f * 0.2f, 1e-3f);
  EXPECT_FLOAT_EQ(floating->velocity().y, 0.0f);
  // Each step keeps 1 - 5 * 0.02 = 0.9 of the velocity.
  EXPECT_NEAR(dragged->velocity().z, 10.0f * std::pow(0.9f, 10.0f), 1e-2f);
  // Turning gravity off at run time stops the acceleration.
  falling->useGravity = false;
  const float vy = falling->velocity().y;
  Steps(5);
  EXPECT_FLOAT_EQ(falling->velocity().y, vy);
  engine::Physics::SetGravity(Vec3(0, 0, 0));
  EXPECT_EQ(engine::Physics::gravity(), Vec3(0.0f));
}

TEST_F(RigidbodyTest, AngularVelocityIsCappedAtTheMaximum) {
  Rigidbody* rb = Body(Box("vehicle", Vec3(0, 10, 0)), 1.0f, false);
  EXPECT_FLOAT_EQ(rb->maxAngularVelocity, 7.0f);
  // The flip torque of the game: 550000 x step about the side axis.
  for (int i = 0; i < 5; ++i) {
    // Even taken as a plain acceleration, 11000 over one step would add 220 radians per second,
    // far past the cap of 7.
    rb->AddRelativeTorque(Vec3(550000.0f * 0.02f, 0, 0));
    Steps(1);
    // Checked after each step, because the cap must hold all the way and not just at the end.
    EXPECT_LE(glm::length(rb->angularVelocity()), 7.0f + 1e-4f);
  }
  EXPECT_NEAR(rb->angularVelocity().x, 7.0f, 0.01f);
  rb->maxAngularVelocity = 60.0f;
  // The new cap has to count for a body already spinning at the old one: 7 + 1000 is cut to 60.
  rb->AddTorque(Vec3(1000, 0, 0), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_NEAR(glm::length(rb->angularVelocity()), 60.0f, 0.1f);
}

TEST_F(RigidbodyTest, VelocitySetByCodeIsKeptAndReadBack) {
  Rigidbody* rb = Body(Box("vehicle", Vec3(0, 0.5f, 0)), 1.0f, false);
  rb->SetVelocity(Vec3(0, -3, 24));
  EXPECT_EQ(rb->velocity(), Vec3(0, -3, 24));
  // The finish line's brake: (0, 0, half of z).
  rb->SetVelocity(Vec3(0, 0, rb->velocity().z * 0.5f));
  Steps(1);
  EXPECT_NEAR(rb->velocity().z, 12.0f, 1e-4f);
  // One step moves the body by the velocity it was given: 12 * 0.02 = 0.24.
  EXPECT_NEAR(rb->position().z, 12.0f * 0.02f, 1e-4f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndGravityUntilSwitchedBack) {
  Rigidbody* rb = Body(Box("prop", Vec3(0, 10, 0)));
  rb->isKinematic = true;
  Steps(20);
  EXPECT_FLOAT_EQ(rb->position().y, 10.0f);
  rb->AddForce(Vec3(0, 100, 0), ForceMode::Impulse);
  Steps(5);
  EXPECT_FLOAT_EQ(rb->position().y, 10.0f);

  // The bystander hit: non-kinematic, then a push in the same call.
  rb->isKinematic = false;
  rb->AddForce(Vec3(0, 0, 5), ForceMode::VelocityChange);
  Steps(10);
  // Ten steps of falling take about 0.2 off the height. Had the upward impulse of 100 been stored
  // while the body was kinematic, it would rise here instead.
  EXPECT_LT(rb->position().y, 9.9f);
  EXPECT_NEAR(rb->velocity().z, 5.0f, 1e-3f);

  rb->isKinematic = true;
  Steps(1);
  // The pose is taken one step after the switch, and from there it must not drift, although the
  // body was falling and gliding before.
  const Vec3 held = rb->position();
  Steps(20);
  ExpectNear(rb->position(), held, 1e-6f, "held kinematic");
}

TEST_F(RigidbodyTest, KinematicMovesPushDynamicBodies) {
  Floor();
  Rigidbody* crate = Body(Box("crate", Vec3(0, 0.5f, 2)));
  Rigidbody* pusher = Body(Box("pusher", Vec3(0, 0.5f, 0)));
  pusher->isKinematic = true;
  Steps(20);
  for (int i = 0; i < 30; ++i) {
    // Each target is built on the position reached so far, so a step has to follow before the next
    // move. Thirty moves of 0.05 add up to 1.5.
    pusher->MovePosition(pusher->position() + Vec3(0, 0, 0.05f));
    Steps(1);
  }
  EXPECT_NEAR(pusher->position().z, 1.5f, 1e-4f);
  // The pusher's front face ends at z = 2.0, which puts the centre of a unit crate near 2.5. The
  // limit of 2.4 leaves room for a slight overlap.
  EXPECT_GT(crate->position().z, 2.4f);
  // Moving a kinematic body's Transform moves it too.
  pusher->transform()->SetPosition(Vec3(5, 0.5f, 0));
  Steps(1);
  EXPECT_NEAR(pusher->position().x, 5.0f, 1e-5f);
}

TEST_F(RigidbodyTest, TransformsMovedByCodeTeleportDynamicBodies) {
  Rigidbody* rb = Body(Ball("ball", Vec3(0, 10, 0)));
  Steps(10);
  EXPECT_LT(rb->velocity().y, -1.0f);
  rb->transform()->SetPosition(Vec3(3, 20, 0));
  rb->transform()->SetRotation(engine::EulerDegrees(0, 0, 0));
  Steps(1);
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
  // The body still falls at about 2 units per second, so the step after the teleport takes it some
  // 0.04 below 20.
  EXPECT_GT(rb->position().y, 19.9f);
  EXPECT_LT(rb->velocity().y, -1.0f) << "a teleport keeps the velocity";
}

TEST_F(RigidbodyTest, SleepingIsOffForBodiesThatAskForIt) {
  Floor();
  Rigidbody* sleeper = Body(Box("crate", Vec3(0, 0.5f, 0)));
  Rigidbody* vehicle = Body(Box("vehicle", Vec3(3, 0.5f, 0)));
  vehicle->allowSleep = false;
  Steps(300);
  EXPECT_TRUE(sleeper->IsSleeping());
  EXPECT_FALSE(vehicle->IsSleeping());
  // A push wakes a sleeping body.
  sleeper->AddForce(Vec3(0, 0, 3), ForceMode::VelocityChange);
  Steps(1);
  EXPECT_FALSE(sleeper->IsSleeping());
  // A little less than 3 is accepted, since the crate rubs on the floor during the step.
  EXPECT_GT(sleeper->velocity().z, 2.0f);
}

TEST_F(RigidbodyTest, AStaticColliderThatMovesOrGoesWakesOnlyTheBodiesAroundIt) {
  struct Case {
    std::string name;
    Vec3 moveTo;         // where the static post is moved (it starts far away)
    bool dropLeftFloor;  // the floor under the left crate is switched off
    bool leftWakes, rightWakes;
  };
  // A post at z = 1.05 leaves a gap of 0.05 to a unit crate at z = 0, so being near is enough to
  // wake it, without touching. In the last row the post goes far from both crates, which leaves
  // the floor as the sole cause.
  const std::vector<Case> cases = {
      {"moved next to the left crate", Vec3(-4.0f, 0.5f, 1.05f), false, true, false},
      {"moved next to the right crate", Vec3(4.0f, 0.5f, 1.05f), false, false, true},
      {"moved where nothing is", Vec3(0.0f, 0.5f, 30.0f), false, false, false},
      {"the left crate's floor goes", Vec3(0.0f, 0.5f, 40.0f), true, true, false},
  };
  for (const Case& c : cases) {
    engine_ = &engine::Engine::Reset();
    // The two floors are separate boxes with a gap of 2 between them, so losing the left one takes
    // nothing from under the right crate.
    GameObject* leftFloor = Box("leftFloor", Vec3(-4.0f, -0.5f, 0.0f), Vec3(6.0f, 1.0f, 6.0f));
    Box("rightFloor", Vec3(4.0f, -0.5f, 0.0f), Vec3(6.0f, 1.0f, 6.0f));
    Rigidbody* left = Body(Box("left", Vec3(-4.0f, 0.5f, 0.0f)));
    Rigidbody* right = Body(Box("right", Vec3(4.0f, 0.5f, 0.0f)));
    GameObject* post = Box("post", Vec3(0.0f, 0.5f, 50.0f));
    Steps(300);
    // Both must be asleep first, otherwise being awake later would prove nothing about the move.
    ASSERT_TRUE(left->IsSleeping() && right->IsSleeping()) << c.name;
    post->transform()->SetPosition(c.moveTo);
    if (c.dropLeftFloor) leftFloor->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(!left->IsSleeping(), c.leftWakes) << c.name;
    EXPECT_EQ(!right->IsSleeping(), c.rightWakes) << c.name;
  }
}

TEST_F(RigidbodyTest, DynamicBodiesWriteTheirPoseBackAndRestOnTheFloor) {
  Floor();
  Rigidbody* rb = Body(Box("crate", Vec3(0, 3, 0)));
  Steps(150);
  // Read from the Transform and not from the body, so this also proves that the simulated pose is
  // written back. The crate lands within a second, and the rest of the 3 s lets it settle.
  EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(rb->speed(), 0.05f);
}

TEST_F(RigidbodyTest, ScaleScalesTheShape) {
  Floor();
  GameObject* g = Box("wide", Vec3(0, 3, 0));
  g->transform()->SetLocalScale(Vec3(2, 3, 2));
  Rigidbody* rb = Body(g);
  Steps(150);
  // A unit cube scaled by 3 in height has a half height of 1.5, which is where its centre comes to
  // rest. The extents below are half sizes too.
  EXPECT_NEAR(rb->position().y, 1.5f, 0.03f);
  const engine::Bounds b = g->GetComponent<engine::BoxCollider>()->bounds();
  ExpectNear(b.extents, Vec3(1.0f, 1.5f, 1.0f), 0.01f, "extents");
}

}  // namespace
}  // namespace physicstest
