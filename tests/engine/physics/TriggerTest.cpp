#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Rigidbody;

class TriggerTest : public PhysicsTest {
 protected:
  // A trigger cube of side 2 at the origin and a ball of radius 0.5 gliding through
  // it along Z at 5 units per second (0.1 per step), starting at z = -3.05. It
  // overlaps while |z| < 1.5: positions 16 to 45, thirty steps.
  GameObject* zone = nullptr;
  GameObject* ball = nullptr;
  Recorder* zoneLog = nullptr;
  Recorder* ballLog = nullptr;
  Rigidbody* ballBody = nullptr;

  void MakeZoneAndBall() {
    zone = Box("zone", Vec3(0.0f), Vec3(2.0f));
    zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
    zoneLog = zone->AddComponent<Recorder>();
    ball = Ball("ball", Vec3(0, 0, -3.05f));
    ballBody = Body(ball, 1.0f, false);
    ballBody->SetVelocity(Vec3(0, 0, 5));
    ballLog = ball->AddComponent<Recorder>();
  }
};

TEST_F(TriggerTest, EnterStayAndExitCountsOverKnownSteps) {
  MakeZoneAndBall();
  int enterStep = -1, exitStep = -1;
  for (int step = 1; step <= 60; ++step) {
    const int enters = zoneLog->enters, exits = zoneLog->exits;
    Steps(1);
    if (zoneLog->enters != enters) enterStep = step;
    if (zoneLog->exits != exits) exitStep = step;
  }
  EXPECT_EQ(zoneLog->enters, 1);
  EXPECT_EQ(zoneLog->exits, 1);
  EXPECT_EQ(zoneLog->enters + zoneLog->stays, 30) << "one report per step inside";
  EXPECT_EQ(exitStep - enterStep, 30);
  // Contacts come from the poses the step started with: position 16 is seen in step 17.
  EXPECT_EQ(enterStep, 17);
  // The ball's own behaviours hear the same story, with the zone as the other collider.
  EXPECT_EQ(ballLog->enters, 1);
  EXPECT_EQ(ballLog->stays, 29);
  EXPECT_EQ(ballLog->exits, 1);
  EXPECT_EQ(ballLog->log.front(), "enter zone");
  EXPECT_EQ(ballLog->collisions, 0) << "a trigger is no collision";
}

// A ball through a ball-shaped zone of radius 1 overlaps along the same thirty positions
// as through the cube (centres less than 1.5 apart): the same reports at the same steps.
TEST_F(TriggerTest, ABallThroughABallZoneIsReportedOverKnownSteps) {
  GameObject* zone = Ball("zone", Vec3(0.0f), 1.0f);
  zone->GetComponent<engine::SphereCollider>()->isTrigger = true;
  auto* log = zone->AddComponent<Recorder>();
  GameObject* ball = Ball("ball", Vec3(0, 0, -3.05f));
  Body(ball, 1.0f, false)->SetVelocity(Vec3(0, 0, 5));
  int enterStep = -1, exitStep = -1;
  for (int step = 1; step <= 60; ++step) {
    const int enters = log->enters, exits = log->exits;
    Steps(1);
    if (log->enters != enters) enterStep = step;
    if (log->exits != exits) exitStep = step;
  }
  EXPECT_EQ(log->enters, 1);
  EXPECT_EQ(log->exits, 1);
  EXPECT_EQ(log->enters + log->stays, 30) << "one report per step inside";
  EXPECT_EQ(enterStep, 17);
  EXPECT_EQ(exitStep - enterStep, 30);
}

// Things standing still in and beside trigger zones, a ball or a box each, their near
// faces at a gap from the zone's (negative: overlapping). Nothing moves, so the narrow
// phase has nothing new to find after the first step; the reports must still come every
// step, with the answer a full overlap test gives, close to touching too; and once the
// pair was ignored for a while, it is entered again as soon as it is allowed.
TEST_F(TriggerTest, StillThingsAreReportedEveryStepNearTouchingToo) {
  struct Case {
    bool ball;
    float gap;
    bool overlaps;
    bool turned = false;  // a box turned 45 degrees about Y: an edge faces the zone
  };
  const Case cases[] = {
      {true, -1.2f, true},          {true, -0.03f, true},       {true, -0.004f, true},
      {true, 0.004f, false},        {true, 0.03f, false},       {false, -1.0f, true},
      {false, -0.5f, true},         {false, -0.004f, true},     {false, 0.004f, false},
      {false, 0.03f, false},        {false, -0.3f, true, true}, {false, -0.004f, true, true},
      {false, 0.004f, false, true}, {false, 0.03f, false, true}};
  auto Label = [](const Case& c) {
    return testing::Message() << (c.ball     ? "ball"
                                  : c.turned ? "turned box"
                                             : "box")
                              << " gap " << c.gap;
  };
  std::vector<Recorder*> logs;
  std::vector<engine::Collider*> zones, things;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const float x = 10.0f * static_cast<float>(i);
    GameObject* zone = Box("zone", Vec3(x, 0, 0), Vec3(2.0f));
    zones.push_back(zone->GetComponent<engine::BoxCollider>());
    zones.back()->isTrigger = true;
    logs.push_back(zone->AddComponent<Recorder>());
    // How far the shape reaches from its centre towards the zone.
    const float reach = c.turned ? 0.5f * std::sqrt(2.0f) : 0.5f;
    const Vec3 at(x, 0, -(1.0f + reach + c.gap));
    GameObject* thing = c.ball ? Ball("thing", at) : Box("thing", at);
    if (c.turned) thing->transform()->SetRotation(engine::EulerDegrees(0.0f, 45.0f, 0.0f));
    things.push_back(thing->GetComponent<engine::Collider>());
    Body(thing, 1.0f, false);
  }
  Steps(20);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(Label(cases[i]));
    EXPECT_EQ(logs[i]->enters, cases[i].overlaps ? 1 : 0);
    EXPECT_EQ(logs[i]->stays, cases[i].overlaps ? 19 : 0);
    EXPECT_EQ(logs[i]->exits, 0);
  }
  for (std::size_t i = 0; i < zones.size(); ++i)
    engine::Physics::IgnoreCollision(zones[i], things[i]);
  Steps(3);
  for (std::size_t i = 0; i < zones.size(); ++i)
    engine::Physics::IgnoreCollision(zones[i], things[i], false);
  Steps(2);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(Label(cases[i]));
    EXPECT_EQ(logs[i]->exits, cases[i].overlaps ? 1 : 0);
    EXPECT_EQ(logs[i]->enters, cases[i].overlaps ? 2 : 0) << "entered again once allowed";
    EXPECT_EQ(logs[i]->stays, cases[i].overlaps ? 20 : 0);
  }
}

TEST_F(TriggerTest, TwoCollidersEnteringInTheSameStepEachGetAnEnter) {
  GameObject* trigger = Box("zone", Vec3(0.0f), Vec3(4.0f));
  trigger->GetComponent<engine::BoxCollider>()->isTrigger = true;
  auto* log = trigger->AddComponent<Recorder>();
  for (float x : {-1.0f, 1.0f}) {
    Rigidbody* rb = Body(Ball(x < 0 ? "left" : "right", Vec3(x, 0, -3.0f)), 1.0f, false);
    rb->SetVelocity(Vec3(0, 0, 10));
  }
  Steps(6);
  EXPECT_EQ(log->enters, 2);
  EXPECT_EQ(log->log[0], "enter left");
  EXPECT_EQ(log->log[1], "enter right");
}

TEST_F(TriggerTest, TriggerFloorLetsABallThroughAndBlocksItOnceSolid) {
  GameObject* floor = Floor();
  auto* floorCollider = floor->GetComponent<engine::BoxCollider>();
  floorCollider->isTrigger = true;
  auto* floorLog = floor->AddComponent<Recorder>();
  Rigidbody* ball = Body(Ball("ball", Vec3(0, 2, 0)));
  Steps(60);
  EXPECT_LT(ball->position().y, -1.5f) << "fell through the trigger";
  EXPECT_EQ(floorLog->enters, 1);

  floorCollider->isTrigger = false;
  ball->transform()->SetPosition(Vec3(0, 2, 0));
  ball->SetVelocity(Vec3(0.0f));
  Steps(120);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.02f) << "rests on the now solid floor";
  EXPECT_EQ(floorLog->collisions, 1);
}

TEST_F(TriggerTest, ATriggerSwitchedSolidWithABodyInsideEndsTheTriggerAndPushesItOut) {
  MakeZoneAndBall();
  Steps(25);
  ASSERT_EQ(zoneLog->enters, 1);
  zone->GetComponent<engine::BoxCollider>()->isTrigger = false;
  Steps(1);
  EXPECT_EQ(zoneLog->exits, 1);
  EXPECT_EQ(zoneLog->collisions, 1);
}

TEST_F(TriggerTest, DisabledOrDeactivatedCollidersGiveAnExitAndThenNothing) {
  MakeZoneAndBall();
  Steps(25);
  ASSERT_EQ(zoneLog->enters, 1);
  ball->GetComponent<engine::SphereCollider>()->SetEnabled(false);
  EXPECT_EQ(zoneLog->exits, 1) << "the exit is sent when the collider goes";
  const int stays = zoneLog->stays;
  Steps(5);
  EXPECT_EQ(zoneLog->stays, stays);
  EXPECT_EQ(ballLog->exits, 0) << "the side that went away hears nothing more";

  // Back on: a new enter; then the object is deactivated.
  ball->GetComponent<engine::SphereCollider>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(zoneLog->enters, 2);
  ball->SetActive(false);
  EXPECT_EQ(zoneLog->exits, 2);
  Steps(5);
  EXPECT_EQ(zoneLog->enters, 2);
  EXPECT_EQ(zoneLog->exits, 2);
}

TEST_F(TriggerTest, DestroyedCollidersProduceNoFurtherCallbacks) {
  MakeZoneAndBall();
  Steps(25);
  const int stays = zoneLog->stays;
  engine::Destroy(ball);
  Steps(1);  // the destroy takes effect at the end of this frame
  const int after = zoneLog->stays;
  EXPECT_LE(after, stays + 1);
  Steps(10);
  EXPECT_EQ(zoneLog->stays, after);
  EXPECT_EQ(zoneLog->exits, 0) << "no exit from an object that is being destroyed";
  EXPECT_EQ(World().ColliderCount(), 1);
  EXPECT_EQ(World().BodyCount(), 0);
}

TEST_F(TriggerTest, CallbacksReachTheBodysObjectForChildColliders) {
  GameObject* zone = Box("zone", Vec3(0.0f), Vec3(2.0f));
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  GameObject* vehicle = GameObject::Create("vehicle");
  vehicle->transform()->SetPosition(Vec3(0, 0, -4));
  Rigidbody* rb = Body(vehicle, 1.0f, false);
  auto* rootLog = vehicle->AddComponent<Recorder>();
  GameObject* sensor = engine_->CreateObject("sensor", vehicle->transform());
  sensor->transform()->SetLocalPosition(Vec3(0, 0, 1));
  auto* sc = sensor->AddComponent<engine::SphereCollider>();
  sc->isTrigger = true;  // the rider's body sensor: a trigger on a moving body
  auto* sensorLog = sensor->AddComponent<Recorder>();
  rb->SetVelocity(Vec3(0, 0, 5));
  Steps(20);
  EXPECT_EQ(sensorLog->enters, 1);
  EXPECT_EQ(rootLog->enters, 1);
  EXPECT_EQ(sensorLog->log.front(), "enter zone");
  EXPECT_EQ(sc->attachedRigidbody(), rb);
}

TEST_F(TriggerTest, CollisionEnterCarriesTheOtherSideAndItsContacts) {
  GameObject* floor = Floor();
  auto* floorLog = floor->AddComponent<Recorder>();
  GameObject* ball = Ball("ball", Vec3(0, 2, 0));
  Rigidbody* rb = Body(ball);
  auto* ballLog = ball->AddComponent<Recorder>();
  Steps(100);
  EXPECT_EQ(ballLog->collisions, 1) << "one enter per contact start";
  EXPECT_EQ(floorLog->collisions, 1);
  const engine::Collision& c = ballLog->lastCollision;
  EXPECT_EQ(c.gameObject, floor);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_EQ(c.collider, floor->GetComponent<engine::BoxCollider>());
  ASSERT_GT(c.contactCount(), 0);
  ExpectNear(c.GetContact(0).normal, Vec3(0, 1, 0), 1e-3f, "normal towards the ball");
  EXPECT_NEAR(c.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_GT(c.relativeVelocity.y, 5.0f) << "the floor comes up at the falling ball";
  EXPECT_EQ(floorLog->lastCollision.rigidbody, rb);
  ExpectNear(floorLog->lastCollision.GetContact(0).normal, Vec3(0, -1, 0), 1e-3f, "floor side");
}

// Counts only the enters it hears; the other callbacks keep their empty defaults.
class EntersOnly : public engine::Behaviour {
  FLUME_COMPONENT(EntersOnly)
 public:
  int enters = 0;
  void OnTriggerEnter(engine::Collider&) override { ++enters; }
};

// A behaviour without a callback is passed over for it from then on; the behaviours
// beside it that have it hear every report, in the order they were added.
TEST_F(TriggerTest, BehavioursWithoutACallbackLeaveTheOthersTheirs) {
  MakeZoneAndBall();
  auto* first = zone->AddComponent<EntersOnly>();
  auto* last = zone->AddComponent<Recorder>();
  Steps(60);
  EXPECT_EQ(first->enters, 1);
  EXPECT_TRUE(first->Lacks(engine::Behaviour::kLacksTriggerStay));
  EXPECT_FALSE(first->Lacks(engine::Behaviour::kLacksTriggerEnter));
  EXPECT_EQ(last->log, zoneLog->log);
  EXPECT_EQ(last->enters + last->stays, 30);
  EXPECT_EQ(last->exits, 1);
}

// Stays go to whatever is on the objects at each step, after a stretch in which nothing
// there took them too: a behaviour added then, in place of one taken away (the object
// keeping as many components as before), hears the very next step's stay, and so does
// one added to the other side, which had none at all.
TEST_F(TriggerTest, StaysReachBehavioursAddedAfterNobodyTookThem) {
  GameObject* zone = Box("zone", Vec3(0.0f), Vec3(2.0f));
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  auto* first = zone->AddComponent<EntersOnly>();
  zone->AddComponent<EntersOnly>();
  GameObject* ball = Ball("ball", Vec3(0.0f));
  Body(ball, 1.0f, false);
  Steps(5);
  ASSERT_EQ(first->enters, 1);
  ASSERT_TRUE(first->Lacks(engine::Behaviour::kLacksTriggerStay));
  const std::size_t count = zone->components().size();
  engine::Destroy(first);
  Steps(1);  // the destroy takes effect at the end of this frame
  auto* late = zone->AddComponent<Recorder>();
  ASSERT_EQ(zone->components().size(), count);
  Steps(3);
  EXPECT_EQ(late->stays, 3);
  auto* onBall = ball->AddComponent<Recorder>();
  Steps(2);
  EXPECT_EQ(onBall->stays, 2);
  EXPECT_EQ(late->stays, 5);
  EXPECT_EQ(onBall->log.front(), "stay zone");
}

TEST_F(TriggerTest, StaticTriggersDoNotReportStaticColliders) {
  GameObject* zone = Box("zone", Vec3(0.0f), Vec3(4.0f));
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  auto* log = zone->AddComponent<Recorder>();
  Box("wall", Vec3(0.0f));
  Steps(5);
  EXPECT_EQ(log->enters, 0);
}

TEST_F(TriggerTest, StaticCollidersFollowTheirTransform) {
  GameObject* zone = Box("zone", Vec3(0, 0, 10), Vec3(2.0f));
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  auto* log = zone->AddComponent<Recorder>();
  Body(Ball("ball", Vec3(0.0f)), 1.0f, false);
  Steps(3);
  EXPECT_EQ(log->enters, 0);
  zone->transform()->SetPosition(Vec3(0.0f));
  Steps(2);
  EXPECT_EQ(log->enters, 1);
  EXPECT_NEAR(zone->GetComponent<engine::BoxCollider>()->bounds().center.z, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace physicstest
