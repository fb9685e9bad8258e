/*
 * Drives a vehicle at arches taken from the segment templates and watches one part of each for
 * movement. Each case builds its own segment and records the part's placement at rest, then
 * compares against that record twice: during the approach, where nothing may move, and during the
 * crossing, where something must.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/track/Segments.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/RiderScene.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

class CelebrationsTest : public testsupport::EngineTest {};

struct Placement {
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
};

Placement Of(const Transform* t) {
  return {t->localPosition(), t->localEulerAngles(), t->localScale()};
}

bool Moved(const Placement& a, const Placement& b) {
  // Any one of the three differences is enough, because a part may slide, turn or only change
  // size. A shift of 0.03 with a turn of half a degree still counts as rest.
  return glm::length(a.position - b.position) > 0.05f || glm::length(a.euler - b.euler) > 1.0f ||
         glm::length(a.scale - b.scale) > 0.02f;
}

// Riding under the start line, a mid-course checkpoint and the finish arch sets their
// parts moving, and nothing moves before the vehicle gets there.
TEST_F(CelebrationsTest, CrossingAnArchPlaysItsCelebration) {
  struct Case {
    const char* segment;
    const char* arch;
    const char* part;  // a part the celebration moves
  };
  const Case cases[] = {
      {"StartPool", "StartLine", "Banner"},
      {"Straight", "Checkpoint", "PennantLeft"},
      {"FinishPool", "FinishArch", "CheckBand"},
      {"FinishLagoon", "FinishArch", "CelebrationFlagRight"},
  };
  for (const Case& c : cases) {
    StartOver();
    const std::string what = std::string(c.segment) + " " + c.part;
    const content::SegmentTemplates t =
        content::BuildSegmentTemplates(engine_->CreateTemplate("Vehicle"));
    GameObject* source = nullptr;
    for (const auto* list : {&t.start, &t.middle, &t.end})
      for (const auto& s : *list)
        if (s && s->name() == c.segment) source = s.get();
    ASSERT_TRUE(source) << what;
    GameObject* segment = engine::Instantiate(source);
    Transform* arch = segment->transform()->FindDeep(c.arch);
    ASSERT_TRUE(arch) << what;
    // Activated by hand so that the case does not depend on whether the template leaves this arch
    // switched off.
    arch->gameObject()->SetActive(true);
    Transform* part = arch->FindDeep(c.part);
    ASSERT_TRUE(part) << what;
    ridertest::Water();
    const float archZ = arch->position().z;
    ridertest::Vehicle v = ridertest::MakeVehicle({0.0f, 0.15f, archZ - 6.0f});
    Frames(3);
    const Placement rest = Of(part);
    v.body->SetVelocity({0.0f, 0.0f, 10.0f});
    while (v.root->transform()->position().z < archZ - 3.5f) {
      // The speed is set again on each frame so that nothing that slows the vehicle can stretch
      // the approach.
      v.body->SetVelocity({0.0f, 0.0f, 10.0f});
      Frames(1);
    }
    EXPECT_FALSE(Moved(rest, Of(part))) << what << " moved before the vehicle got there";
    bool moved = false;
    // Stops at the first movement seen, since a part that swings back to rest would look unmoved
    // if it were checked only at the end.
    for (int i = 0; i < 60 && !moved; ++i) {
      v.body->SetVelocity({0.0f, 0.0f, 10.0f});
      Frames(1);
      moved = Moved(rest, Of(part));
    }
    EXPECT_TRUE(moved) << what << " did not celebrate";
  }
}

}  // namespace
