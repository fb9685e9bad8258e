/*
 * Runs hinge and configurable joints through the real step loop and judges them by where the
 * bodies end up. A test places boxes, gives them bodies through the fixture, attaches a joint,
 * sets its fields before the first Steps call, then reads position, angle or IsConnected. One
 * group ties a body to the world, the other to a kinematic second body that stands still as a
 * support. Destroying either the joint or the supporting body must let the hanging one fall.
 */
#include <gtest/gtest.h>

#include "engine/physics/Joint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::HingeJoint;
using engine::Rigidbody;

class JointTest : public PhysicsTest {
 protected:
  // A box hanging from a hinge along X at its top edge, 0.5 above its centre.
  HingeJoint* Hang(GameObject* box, Rigidbody* to = nullptr) {
    // With to left null the hinge holds the box to a fixed point of the world: a box centred at y
    // 5 hangs from y 5.5.
    auto* h = box->AddComponent<HingeJoint>();
    h->anchor = Vec3(0, 0.5f, 0);
    h->axis = Vec3(1, 0, 0);
    h->connectedBody = to;
    return h;
  }
};

TEST_F(JointTest, AHingedBodyStaysAttachedUnderGravity) {
  GameObject* box = Box("door", Vec3(0, 5, 0));
  Rigidbody* rb = Body(box);
  HingeJoint* hinge = Hang(box);
  rb->SetVelocity(Vec3(0, 0, 2));  // swings about the hinge
  Steps(100);
  EXPECT_TRUE(hinge->IsConnected());
  ExpectNear(box->transform()->TransformPoint(hinge->anchor), Vec3(0, 5.5f, 0), 0.02f, "anchor");
  // A swinging body has no speed at its turning point and no angle at the middle, so the two are
  // summed; both are zero together only if it did not swing.
  EXPECT_GT(std::abs(hinge->angle()) + std::abs(rb->angularVelocity().x), 0.0f);
  EXPECT_NEAR(rb->position().x, 0.0f, 1e-3f) << "turns about X only";
}

TEST_F(JointTest, DestroyingTheJointReleasesTheBody) {
  GameObject* box = Box("hand", Vec3(0, 5, 0));
  Rigidbody* rb = Body(box);
  HingeJoint* hinge = Hang(box);
  Steps(20);
  EXPECT_NEAR(rb->position().y, 5.0f, 0.02f);
  engine::Destroy(hinge);
  Steps(50);
  // Fifty steps are one second, and the body must drop more than 3 in it, which a holding hinge
  // would not allow.
  EXPECT_LT(rb->position().y, 2.0f) << "falls once the joint is gone";
  EXPECT_EQ(World().JointCount(), 0);
}

TEST_F(JointTest, HingesBetweenTwoBodiesHoldAndBreakWhenTheOtherGoes) {
  // The bike's centre at 6 puts its lower face at 5.5, the height of the hand's anchor.
  GameObject* bikeObj = Box("bike", Vec3(0, 5.5f + 0.5f, 0));
  Rigidbody* bike = Body(bikeObj);
  bike->isKinematic = true;
  GameObject* handObj = Box("hand", Vec3(0, 5, 0));
  Rigidbody* hand = Body(handObj);
  HingeJoint* hinge = Hang(handObj, bike);
  hinge->useLimits = true;
  hinge->limits = {-10.0f, 10.0f};
  hand->SetVelocity(Vec3(0, 0, 3));
  Steps(60);
  EXPECT_TRUE(hinge->IsConnected());
  EXPECT_LE(std::abs(hinge->angle()), 10.5f);
  // At 10 degrees on a 0.5 arm the centre rises by 0.5 * (1 - cos 10), under 0.01, so the height
  // stays near 5.
  EXPECT_NEAR(hand->position().y, 5.0f, 0.05f);
  engine::Destroy(bikeObj);
  Steps(50);
  // The hinge is a component of the hand, so the pointer is still good after the bike is
  // destroyed.
  EXPECT_FALSE(hinge->IsConnected());
  EXPECT_LT(hand->position().y, 2.0f);
}

TEST_F(JointTest, ConfigurableJointTargetPositionLeansTheRider) {
  GameObject* bikeObj = Box("bike", Vec3(0, 5, 0));
  Rigidbody* bike = Body(bikeObj);
  bike->isKinematic = true;
  GameObject* hipsObj = Box("hips", Vec3(0, 6, 0), Vec3(0.4f));
  // No gravity here, so the drives alone move the hips along the axes left open.
  Rigidbody* hips = Body(hipsObj, 1.0f, false);
  auto* j = hipsObj->AddComponent<ConfigurableJoint>();
  j->connectedBody = bike;
  j->axis = Vec3(1, 0, 0);
  j->secondaryAxis = Vec3(0, 1, 0);
  j->xMotion = ConfigurableJointMotion::Free;
  j->yMotion = ConfigurableJointMotion::Locked;
  j->zMotion = ConfigurableJointMotion::Limited;
  j->linearLimit.limit = 0.25f;
  j->angularXMotion = j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Locked;
  j->xDrive = {400.0f, 40.0f};
  j->zDrive = {400.0f, 40.0f};
  j->targetPosition = Vec3(0.5f, 0, 0);
  Steps(150);
  EXPECT_TRUE(j->IsConnected());
  ExpectNear(hips->position(), Vec3(0.5f, 6, 0), 0.02f, "leaning right");
  j->targetPosition = Vec3(-0.5f, 0, 1.0f);  // z is limited to 0.25
  Steps(150);
  ExpectNear(hips->position(), Vec3(-0.5f, 6, 0.25f), 0.02f, "leaning back, z at its limit");
}

}  // namespace
}  // namespace physicstest
