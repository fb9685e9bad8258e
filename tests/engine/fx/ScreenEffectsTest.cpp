/*
 * Checks the values that two camera effects report for use, rather than the ones stored in their
 * fields. Effective and EffectiveFade are read after the fields are set, and must already account
 * for switching off, out-of-range numbers and NaN. An effect that is off must read as neutral:
 * saturation 1 or fade 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/fx/PostProcessing.h"
#include "engine/fx/RainDropFilter.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::PostProcessing;
using engine::RainDropFilter;

class ScreenEffectsTest : public testsupport::EngineTest {};

TEST_F(ScreenEffectsTest, ColourGradingShowsOnlyWhenSwitchedOnWithItsOption) {
  struct Case {
    bool on, grading;
    bool graded;
  };
  const std::vector<Case> cases = {
      {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  auto* pp = GameObject::Create("Main Camera")->AddComponent<PostProcessing>();
  pp->colorGrading.saturation = 0.2f;
  for (const Case& c : cases) {
    pp->Switch(c.on, c.grading);
    EXPECT_EQ(pp->IsActiveAndEnabled(), c.on);
    const engine::ColorGradingSettings e = pp->Effective();
    EXPECT_EQ(e.enabled, c.graded);
    // 0.2 is set once before the loop; without grading, Effective must return the neutral 1 in its
    // place.
    EXPECT_FLOAT_EQ(e.saturation, c.graded ? 0.2f : 1.0f);
  }
}

TEST_F(ScreenEffectsTest, GradingValuesAreClampedForTheRenderer) {
  auto* pp = GameObject::Create("Main Camera")->AddComponent<PostProcessing>();
  pp->Switch(true, true);
  pp->colorGrading.saturation = -3.0f;
  pp->colorGrading.contrast = std::nanf("");
  pp->colorGrading.tint = {2.0f, 0.5f, -1.0f, 1.0f};
  const engine::ColorGradingSettings e = pp->Effective();
  // Negative saturation stops at 0, NaN contrast becomes the neutral 1, and tint is held to 0..1
  // per channel, so 2 gives 1 and -1 gives 0.
  EXPECT_EQ(e.saturation, 0.0f);
  EXPECT_EQ(e.contrast, 1.0f);
  EXPECT_EQ(e.tint, engine::Vec4(1.0f, 0.5f, 0.0f, 1.0f));
}

TEST_F(ScreenEffectsTest, RainDropsFadeOnlyWhileTheFilterIsOn) {
  auto* drops = GameObject::Create("Main Camera")->AddComponent<RainDropFilter>();
  struct Case {
    bool enabled;
    float fade, want;
  };
  const std::vector<Case> cases = {{true, 0.5f, 0.5f},  {true, 1.0f, 1.0f},
                                   {true, 1.5f, 1.0f},  {true, -0.5f, 0.0f},
                                   {false, 1.0f, 0.0f}, {true, std::nanf(""), 0.0f}};
  for (const Case& c : cases) {
    drops->SetEnabled(c.enabled);
    drops->Fade = c.fade;
    EXPECT_FLOAT_EQ(drops->EffectiveFade(), c.want) << c.enabled << " " << c.fade;
  }
}

}  // namespace
