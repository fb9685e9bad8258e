// The physics calls the game's components make, replayed on the smallest scenes:
// the water vehicle's ground ray and flip torque, a lifting water zone that turns
// solid after the vehicle leaves it, the body sensor on the vehicle, and a cloned
// rider rig held by joints.
#include <gtest/gtest.h>

#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::LayerMask;
using engine::Physics;
using engine::Rigidbody;

class GameCallsTest : public PhysicsTest {};

// Lifts whatever tagged "Player" stays inside; once left, it turns solid a second later.
class LiftZone : public engine::Behaviour {
  FLUME_COMPONENT(LiftZone)
 public:
  float forceSpeed = 20.0f;
  bool stopForce = false;
  int lifts = 0;
  void OnTriggerStay(engine::Collider& other) override {
    if (!other.CompareTag("Player") || stopForce) return;
    other.attachedRigidbody()->AddForce(Vec3(0, 1, 0) * forceSpeed * 0.02f,
                                        ForceMode::VelocityChange);
    other.attachedRigidbody()->transform()->SetEulerAngles(Vec3(0.0f));
    ++lifts;
  }
  void OnTriggerExit(engine::Collider& other) override {
    if (!other.CompareTag("Player")) return;
    stopForce = true;
    Rigidbody* rb = other.attachedRigidbody();
    const Vec3 v = rb->velocity();
    rb->SetVelocity(Vec3(v.x, v.y / 3.0f, v.z * 0.5f));
    Invoke([this] { GetComponent<engine::Collider>()->isTrigger = false; }, 1.0f);
  }
};

TEST_F(GameCallsTest, ALiftingZonePushesWhileInsideAndBlocksOnceSolid) {
  GameObject* zoneObj = Box("zone", Vec3(0, 0, 0), Vec3(4, 2, 4));
  zoneObj->GetComponent<engine::BoxCollider>()->isTrigger = true;
  auto* zone = zoneObj->AddComponent<LiftZone>();
  GameObject* vehicle = Box("vehicle", Vec3(0, 0, 0));
  vehicle->SetTag("Player");
  Rigidbody* rb = Body(vehicle, 1.0f, false);
  rb->angularDrag = 0.0f;
  Steps(10);
  ASSERT_GT(zone->lifts, 0);
  // 20 units per second of lift for every second inside; the last push acts next step.
  EXPECT_NEAR(rb->velocity().y, 20.0f * 0.02f * float(zone->lifts - 1), 1e-3f);
  Steps(60);  // rises out of the top
  EXPECT_TRUE(zone->stopForce);
  const int lifts = zone->lifts;
  Steps(60);
  EXPECT_EQ(zone->lifts, lifts);
  EXPECT_FALSE(zoneObj->GetComponent<engine::BoxCollider>()->isTrigger);
  // Fall back onto the now solid zone.
  rb->useGravity = true;
  Steps(200);
  EXPECT_NEAR(rb->position().y, 1.5f, 0.03f) << "rests on top of the solid zone";
}

TEST_F(GameCallsTest, TheVehicleFlipsInTheAirAndDrivesOnTheGround) {
  Floor();
  GameObject* vehicle = Box("vehicle", Vec3(0, 3, 0), Vec3(1, 0.5f, 2));
  vehicle->SetLayer(LayerMask::Motorcycle);
  Rigidbody* rb = Body(vehicle, 1.0f);
  rb->allowSleep = false;
  Physics::IgnoreLayerCollision(LayerMask::NameToLayer("Motorcycle"),
                                LayerMask::NameToLayer("Ragdoll"));
  Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Motorcycle);
  auto ground = [&] {
    return Physics::Raycast(vehicle->transform()->position(), -vehicle->transform()->up(), 0.3f);
  };
  // In the air: full flip input about the side axis, with the vehicle's constraints.
  EXPECT_FALSE(ground());
  rb->constraints = 34;
  rb->AddRelativeTorque(Vec3(1.0f * 550000.0f * 0.02f, 0, 0));
  Steps(1);
  EXPECT_GT(rb->angularVelocity().x, 6.9f);
  EXPECT_NEAR(rb->angularVelocity().y, 0.0f, 1e-6f);
  Steps(150);
  // Landed (on whichever face); level it and drive: the throttle is a velocity change.
  vehicle->transform()->SetPositionAndRotation(Vec3(0, 0.25f, 0), engine::Quat(1, 0, 0, 0));
  rb->SetAngularVelocity(Vec3(0.0f));
  rb->SetVelocity(Vec3(0.0f));
  Steps(5);
  EXPECT_TRUE(ground());
  for (int i = 0; i < 50; ++i) {
    if (rb->speed() < 30.0f) {
      const Vec3 f = vehicle->transform()->forward() * 1.0f * 30.0f * 0.02f;
      rb->AddForceAtPosition(f, rb->position(), ForceMode::VelocityChange);
    }
    Steps(1);
  }
  EXPECT_GT(rb->velocity().z, 20.0f);
  EXPECT_FLOAT_EQ(rb->position().x, 0.0f);
}

TEST_F(GameCallsTest, TheBodySensorDiesOnTheCourseButNotOnMarkers) {
  Floor();
  GameObject* vehicle = Box("vehicle", Vec3(0, 0.5f, -6));
  vehicle->SetTag("Player");
  Rigidbody* rb = Body(vehicle, 1.0f);
  rb->allowSleep = false;
  GameObject* sensor = engine_->CreateObject("bodyTrigger", vehicle->transform());
  sensor->transform()->SetLocalPosition(Vec3(0, 1.0f, 0));
  auto* sc = sensor->AddComponent<engine::SphereCollider>();
  sc->isTrigger = true;
  auto* log = sensor->AddComponent<Recorder>();
  // The sensor ignores its own vehicle's collider.
  Physics::IgnoreCollision(vehicle->GetComponent<engine::BoxCollider>(), sc);
  GameObject* checkpoint = Box("checkpoint", Vec3(0, 1, -3), Vec3(4, 4, 0.5f));
  checkpoint->GetComponent<engine::BoxCollider>()->isTrigger = true;
  checkpoint->SetLayer(LayerMask::LevelTriggers);
  Box("wall", Vec3(0, 1.5f, 0), Vec3(4, 1, 0.5f));  // only the rider's height
  rb->SetVelocity(Vec3(0, 0, 6));
  Steps(60);
  ASSERT_GE(log->log.size(), 2u);
  EXPECT_EQ(log->log[0], "enter checkpoint");
  EXPECT_NE(std::find(log->log.begin(), log->log.end(), "enter wall"), log->log.end());
  EXPECT_EQ(log->collisions, 0);
}

TEST_F(GameCallsTest, DetectCollisionsOffLetsABodyThroughEverything) {
  Floor();
  Rigidbody* rb = Body(Ball("ghost", Vec3(0, 2, 0)));
  rb->detectCollisions = false;
  Steps(60);
  EXPECT_LT(rb->position().y, -1.0f);
}

TEST_F(GameCallsTest, PerChildLayersAreFilteredInsideACompoundBody) {
  GameObject* floor = Floor();
  floor->SetLayer(LayerMask::Motorcycle);
  GameObject* rig = GameObject::Create("rig");
  rig->transform()->SetPosition(Vec3(0, 2, 0));
  Rigidbody* rb = Body(rig);
  GameObject* limb = engine_->CreateObject("limb", rig->transform());
  limb->transform()->SetLocalPosition(Vec3(0, -1.0f, 0));  // hangs one unit below
  limb->AddComponent<engine::BoxCollider>()->size = Vec3(0.5f);
  limb->SetLayer(LayerMask::Ragdoll);
  rig->AddComponent<engine::BoxCollider>();  // the frame, on Default
  Physics::IgnoreLayerCollision(LayerMask::Motorcycle, LayerMask::Ragdoll);
  Steps(200);
  // The limb passes into the floor; the frame rests on it.
  EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
  EXPECT_LT(limb->transform()->position().y, 0.0f);
}

TEST_F(GameCallsTest, AClonedRiderRigIsHeldByItsOwnJoints) {
  GameObject* tmpl = engine_->CreateTemplate("rig");
  tmpl->AddComponent<engine::BoxCollider>();
  tmpl->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* hand = engine_->CreateObject("hand", tmpl->transform());
  hand->transform()->SetLocalPosition(Vec3(0, -1.0f, 0));
  hand->AddComponent<engine::BoxCollider>()->size = Vec3(0.3f);
  hand->AddComponent<Rigidbody>();
  auto* hinge = hand->AddComponent<engine::HingeJoint>();
  hinge->connectedBody = tmpl->GetComponent<Rigidbody>();
  hinge->anchor = Vec3(0, 0.5f, 0);
  Physics::IgnoreLayerCollision(0, 0);
  GameObject* a = engine::Instantiate(tmpl, Vec3(0, 5, 0), engine::Quat(1, 0, 0, 0));
  GameObject* b = engine::Instantiate(tmpl, Vec3(5, 5, 0), engine::Quat(1, 0, 0, 0));
  Steps(100);
  for (GameObject* rig : {a, b}) {
    auto* h = rig->transform()->Find("hand")->gameObject()->GetComponent<engine::HingeJoint>();
    EXPECT_EQ(h->connectedBody.get(), rig->GetComponent<Rigidbody>());
    EXPECT_TRUE(h->IsConnected());
    EXPECT_NEAR(rig->transform()->Find("hand")->position().y, 4.0f, 0.05f);
  }
  EXPECT_EQ(World().JointCount(), 2);
  // The crash: the joints go and the hands fall.
  engine::Destroy(a->transform()->Find("hand")->gameObject()->GetComponent<engine::HingeJoint>());
  Steps(50);
  EXPECT_LT(a->transform()->Find("hand")->position().y, 2.0f);
  EXPECT_NEAR(b->transform()->Find("hand")->position().y, 4.0f, 0.05f);
}

TEST_F(GameCallsTest, ASecondRigidbodyOnOneObjectIsRefused) {
  GameObject* g = Box("crate", Vec3(0.0f));
  Body(g);
  g->AddComponent<Rigidbody>();
  Steps(1);
  EXPECT_TRUE(LoggedError("already has a Rigidbody"));
  EXPECT_EQ(World().BodyCount(), 1);
}

}  // namespace
}  // namespace physicstest
