/*
 * Checks how the carousel slides one tube out of the selected spot and another into it.
 * ScrollTubes(from, to) first puts both tubes at their starting spots and then moves them over
 * MoveDuration, so the tests read positions right after the call, during the move and after it.
 * The direction follows from whether the index rises or falls.
 */
#include "game/race_ui/ScrollerScript.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vec3;
using game::ScrollerScript;

// Three tubes and the three spots of the carousel: behind, selected, in front.
class ScrollerScriptTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scroller_ = engine_->CreateObject("Carousel")->AddComponent<ScrollerScript>();
    auto spot = [&](const char* name, Vec3 at) {
      engine::GameObject* g = engine_->CreateObject(name);
      g->transform()->SetPosition(at);
      return g->transform();
    };
    scroller_->BackWardPosiotion = spot("Back", {-5, 0, 0});
    scroller_->SelectedPosition = spot("Selected", {0, 0, 0});
    scroller_->ForwardPosition = spot("Forward", {5, 0, 0});
    scroller_->MoveDuration = 0.5f;
    // The tubes start at heights 10, 11 and 12, away from all three spots, so a tube that was
    // never moved can be told by its position.
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* tube = engine_->CreateObject("Tube" + std::to_string(i));
      tube->transform()->SetPosition({0, 10.0f + float(i), 0});
      scroller_->Tubes.push_back(tube);
    }
  }
  Vec3 At(int i) const {
    return scroller_->Tubes[static_cast<std::size_t>(i)]->transform()->position();
  }

  ScrollerScript* scroller_ = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(ScrollerScriptTest, UpTheListTheNewTubeComesFromTheFront) {
  scroller_->ScrollTubes(0, 2);
  ExpectNear(At(0), {0, 0, 0});
  ExpectNear(At(2), {5, 0, 0});
  // Half of the 0.5 s move: the old tube must be strictly between the two spots, whatever the
  // easing.
  Frames(1, 0.25f);
  EXPECT_LT(At(0).x, 0.0f);
  EXPECT_GT(At(0).x, -5.0f);
  // The total is now 1 s, twice the duration, so this also shows that the tubes stop at their
  // spots and do not run past them.
  Frames(3, 0.25f);
  ExpectNear(At(0), {-5, 0, 0});
  ExpectNear(At(2), {0, 0, 0});
  // Tube 1 takes no part in this scroll and keeps its starting place.
  ExpectNear(At(1), {0, 11, 0});
}

TEST_F(ScrollerScriptTest, DownTheListTheNewTubeComesFromBehind) {
  // A falling index mirrors the move: the new tube enters from the back spot and the old one
  // leaves to the front.
  scroller_->ScrollTubes(2, 1);
  ExpectNear(At(1), {-5, 0, 0});
  Frames(4, 0.25f);
  ExpectNear(At(2), {5, 0, 0});
  ExpectNear(At(1), {0, 0, 0});
}

TEST_F(ScrollerScriptTest, TheSameTubeOrOneOutsideTheListMovesNothing) {
  // Valid indices are 0 to 2, so 3 is one past the end and -1 is before the start. A bad index on
  // either side must leave both tubes alone, not just the one that is out of range.
  for (auto [from, to] : {std::pair{2, 2}, {0, 3}, {-1, 0}}) {
    scroller_->ScrollTubes(from, to);
    Frames(4, 0.25f);
    for (int i = 0; i < 3; ++i) ExpectNear(At(i), {0, 10.0f + float(i), 0});
  }
}

}  // namespace
