/*
 * Checks how colliders on child objects join the Rigidbody above them. The tests build small
 * hierarchies, step the world until things settle or fall, then compare poses, centre of mass, ray
 * hits and world counts. They also cover a child that leaves its body, clones made from a
 * template, and a scene loaded twice.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Rigidbody;

class CompoundTest : public PhysicsTest {};

TEST_F(CompoundTest, ChildCollidersMoveWithTheBody) {
  Floor();
  GameObject* vehicle = GameObject::Create("vehicle");
  vehicle->transform()->SetPosition(Vec3(0, 4, 0));
  Rigidbody* rb = Body(vehicle);
  GameObject* hull = engine_->CreateObject("hull", vehicle->transform());
  hull->transform()->SetLocalPosition(Vec3(0, 0, 2));
  hull->AddComponent<engine::BoxCollider>();
  Steps(150);
  // The body rests on its only collider, two units ahead of its origin.
  EXPECT_NEAR(hull->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(hull->transform()->position().z, 2.0f, 0.02f);
  // The value is in the body's own space: the body has come to rest at y = 0.5, yet y here is 0.
  ExpectNear(rb->centerOfMass(), Vec3(0, 0, 2), 1e-5f, "centre of mass");
  engine::RaycastHit hit;
  // Straight down onto the unit box resting at y = 0.5, so the hit is at 1. It must name the child
  // that holds the collider, but the body of the parent.
  ASSERT_TRUE(engine::Physics::Raycast(Vec3(0, 5, 2), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.transform, hull->transform());
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.02f);
}

TEST_F(CompoundTest, SeveralCollidersMakeOneBodyWithTheirCentreOfMass) {
  Floor();
  GameObject* bike = GameObject::Create("bike");
  bike->transform()->SetPosition(Vec3(0, 3, 0));
  Rigidbody* rb = Body(bike);
  for (float z : {-1.0f, 1.0f}) {
    GameObject* wheel = engine_->CreateObject(z < 0 ? "rear" : "front", bike->transform());
    wheel->transform()->SetLocalPosition(Vec3(0, 0, z));
    auto* cap = wheel->AddComponent<engine::CapsuleCollider>();
    // The capsule's axis lies along x like an axle. Its height equals twice its radius, so it is
    // in effect a ball of radius 0.5 and rests at that height.
    cap->direction = 0;
    cap->radius = 0.5f;
    cap->height = 1.0f;
  }
  Steps(200);
  ExpectNear(rb->centerOfMass(), Vec3(0.0f), 1e-4f, "between the wheels");
  EXPECT_NEAR(rb->position().y, 0.5f, 0.02f) << "rests on both wheels, level";
  EXPECT_NEAR(bike->transform()->Find("front")->position().y, 0.5f, 0.02f);
  // At wheel height along z, the ray enters the rear wheel at z = -1.5 and the front one at 0.5,
  // so the nearer hit is expected first.
  auto hits = engine::Physics::RaycastAll(Vec3(0, 0.5f, -5), Vec3(0, 0, 1), 10.0f);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].transform->gameObject()->name(), "rear");
  EXPECT_EQ(hits[1].transform->gameObject()->name(), "front");
}

TEST_F(CompoundTest, ADetachedChildColliderBecomesStaticWhereItIs) {
  GameObject* vehicle = GameObject::Create("vehicle");
  vehicle->transform()->SetPosition(Vec3(0, 10, 0));
  Rigidbody* rb = Body(vehicle);
  GameObject* sensor = engine_->CreateObject("sensor", vehicle->transform());
  auto* sc = sensor->AddComponent<engine::SphereCollider>();
  sc->isTrigger = true;
  Steps(10);
  EXPECT_EQ(sc->attachedRigidbody(), rb);
  sensor->transform()->SetParent(nullptr);  // the crash leaves the sensor behind
  // The sensor sat at the body's origin, so this is also the body's height when they parted, which
  // the last check uses.
  const Vec3 left = sensor->transform()->position();
  Steps(10);
  EXPECT_EQ(sc->attachedRigidbody(), nullptr);
  ExpectNear(sensor->transform()->position(), left, 1e-6f, "stays put");
  ExpectNear(sc->bounds().center, left, 1e-4f, "its shape too");
  EXPECT_LT(rb->position().y, left.y - 0.5f);
}

TEST_F(CompoundTest, ClonesOfABodyTemplateSimulateOnTheirOwn) {
  Floor();
  GameObject* tmpl = engine_->CreateTemplate("crate");
  tmpl->AddComponent<engine::BoxCollider>();
  tmpl->AddComponent<Rigidbody>()->mass = 3.0f;
  GameObject* a = engine::Instantiate(tmpl, Vec3(0, 2, 0), engine::Quat(1, 0, 0, 0));
  GameObject* b = engine::Instantiate(tmpl, Vec3(3, 4, 0), engine::Quat(1, 0, 0, 0));
  Steps(150);
  // Two bodies, not three: the template must not be counted.
  EXPECT_EQ(World().BodyCount(), 2);
  EXPECT_NEAR(a->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(b->GetComponent<Rigidbody>()->mass, 3.0f);
  EXPECT_NEAR(tmpl->transform()->position().y, 0.0f, 1e-6f) << "the template is not simulated";
}

TEST_F(CompoundTest, SceneUnloadClearsTheWorld) {
  engine_->RegisterScene(1, "race", [this] {
    Floor();
    Body(Box("crate", Vec3(0, 2, 0)));
  });
  engine_->LoadScene(1);
  Steps(5);
  EXPECT_EQ(World().BodyCount(), 1);
  EXPECT_EQ(World().ColliderCount(), 2);
  // Loading the same scene again runs its builder again. If the old objects stayed in the world,
  // the counts would be 2 and 4 instead of 1 and 2.
  engine_->LoadScene(1);
  Steps(1);
  EXPECT_EQ(World().BodyCount(), 1);
  EXPECT_EQ(World().ColliderCount(), 2);
}

}  // namespace
}  // namespace physicstest
