/*
 * Checks the track orders as lists of segment ids, then the segment templates those ids stand for
 * as built objects. The first test works on the order strings alone and applies placement rules to
 * neighbouring entries. The second builds the vehicle, hands it to the segment builder, and then
 * looks at triggers, layers and floor height. An id is one-based in both halves: a template sits
 * at index id - 1 of the middle segments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "content/TrackOrders.h"
#include "content/track/Segments.h"
#include "content/vehicle/VehicleTemplate.h"
#include "engine/core/Engine.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/spline/Spline.h"
#include "game/rider/constantForce.h"
#include "game/track/SplineEnterExit.h"
#include "tests/support/EngineFixture.h"

namespace {

// Splits at commas, so "3,1,12" gives 3, 1, 12, and an empty order gives an empty list. A piece
// that is empty or doesn't begin with a number makes std::stoi throw, which fails the test that
// called it.
std::vector<int> Entries(const std::string& order) {
  std::vector<int> out;
  std::stringstream in(order);
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::stoi(part));
  return out;
}

bool IsSlideOrZone(int t) {
  return t == content::kChute || t == content::kTwinSlide || t == content::kFallSlide ||
         t == content::kJetRun || t == content::kGeyser;
}

class SlideSegmentsTest : public testsupport::EngineTest {};

TEST_F(SlideSegmentsTest, TrackOrdersPutSlidesAndZonesWhereTheyCanBeRidden) {
  const content::TrackOrders& orders = content::GameTrackOrders();
  for (const auto* set : {&orders.career, &orders.challenge, &orders.third}) {
    int withFeature = 0;
    for (std::size_t level = 0; level < set->size(); ++level) {
      const std::vector<int> e = Entries((*set)[level]);
      const int n = static_cast<int>(e.size());
      // The revive checkpoint's segment: the middle of the course.
      const int reviveAt = static_cast<int>(std::ceil((n - 2) / 2.0));
      int features = 0;
      // The first and last entries are skipped, so only the middle of the course is judged. With n
      // = 12, pos runs from 1 to 10 and reviveAt is ceil(5.0) = 5, which leaves positions 1 to 4
      // for a geyser; with n = 13 it is ceil(5.5) = 6.
      for (int pos = 1; pos + 1 < n; ++pos) {
        const int t = e[static_cast<std::size_t>(pos)];
        // The first middle segment gets 0 as its predecessor, so the entry at index 0 is not held
        // to the ramp and drop rule.
        const int before = pos > 1 ? e[static_cast<std::size_t>(pos - 1)] : 0;
        if (IsSlideOrZone(t)) ++features;
        // The jet run counts as a feature but is left out here, so it may directly follow a ramp
        // or a drop.
        const bool entered = t == content::kChute || t == content::kTwinSlide ||
                             t == content::kFallSlide || t == content::kGeyser;
        EXPECT_FALSE(entered && (before == content::kRamp || before == content::kDrop))
            << "level " << level + 1 << ": " << (*set)[level];
        EXPECT_FALSE(t == content::kGeyser && pos >= reviveAt)
            << "a spent geyser would stand in a revived vehicle's way, level " << level + 1;
      }
      // Levels count from zero here, so this covers levels 1 to 3 as the messages print them.
      if (level < 3) {
        EXPECT_LE(features, 1) << "the first levels stay simple";
      }
      if (level >= 3 && features > 0) ++withFeature;
    }
    EXPECT_GE(withFeature, 24) << "most courses past the first few have a slide or a zone";
  }
}

TEST_F(SlideSegmentsTest, SlidesHaveTriggersAndAFloorTheGroundRaySees) {
  engine::GameObject* vehicle = content::BuildVehicleTemplate();
  const content::SegmentTemplates t = content::BuildSegmentTemplates(vehicle);
  for (int id : {content::kChute, content::kTwinSlide, content::kFallSlide}) {
    engine::GameObject* seg =
        engine::Instantiate(t.middle[static_cast<std::size_t>(id - 1)].get(),
                            engine::Vec3(0.0f, 0.0f, 100.0f * id), engine::Quat(1, 0, 0, 0));
    // A trigger of any type but Enter counts as an exit.
    int entries = 0, exits = 0;
    for (auto* trigger : seg->GetComponentsInChildren<game::SplineEnterExit>()) {
      EXPECT_EQ(trigger->gameObject()->layer(), engine::LayerMask::LevelTriggers);
      EXPECT_TRUE(trigger->GetComponent<engine::Collider>()->isTrigger);
      EXPECT_GT(trigger->splineSpeed, 10.0f);
      (trigger->splineType == game::SplineType::Enter ? entries : exits) += 1;
    }
    EXPECT_EQ(entries, 1) << seg->name();
    EXPECT_EQ(exits, 1) << seg->name();
    // No frame runs between placing the segment and casting the rays, so the colliders must be
    // brought to their new positions by hand.
    engine::Physics::SyncTransforms();
    for (auto* spline : seg->GetComponentsInChildren<engine::Spline>()) {
      for (float f : {0.1f, 0.5f, 0.9f}) {
        engine::RaycastHit hit;
        // The spline has to run one ride height above the slide's floor, within 0.03, since the
        // ray starts on the spline and points straight down.
        const engine::Vec3 p = spline->InterpolateWorld(f);
        ASSERT_TRUE(engine::Physics::Raycast(p, {0, -1, 0}, hit, 0.3f))
            << seg->name() << " at " << f;
        EXPECT_EQ(hit.collider->gameObject()->layer(), engine::LayerMask::Slides);
        EXPECT_NEAR(hit.distance, content::kVehicleRideHeight, 0.03f);
      }
    }
  }
  for (int id : {content::kJetRun, content::kGeyser}) {
    // The zones are read from the template itself, as no ray is cast at them and no placed copy is
    // needed.
    engine::GameObject* seg = t.middle[static_cast<std::size_t>(id - 1)].get();
    auto zones = seg->GetComponentsInChildren<game::constantForce>();
    ASSERT_EQ(zones.size(), 1u) << seg->name();
    EXPECT_EQ(zones[0]->forceApply,
              id == content::kJetRun ? game::ForceType::oneTime : game::ForceType::Constant);
    EXPECT_EQ(zones[0]->gameObject()->layer(), engine::LayerMask::LevelTriggers);
    EXPECT_TRUE(zones[0]->ParticlesBoost);
  }
}

}  // namespace
