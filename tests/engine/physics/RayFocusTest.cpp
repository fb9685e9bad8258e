#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;

// A small fixed sequence, the same on every machine.
class Draws {
 public:
  float Next(float lo, float hi) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    const float u = static_cast<float>(state_ >> 40) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * u;
  }

 private:
  std::uint64_t state_ = 12345;
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(const Vec3& a, const Vec3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

struct Answer {
  bool hit = false;
  RaycastHit at;
};

struct Ray {
  Vec3 from, direction;
  float length;
};

class RayFocusTest : public PhysicsTest {
 protected:
  // Boxes of every size and turn, tiles side by side at one height (a ray down their
  // shared edge hits two at the same distance: the first one met wins), a trigger, a box
  // on another layer, and balls falling onto it all.
  void BuildCourse() {
    Draws d;
    for (int i = 0; i < 240; ++i) {
      GameObject* g = Box("box", Vec3(d.Next(-20, 20), d.Next(-3, 2), d.Next(-20, 20)),
                          Vec3(d.Next(0.2f, 4), d.Next(0.1f, 3), d.Next(0.2f, 4)));
      g->transform()->SetRotation(
          engine::Quat(Vec3(d.Next(-0.4f, 0.4f), d.Next(-3, 3), d.Next(-0.4f, 0.4f))));
    }
    for (int x = 0; x < 6; ++x)
      for (int z = 0; z < 6; ++z) Box("tile", Vec3(x + 0.5f, 4.0f, z + 0.5f), Vec3(1, 0.2f, 1));
    Box("zone", Vec3(2, 6, 2), Vec3(3, 1, 3))->GetComponent<engine::BoxCollider>()->isTrigger =
        true;
    Box("stunt", Vec3(-2, 6, -2), Vec3(3, 1, 3))->SetLayer(LayerMask::Stunts);
    for (int i = 0; i < 6; ++i) Body(Ball("ball", Vec3(d.Next(-5, 5), 8, d.Next(-5, 5))));
    Steps(20);
  }

  Answer Cast(const Ray& r, int mask, QueryTriggerInteraction triggers) {
    Answer a;
    a.hit = World().Raycast(r.from, r.direction, &a.at, r.length, mask, triggers);
    return a;
  }

  static void ExpectSame(const Answer& focused, const Answer& walked, const std::string& what) {
    ASSERT_EQ(focused.hit, walked.hit) << what;
    if (!walked.hit) return;
    EXPECT_TRUE(SameBits(focused.at.distance, walked.at.distance)) << what;
    EXPECT_TRUE(SameBits(focused.at.point, walked.at.point)) << what;
    EXPECT_TRUE(SameBits(focused.at.normal, walked.at.normal)) << what;
    EXPECT_EQ(focused.at.collider, walked.at.collider) << what;
    EXPECT_EQ(focused.at.rigidbody, walked.at.rigidbody) << what;
  }

  // Eight rays straight down near one spot, as the landing forecast casts them, a ray
  // across the stretch's box, and the box they span.
  static std::vector<Ray> Stretch(Draws& d, Vec3& lo, Vec3& hi) {
    const Vec3 start(d.Next(-8, 8), d.Next(-1, 9), d.Next(-8, 8));
    std::vector<Ray> rays;
    for (int i = 0; i < 8; ++i) {
      // Every other stretch lies on the tiles' shared edges.
      Vec3 from = start + Vec3(0.1f * i, -0.05f * i, 0.07f * i);
      if (static_cast<int>(start.x * 10) % 2 == 0) from.x = std::round(from.x);
      rays.push_back({from, Vec3(0, -1, 0), d.Next(0.5f, 3)});
    }
    lo = hi = rays[0].from;
    for (const Ray& r : rays) {
      const Vec3 end = r.from + r.direction * r.length;
      lo = glm::min(lo, glm::min(r.from, end));
      hi = glm::max(hi, glm::max(r.from, end));
    }
    rays.push_back({lo, hi - lo, 0.99f * glm::length(hi - lo)});
    return rays;
  }
};

TEST_F(RayFocusTest, FocusedRaysAnswerAsTheTreeWalkDoes) {
  BuildCourse();
  struct Look {
    int mask;
    QueryTriggerInteraction triggers;
  };
  const Look looks[] = {
      {Physics::AllLayers, QueryTriggerInteraction::Collide},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore},
      {~LayerMask::Bit(LayerMask::Stunts), QueryTriggerInteraction::Ignore},
  };
  Draws d;
  int focusedStretches = 0, hits = 0;
  for (int s = 0; s < 300; ++s) {
    const Look& look = looks[s % 3];
    Vec3 lo, hi;
    const std::vector<Ray> rays = Stretch(d, lo, hi);
    std::vector<Answer> walked;
    for (const Ray& r : rays) walked.push_back(Cast(r, look.mask, look.triggers));
    const std::uint64_t before = World().FocusedRayCount();
    bool near = World().FocusRays(lo, hi, look.mask, look.triggers);
    if (s % 2) {
      // The same box found within the focus of a bigger one.
      World().EndFocus();
      const Vec3 grow(d.Next(0, 3), d.Next(0, 3), d.Next(0, 3));
      if (World().FocusRays(lo - grow, hi + Vec3(grow.z, grow.x, grow.y), look.mask, look.triggers))
        EXPECT_EQ(World().NarrowFocus(lo, hi, look.mask, look.triggers), near) << "stretch " << s;
      else
        EXPECT_FALSE(near) << "stretch " << s;
      near = near && World().NarrowFocus(lo, hi, look.mask, look.triggers);
    }
    if (!near) {
      // Nothing near: none of the rays can hit anything.
      for (const Answer& a : walked) EXPECT_FALSE(a.hit) << "stretch " << s;
      continue;
    }
    ++focusedStretches;
    for (std::size_t i = 0; i < rays.size(); ++i) {
      ExpectSame(Cast(rays[i], look.mask, look.triggers), walked[i],
                 "stretch " + std::to_string(s) + " ray " + std::to_string(i));
      hits += walked[i].hit;
    }
    // A ray outside the box is cast as always.
    const Ray outside{hi + Vec3(0, 1, 0), Vec3(0, -1, 0), 0.5f};
    ExpectSame(Cast(outside, look.mask, look.triggers), Cast(outside, look.mask, look.triggers),
               "outside");
    World().EndFocus();
    EXPECT_EQ(World().FocusedRayCount() - before, rays.size()) << "stretch " << s;
  }
  EXPECT_GT(focusedStretches, 100);
  EXPECT_GT(hits, 300);
  EXPECT_FALSE(LoggedError("RayFocus"));
}

TEST_F(RayFocusTest, AFocusEndsWhenTheWorldMoves) {
  BuildCourse();
  GameObject* mover = Box("mover", Vec3(1, -1, 1));
  Steps(1);
  const Ray down{Vec3(1, 9, 1), Vec3(0, -1, 0), 20.0f};
  const Vec3 lo(1, -11, 1), hi(1, 9, 1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(World().FocusRays(lo, hi, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    const std::uint64_t before = World().FocusedRayCount();
    Cast(down, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(World().FocusedRayCount(), before + 1);
    // A box moved by code and a step change the trees: the focus is no longer used.
    mover->transform()->SetPosition(Vec3(1, -1.0f - i, 1));
    Steps(1);
    const Answer after = Cast(down, Physics::AllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(World().FocusedRayCount(), before + 1);
    World().EndFocus();
    ExpectSame(after, Cast(down, Physics::AllLayers, QueryTriggerInteraction::Ignore), "after");
  }
  // A collider that a sync takes in ends it too, step or no step, and the ray finds it.
  ASSERT_TRUE(World().FocusRays(lo, hi, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  GameObject* late = Box("late", Vec3(1, 8, 1));
  World().SyncTransforms();
  const std::uint64_t before = World().FocusedRayCount();
  const Answer found = Cast(down, Physics::AllLayers, QueryTriggerInteraction::Ignore);
  EXPECT_EQ(World().FocusedRayCount(), before);
  ASSERT_TRUE(found.hit);
  EXPECT_EQ(found.at.collider, late->GetComponent<engine::BoxCollider>());
  World().EndFocus();
  // With no focus to narrow, NarrowFocus focuses afresh.
  ASSERT_TRUE(World().NarrowFocus(lo, hi, Physics::AllLayers, QueryTriggerInteraction::Ignore));
  const std::uint64_t fresh = World().FocusedRayCount();
  ExpectSame(Cast(down, Physics::AllLayers, QueryTriggerInteraction::Ignore), found, "fresh");
  EXPECT_EQ(World().FocusedRayCount(), fresh + 1);
  World().EndFocus();
  EXPECT_FALSE(LoggedError("RayFocus"));
}

TEST_F(RayFocusTest, YesNoRaysAnswerAsClosestRaysDo) {
  BuildCourse();
  struct Look {
    int mask;
    QueryTriggerInteraction triggers;
  };
  const Look looks[] = {
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore},
      {Physics::AllLayers, QueryTriggerInteraction::Collide},
      {~LayerMask::Bit(LayerMask::Stunts), QueryTriggerInteraction::Ignore},
  };
  Draws d;
  const std::uint64_t before = World().FirstTriedRayCount();
  int hits = 0, removed = 0;
  // A walk over the course looking down, as a vehicle's ground test does, with the balls
  // rolling on and now and then the collider just found taken away.
  Vec3 at(d.Next(-6, 6), 5, d.Next(-6, 6));
  for (int i = 0; i < 900; ++i) {
    const Look& look = looks[(i / 150) % 3];
    at += Vec3(d.Next(-0.3f, 0.3f), d.Next(-0.2f, 0.2f), d.Next(-0.3f, 0.3f));
    at = glm::clamp(at, Vec3(-8, -2, -8), Vec3(8, 7, 8));
    const Ray r{at, Vec3(0, -1, 0), d.Next(0.3f, 4)};
    const Answer closest = Cast(r, look.mask, look.triggers);
    const bool any =
        World().Raycast(r.from, r.direction, nullptr, r.length, look.mask, look.triggers);
    ASSERT_EQ(any, closest.hit) << "ray " << i;
    hits += any;
    if (i % 20 == 19) Steps(1);
    if (i % 97 == 96 && closest.hit && !closest.at.rigidbody) {
      engine::Destroy(closest.at.collider->gameObject());
      Steps(1);
      ++removed;
    }
  }
  EXPECT_GT(hits, 200);
  EXPECT_GT(removed, 2);
  EXPECT_GT(World().FirstTriedRayCount() - before, 300u);
  EXPECT_FALSE(LoggedError("PhysicsWorld"));
}

TEST_F(RayFocusTest, YesNoRaysOverAMeshAnswerAsClosestRaysDo) {
  // A chute: a half pipe of triangles along a bend, turned and lifted, and a box in it.
  auto mesh = std::make_shared<engine::Mesh>();
  constexpr int kRings = 60, kAround = 9;
  for (int i = 0; i < kRings; ++i) {
    const float z = 0.7f * i, bend = 0.002f * z * z;
    for (int k = 0; k < kAround; ++k) {
      const float a = -1.4f + 2.8f * k / (kAround - 1);
      mesh->vertices.push_back({bend + 1.5f * std::sin(a), 1.5f - 1.5f * std::cos(a), z});
    }
  }
  for (int i = 0; i + 1 < kRings; ++i)
    for (int k = 0; k + 1 < kAround; ++k) {
      const auto at = [](int ring, int around) {
        return static_cast<std::uint32_t>(ring * kAround + around);
      };
      for (std::uint32_t v :
           {at(i, k), at(i + 1, k), at(i + 1, k + 1), at(i, k), at(i + 1, k + 1), at(i, k + 1)})
        mesh->indices.push_back(v);
    }
  GameObject* chute = GameObject::Create("chute");
  chute->transform()->SetPosition(Vec3(3, 2, -10));
  chute->transform()->SetRotation(engine::Quat(Vec3(0.1f, 0.3f, 0.05f)));
  chute->AddComponent<engine::MeshCollider>()->sharedMesh = mesh;
  Box("crate", chute->transform()->TransformPoint(Vec3(0, 0.3f, 20)), Vec3(0.6f));
  Steps(2);
  Draws d;
  const std::uint64_t before = World().FirstTriedRayCount();
  int hits = 0;
  // A ride down the chute looking down, now low over its floor, now high above it.
  for (int i = 0; i < 600; ++i) {
    const float along = 0.065f * i;
    const float height = (i / 40) % 3 == 2 ? d.Next(0.5f, 3) : d.Next(0.02f, 0.4f);
    const Vec3 local(0.002f * along * along + d.Next(-0.6f, 0.6f), height, along);
    const Ray r{chute->transform()->TransformPoint(local), Vec3(0, -1, 0), d.Next(0.3f, 0.8f)};
    const Answer closest = Cast(r, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(World().Raycast(r.from, r.direction, nullptr, r.length, Physics::DefaultRaycastLayers,
                              QueryTriggerInteraction::Ignore),
              closest.hit)
        << "ray " << i;
    hits += closest.hit;
  }
  EXPECT_GT(hits, 250);
  EXPECT_GT(World().FirstTriedRayCount() - before, 200u);
  EXPECT_FALSE(LoggedError("PhysicsWorld"));
}

}  // namespace
}  // namespace physicstest
