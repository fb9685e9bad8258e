/*
 * Places a few colliders and asks the physics queries about them: single rays, ray lists, sphere
 * overlaps and a cheap test of whether a box has anything near it. Expected numbers follow from
 * the shapes, a unit box reaching 0.5 from its centre, and from the filters for length, layer mask
 * and triggers. Several queries come before any step, so they must see colliders that were just
 * added. Where a query is a shortcut for another, the fuller one is used to judge it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, RayLengthsAndMasks) {
  GameObject* floor = Floor();
  floor->SetLayer(LayerMask::LevelTriggers);
  struct Case {
    float length;
    int mask;
    bool hits;
  };
  const Case cases[] = {
      {4.9f, Physics::DefaultRaycastLayers, false},
      {5.1f, Physics::DefaultRaycastLayers, true},
      {Physics::Infinity, Physics::DefaultRaycastLayers, true},
      {10.0f, LayerMask::GetMask({"LevelTriggers"}), true},
      {10.0f, LayerMask::GetMask({"Motorcycle", "Stunts"}), false},
      {10.0f, 0, false},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // The direction has length 2 on purpose. Distances count in world units whatever its length:
    // 4.9 must miss a floor 5 below, though 4.9 times the raw vector would reach 9.8 down.
    const bool got = Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -2, 0), hit, c.length, c.mask);
    EXPECT_EQ(got, c.hits) << "length " << c.length << " mask " << c.mask;
    if (!got) continue;
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    ExpectNear(hit.point, Vec3(0, 0, 0), 1e-3f, "point");
    ExpectNear(hit.normal, Vec3(0, 1, 0), 1e-4f, "normal");
    EXPECT_EQ(hit.collider, floor->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.transform, floor->transform());
    // The floor has a collider but no Rigidbody, so the hit carries none.
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

TEST_F(QueryTest, AnyColliderNearSaysWhetherAQueryInTheBoxCouldFindAnything) {
  Box("wall", Vec3(0, 0, 0))->SetLayer(LayerMask::Stunts);
  GameObject* zone = Box("zone", Vec3(10, 0, 0));
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  // Without gravity the ball is still at its place after the step.
  Body(Ball("ball", Vec3(20, 0, 0)), 1.0f, false);
  Steps(1);
  using Q = QueryTriggerInteraction;
  struct Case {
    Vec3 at;
    int mask;
    Q triggers;
    bool near;
  };
  const Case cases[] = {
      {{0, 0, 0}, Physics::AllLayers, Q::Ignore, true},
      {{0, 0.55f, 0}, Physics::AllLayers, Q::Ignore, true},  // just above, within the margin
      {{0, 3, 0}, Physics::AllLayers, Q::Ignore, false},
      {{0, 0, 0}, ~LayerMask::Bit(LayerMask::Stunts), Q::Ignore, false},
      {{10, 0, 0}, Physics::AllLayers, Q::Ignore, false},
      {{10, 0, 0}, Physics::AllLayers, Q::Collide, true},
      {{20, 0, 0}, Physics::AllLayers, Q::Ignore, true},
  };
  for (const Case& c : cases) {
    const engine::Bounds box{c.at, Vec3(0.05f)};
    EXPECT_EQ(Physics::AnyColliderNear(box, c.mask, c.triggers), c.near)
        << c.at.x << "," << c.at.y << " mask " << c.mask;
    // Whenever it says no, a ray through the box finds nothing either.
    if (!c.near) {
      // The ray runs from 0.05 above the centre to 0.05 below. The check goes one way, since a
      // needless yes costs a wasted query while a wrong no would hide a hit.
      EXPECT_FALSE(
          Physics::Raycast(c.at + Vec3(0, 0.05f, 0), Vec3(0, -1, 0), 0.1f, c.mask, c.triggers));
    }
  }
}

TEST_F(QueryTest, TriggersAreIgnoredUnlessAskedFor) {
  Floor();
  GameObject* zone = Box("zone", Vec3(0, 2, 0), Vec3(2.0f));
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  RaycastHit hit;
  // The ray passes through the trigger zone without stopping and reports the floor behind it.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.transform->gameObject()->name(), "floor");
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10.0f,
                               Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.transform->gameObject()->name(), "zone");
  // The zone is 2 high around y 2, so its top is at 3, which is 2 below the start.
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
  // This changes what a query does when it names no trigger setting: the same call that found the
  // floor above now finds the zone.
  Physics::SetQueriesHitTriggers(true);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.transform->gameObject()->name(), "zone");
}

TEST_F(QueryTest, IgnoreRaycastLayerIsSkippedByDefault) {
  Floor()->SetLayer(LayerMask::IgnoreRaycast);
  // The default mask lacks this layer's bit, so the floor is there but not seen until AllLayers is
  // passed.
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, Physics::AllLayers));
}

TEST_F(QueryTest, TheVehiclesGroundRayIgnoresItsOwnCollider) {
  Floor();
  GameObject* vehicle = Box("vehicle", Vec3(0, 0.5f, 0), Vec3(1, 1, 2));
  vehicle->SetLayer(LayerMask::Motorcycle);
  auto* rb = Body(vehicle);
  Steps(30);
  // From the vehicle's origin, inside its own box, 0.3 along its own down direction.
  const Vec3 down = -vehicle->transform()->up();
  RaycastHit hit;
  // From 0.5 the ray ends at 0.2, short of the floor. It starts inside the vehicle's own box, and
  // a hit on that box would wrongly report ground.
  EXPECT_FALSE(Physics::Raycast(rb->position(), down, hit, 0.3f)) << "0.5 above the floor";
  // Now the floor is 0.25 below the origin, within the ray's 0.3.
  vehicle->transform()->SetPosition(Vec3(0, 0.25f, 0));
  // Hands the new position to the physics without a step; a step would also push the box out of
  // the slab it is sunk into.
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(vehicle->transform()->position(), down, hit, 0.3f));
  EXPECT_EQ(hit.transform->gameObject()->name(), "floor");
}

TEST_F(QueryTest, RaycastAllGivesEveryColliderNearestFirst) {
  // Made out of order, so a list in order of creation would fail the checks below.
  Box("far", Vec3(0, 0, 9));
  Box("near", Vec3(0, 0, 3));
  Box("mid", Vec3(0, 0, 6));
  auto hits = Physics::RaycastAll(Vec3(0.0f), Vec3(0, 0, 1), 20.0f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].transform->gameObject()->name(), "near");
  EXPECT_EQ(hits[1].transform->gameObject()->name(), "mid");
  EXPECT_EQ(hits[2].transform->gameObject()->name(), "far");
  // The mid box is centred at 6 and its near face is at 5.5.
  EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
  // The near box begins at 2.5 and the mid one at 5.5, so a length of 5 reaches just the first.
  EXPECT_EQ(Physics::RaycastAll(Vec3(0.0f), Vec3(0, 0, 1), 5.0f).size(), 1u);
}

TEST_F(QueryTest, RaysHitBodiesWhereTheyAreNow) {
  Floor();
  auto* rb = Body(Ball("ball", Vec3(3, 5, 0)));
  Steps(100);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(3, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, rb);
  // The ball has come to rest with its centre at 0.5, so its top is at 1; a ray against its
  // starting place would give 5.5.
  EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
}

TEST_F(QueryTest, MeshCollidersAreExactSurfaces) {
  auto mesh = std::make_shared<engine::Mesh>();
  // A ramp: a single quad tilted 45 degrees, rising along +Z.
  mesh->vertices = {{-1, 0, 0}, {1, 0, 0}, {1, 2, 2}, {-1, 2, 2}};
  // Two triangles share the diagonal from vertex 0 to vertex 2.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  GameObject* ramp = GameObject::Create("ramp");
  ramp->AddComponent<engine::MeshCollider>()->sharedMesh = mesh;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 1), Vec3(0, -1, 0), hit));
  // The ramp's height equals z, so at z 1 the surface is at 1. A box around the mesh would give 2.
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  // The normal of a 45 degree slope has a y of cos 45; its sign depends on which side is reported,
  // so it is left out.
  EXPECT_NEAR(std::abs(hit.normal.y), 0.7071f, 1e-3f);
  ramp->transform()->SetLocalScale(Vec3(1, 2, 1));
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 1), Vec3(0, -1, 0), hit));
  // Doubling y makes the height twice z, which is 2 at z 1.
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f) << "the scale reaches the mesh";
}

TEST_F(QueryTest, AMeshColliderWithoutAMeshIsReportedOnceAndLeftOut) {
  GameObject* g = GameObject::Create("ramp");
  auto* mc = g->AddComponent<engine::MeshCollider>();
  auto bad = std::make_shared<engine::Mesh>();
  bad->vertices = {{0, 0, 0}, {1, 0, 0}};
  // Index 7 points past the two vertices, so there is no whole triangle to build from.
  bad->indices = {0, 1, 7};
  mc->sharedMesh = bad;
  Steps(3);
  EXPECT_TRUE(LoggedError("MeshCollider on 'ramp'"));
  // Three steps met the bad mesh but it is reported once, so a broken asset does not fill the log.
  EXPECT_EQ(errorLines_.size(), 1u);
  EXPECT_EQ(World().ColliderCount(), 0);
  bad->vertices.push_back({0, 0, 1});
  bad->indices = {0, 1, 2};
  // The collider keeps the same mesh pointer, so the edit is announced by the mark, and the next
  // step tries the mesh again.
  bad->MarkChanged();
  Steps(1);
  EXPECT_EQ(World().ColliderCount(), 1);
}

TEST_F(QueryTest, OverlapSphereFindsWhatTouchesIt) {
  Box("a", Vec3(1, 0, 0));
  Box("b", Vec3(3, 0, 0));
  GameObject* c = Ball("c", Vec3(-2.2f, 0, 0));
  c->SetLayer(LayerMask::Motorcycle);
  Body(c, 1.0f, false);
  GameObject* zone = Box("zone", Vec3(0, 0, 2));
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  // Joins the names with nothing between them, so a comparison checks the order as well as the
  // set.
  auto names = [](const std::vector<engine::Collider*>& cs) {
    std::string s;
    for (auto* col : cs) s += col->gameObject()->name();
    return s;
  };
  // Nearest surfaces from the origin: a at 0.5, c at 2.2 - 0.5 = 1.7, b at 2.5. Radius 2 therefore
  // takes a and c, and the trigger zone at 1.5 is left out by default.
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0.0f), 2.0f)), "ac");
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0.0f), 2.0f, LayerMask::GetMask({"Motorcycle"}))),
            "c");
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0.0f), 2.0f, Physics::AllLayers,
                                         QueryTriggerInteraction::Collide)),
            "aczone");
  // The nearest surface is 0.5 away, so a radius of 0.3 touches nothing.
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0.0f), 0.3f)), "");
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0.0f), 3.0f)), "abc");
}

TEST_F(QueryTest, OverlapSphereAmongFindsWhatOverlapSphereFindsOfThoseOnly) {
  GameObject* a = Box("a", Vec3(1, 0, 0));
  GameObject* b = Box("b", Vec3(3, 0, 0));
  GameObject* c = Ball("c", Vec3(-2.2f, 0, 0));
  Body(c, 1.0f, false);
  GameObject* zone = Box("zone", Vec3(0, 0, 2));
  zone->GetComponent<engine::BoxCollider>()->isTrigger = true;
  // A body of two parts: its overlap is tested part by part.
  GameObject* rig = GameObject::Create("rig");
  rig->transform()->SetPosition(Vec3(0, 0, -2));
  for (float x : {-0.8f, 0.8f}) {
    GameObject* part = engine::Engine::Get().CreateObject("part", rig->transform());
    part->transform()->SetLocalPosition(Vec3(x, 0, 0));
    part->AddComponent<engine::BoxCollider>()->size = Vec3(0.5f);
  }
  Body(rig, 1.0f, false);
  Steps(1);
  std::vector<const engine::Collider*> all;
  // The list holds a, b, c and zone at 0 to 3, then the two parts of the rig at 4 and 5.
  for (GameObject* g : {a, b, c, zone}) all.push_back(g->GetComponent<engine::Collider>());
  for (auto* part : rig->GetComponentsInChildren<engine::BoxCollider>()) all.push_back(part);
  const QueryTriggerInteraction q = QueryTriggerInteraction::Collide;
  // The radii step through the scene: 0.3 touches nothing, 1.2 touches a, 2.0 everything but b,
  // and 3.0 all six. The nearest point of a rig part is about 1.83 away.
  for (float radius : {0.3f, 1.2f, 2.0f, 3.0f})
    for (std::size_t first = 0; first < all.size(); ++first)
      for (std::size_t count : {std::size_t{1}, std::size_t{2}, all.size()}) {
        // A run of count colliders from first, cut at the end of the list: first 5 with count 2
        // leaves just the last one.
        const std::vector<const engine::Collider*> among(
            all.begin() + first, all.begin() + std::min(all.size(), first + count));
        std::vector<engine::Collider*> want;
        // The expected list is the full query filtered down, so it keeps that query's order and
        // the comparison below checks order too.
        for (engine::Collider* c : World().OverlapSphere(Vec3(0.0f), radius, Physics::AllLayers, q))
          if (std::find(among.begin(), among.end(), c) != among.end()) want.push_back(c);
        EXPECT_EQ(World().OverlapSphereAmong(Vec3(0.0f), radius, Physics::AllLayers, q, among),
                  want)
            << "radius " << radius << " from " << first << " count " << count;
      }
  // One part of the rig is asked for and the other is not, though both lie within reach, so the
  // answer must be per collider and not per body.
  EXPECT_EQ(World().OverlapSphereAmong(Vec3(0.0f), 3.0f, Physics::AllLayers, q, {all[0], all[4]}),
            (std::vector<engine::Collider*>{const_cast<engine::Collider*>(all[0]),
                                            const_cast<engine::Collider*>(all[4])}));
}

TEST_F(QueryTest, ARayAskedOnlyWhetherItHitsAnswersAsTheFullRay) {
  // Stacked boxes, a trigger among them, one on another layer, a body: a ray down
  // through them meets several, starts inside some, and stops at the first one kept.
  for (int i = 0; i < 6; ++i) Box("box" + std::to_string(i), Vec3(0.3f * i, 0.6f * i, 0));
  Box("zone", Vec3(0, 2, 0))->GetComponent<engine::BoxCollider>()->isTrigger = true;
  Box("stunt", Vec3(1, 1, 0))->SetLayer(LayerMask::Stunts);
  Body(Ball("ball", Vec3(0.5f, 4, 0)), 1.0f, false);
  Steps(1);
  // A mask of 0 keeps nothing, so there both forms must agree on a miss.
  const int masks[] = {Physics::AllLayers, ~LayerMask::Bit(LayerMask::Stunts),
                       LayerMask::Bit(LayerMask::Stunts), 0};
  int hits = 0;
  for (int mask : masks)
    for (auto triggers : {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide})
      for (float x = -0.6f; x <= 2.2f; x += 0.2f)
        for (float y : {0.1f, 1.3f, 2.0f, 5.0f}) {
          RaycastHit hit;
          const bool full =
              Physics::Raycast(Vec3(x, y, 0), Vec3(0, -1, 0), hit, 6.0f, mask, triggers);
          EXPECT_EQ(Physics::Raycast(Vec3(x, y, 0), Vec3(0, -1, 0), 6.0f, mask, triggers), full)
              << x << "," << y << " mask " << mask;
          hits += full;
        }
  // Two queries that always miss would agree as well, so a good number of real hits is required.
  EXPECT_GT(hits, 50);
}

}  // namespace
}  // namespace physicstest
