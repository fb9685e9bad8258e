#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public testsupport::EngineTest {};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
  // Pitch 90 about X turns forward (+Z) to down; then yaw 90 about Y turns down to down.
  ExpectNear(engine::EulerDegrees(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0));
  ExpectNear(engine::EulerDegrees(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0));
  // Z first: rolling +X by 90 gives +Y, then yaw 90 leaves +Y.
  ExpectNear(engine::EulerDegrees(0, 90, 90) * Vec3(1, 0, 0), Vec3(0, 1, 0));
  // X before Y: +Y pitched 90 is +Z, yawed 90 is +X.
  ExpectNear(engine::EulerDegrees(90, 90, 0) * Vec3(0, 1, 0), Vec3(1, 0, 0));

  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {350, 5, 5}};
  for (const Vec3& e : cases) ExpectNear(engine::ToEulerDegrees(engine::EulerDegrees(e)), e, 1e-2f);
}

TEST_F(TransformTest, ParentingWithAndWithoutKeepingTheWorldPlacement) {
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetPosition({5, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  GameObject* child = GameObject::Create("c");
  child->transform()->SetPosition({0, 0, 1});

  child->transform()->SetParent(parent->transform(), true);
  ExpectNear(child->transform()->position(), Vec3(0, 0, 1));
  ExpectNear(child->transform()->localPosition(), Vec3(-1, 0, -5));

  // Without keeping the world placement the local values become world values...
  child->transform()->SetParent(nullptr, false);
  ExpectNear(child->transform()->position(), Vec3(-1, 0, -5));

  // ...and back under the parent they land where they started.
  child->transform()->SetParent(parent->transform(), false);
  ExpectNear(child->transform()->position(), Vec3(0, 0, 1));
  ExpectNear(child->transform()->forward(), Vec3(0, 0, 1));
}

TEST_F(TransformTest, FindByNamePathAndIndex) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = engine_->CreateObject("a", root->transform());
  GameObject* b = engine_->CreateObject("b", a->transform());
  engine_->CreateObject("c", root->transform());
  EXPECT_EQ(root->transform()->Find("a"), a->transform());
  EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
  EXPECT_EQ(root->transform()->Find("b"), nullptr);
  EXPECT_EQ(root->transform()->FindDeep("b"), b->transform());
  EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name(), "c");
  EXPECT_EQ(root->transform()->GetChild(2), nullptr);
  EXPECT_TRUE(LoggedError("out of range"));
  EXPECT_EQ(b->transform()->root(), root->transform());
}

TEST_F(TransformTest, ParentingUnderOwnChildIsRefused) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = engine_->CreateObject("b", a->transform());
  a->transform()->SetParent(b->transform());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  EXPECT_TRUE(LoggedError("under itself"));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
  GameObject* cam = GameObject::Create("cam");
  cam->transform()->SetPosition({0, 0, -10});
  cam->transform()->LookAt({10, 0, -10});
  ExpectNear(cam->transform()->forward(), Vec3(1, 0, 0));
  ExpectNear(cam->transform()->up(), Vec3(0, 1, 0));
}

}  // namespace
