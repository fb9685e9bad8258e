#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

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

// The world placement and matrix as a walk from the root gives them, made afresh.
struct Walked {
  engine::Mat4 matrix{1.0f};
  Vec3 position{0.0f};
  engine::Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
};
Walked Walk(const engine::Transform* t) {
  const engine::Mat4 local = glm::translate(engine::Mat4(1.0f), t->localPosition()) *
                             glm::mat4_cast(t->localRotation()) *
                             glm::scale(engine::Mat4(1.0f), t->localScale());
  if (!t->parent()) return {local, t->localPosition(), t->localRotation(), t->localScale()};
  const Walked up = Walk(t->parent());
  return {up.matrix * local, Vec3(up.matrix * engine::Vec4(t->localPosition(), 1.0f)),
          glm::normalize(up.rotation * t->localRotation()), up.scale * t->localScale()};
}

TEST_F(TransformTest, WhatIsKeptIsTheBitsOfAFreshWalkWhateverIsReadFirst) {
  // A chain of four; each round moves one link and reads the others in a new order
  // (place or matrix first), then every link is held to a fresh walk, bit for bit.
  std::vector<engine::Transform*> chain;
  for (int i = 0; i < 4; ++i) {
    GameObject* go = GameObject::Create("link" + std::to_string(i));
    if (i) go->transform()->SetParent(chain.back(), false);
    chain.push_back(go->transform());
  }
  for (int round = 0; round < 24; ++round) {
    engine::Transform* moved = chain[static_cast<std::size_t>(round % 4)];
    const float f = static_cast<float>(round);
    moved->SetLocalPosition({0.3f * f, -0.0f, 1.7f - f});
    moved->SetLocalRotation(engine::EulerDegrees(13.0f * f, 7.0f - f, 29.0f * f));
    if (round % 3 == 0) moved->SetLocalScale({1.0f + 0.1f * f, 0.5f, 2.0f});
    for (std::size_t k = 0; k < chain.size(); ++k) {
      const engine::Transform* t = chain[(k + static_cast<std::size_t>(round)) % chain.size()];
      if ((round + static_cast<int>(k)) % 2) {
        (void)t->position();
      } else {
        (void)t->localToWorldMatrix();
      }
    }
    for (const engine::Transform* t : chain) {
      const Walked w = Walk(t);
      EXPECT_TRUE(engine::SameBits(t->localToWorldMatrix(), w.matrix)) << "round " << round;
      EXPECT_TRUE(engine::SameBits(t->position(), w.position)) << "round " << round;
      EXPECT_TRUE(engine::SameBits(t->rotation(), w.rotation)) << "round " << round;
      EXPECT_TRUE(engine::SameBits(t->lossyScale(), w.scale)) << "round " << round;
    }
  }
}

TEST_F(TransformTest, AKeptStampFollowsTheAncestorsOfItsNewParent) {
  // The stamp of `leaf` is read, then its branch moves under a pair nobody ever read:
  // a move of their root must still reach it.
  GameObject* root = GameObject::Create("root");
  GameObject* mid = GameObject::Create("mid");
  mid->transform()->SetParent(root->transform(), false);
  GameObject* branch = GameObject::Create("branch");
  GameObject* leaf = GameObject::Create("leaf");
  leaf->transform()->SetParent(branch->transform(), false);
  (void)leaf->transform()->ChangeStamp();
  branch->transform()->SetParent(mid->transform(), false);
  const std::uint64_t moved = engine::Transform::AdvanceEpoch();
  root->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(leaf->transform()->ChangeStamp(), moved);
  EXPECT_TRUE(engine::SameBits(leaf->transform()->position(), Vec3(1.0f, 2.0f, 3.0f)));
}

// The stamp every node would carry if each change stamped its whole subtree at once.
struct StampModel {
  std::vector<engine::Transform*> nodes;
  std::vector<std::uint64_t> stamps;
  void Stamp(const engine::Transform* moved, std::uint64_t epoch) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i]->IsChildOf(moved)) stamps[i] = epoch;
  }
};

TEST_F(TransformTest, StampsReadAsIfEveryChangeStampedItsWholeSubtree) {
  // A tree of twenty moved, turned, re-parented and read in a fixed pseudo-random order;
  // some stamps are read early, some late, some never until the end.
  StampModel model;
  std::uint64_t epoch = engine::Transform::AdvanceEpoch();
  for (int i = 0; i < 20; ++i) {
    GameObject* go = GameObject::Create("node" + std::to_string(i));
    if (i) go->transform()->SetParent(model.nodes[static_cast<std::size_t>((i - 1) / 3)], false);
    model.nodes.push_back(go->transform());
    model.stamps.push_back(epoch);
  }
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 600; ++round) {
    engine::Transform* t = model.nodes[next(20)];
    const float f = static_cast<float>(round + 1);  // every write is a change
    switch (next(6)) {
      case 0:
        t->SetLocalPosition({f, 0.5f * f, -f});
        model.Stamp(t, epoch);
        break;
      case 1:
        t->SetLocalRotation(engine::EulerDegrees(f, 2.0f * f, 0.0f));
        model.Stamp(t, epoch);
        break;
      case 2: {
        engine::Transform* to = model.nodes[next(20)];
        if (to == t->parent() || to == t || to->IsChildOf(t)) break;
        t->SetParent(to, next(2) == 0);
        model.Stamp(t, epoch);
        break;
      }
      case 3:
        (void)t->position();
        break;
      case 4:
        epoch = engine::Transform::AdvanceEpoch();
        break;
      default:
        break;
    }
    const std::size_t read = next(20);
    if (next(4) == 0) {
      EXPECT_EQ(model.nodes[read]->ChangeStamp(), model.stamps[read]) << "round " << round;
    }
  }
  for (std::size_t i = 0; i < model.nodes.size(); ++i) {
    EXPECT_EQ(model.nodes[i]->ChangeStamp(), model.stamps[i]) << "node " << i;
    EXPECT_TRUE(engine::SameBits(model.nodes[i]->position(), Walk(model.nodes[i]).position));
  }
}

}  // namespace
