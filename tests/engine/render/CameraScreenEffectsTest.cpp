// How the camera's effect components become the screen pass's settings, headless.
#include <gtest/gtest.h>

#include "engine/fx/PostProcessing.h"
#include "engine/fx/RainDropFilter.h"
#include "engine/render/ScreenEffects.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::ScreenEffects;
using engine::Vec3;

class CameraScreenEffectsTest : public testsupport::EngineTest {};

// One camera goes through four settings of its two components, and the shared ScreenEffects is
// read after each. Since the same object is reused, a value left over from the row before would
// show.
TEST_F(CameraScreenEffectsTest, CameraComponentsSetTheScreenPass) {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  auto* post = cam->AddComponent<engine::PostProcessing>();
  auto* rain = cam->AddComponent<engine::RainDropFilter>();
  post->colorGrading.saturation = 0.3f;
  post->colorGrading.contrast = 1.4f;
  post->colorGrading.tint = {1.0f, 0.5f, 0.25f, 1.0f};
  rain->dropSize = 2.0f;
  rain->speed = 0.5f;
  rain->dropCount = 96;
  // fade is what the filter asks for and wantFade what reaches the screen: 0 when the filter is
  // off, and 1.7 is cut to 1.
  struct Case {
    bool postOn, grading, rainOn;
    float fade;
    bool graded;
    float wantFade;
  };
  const std::vector<Case> cases = {{true, true, false, 0.8f, true, 0.0f},
                                   {true, false, true, 0.8f, false, 0.8f},
                                   {false, true, true, 1.7f, false, 1.0f},
                                   {false, false, false, 0.5f, false, 0.0f}};
  ScreenEffects& fx = ScreenEffects::Current();
  for (const Case& c : cases) {
    // A grade needs both flags: the component on and its grading on.
    post->Switch(c.postOn, c.grading);
    rain->SetEnabled(c.rainOn);
    rain->Fade = c.fade;
    // True in the last row too, where both components are off: having them is enough for the
    // camera to take over.
    EXPECT_TRUE(fx.FollowCamera(cam));
    EXPECT_EQ(fx.colorGrading, c.graded);
    EXPECT_FLOAT_EQ(fx.saturation, c.graded ? 0.3f : 1.0f);
    EXPECT_FLOAT_EQ(fx.contrast, c.graded ? 1.4f : 1.0f);
    EXPECT_EQ(fx.tint, c.graded ? Vec3(1.0f, 0.5f, 0.25f) : Vec3(1.0f));
    EXPECT_FLOAT_EQ(fx.rainFade, c.wantFade);
  }
  EXPECT_EQ(fx.RainShape(), Vec3(2.0f, 2.0f, 0.5f)) << "four times the drops, twice as dense";
}

// A false result from FollowCamera leaves hand-set values alone before a camera with effects has
// been followed, but puts the neutral ones back afterwards.
TEST_F(CameraScreenEffectsTest, HandSetValuesStayUntilACameraTakesOver) {
  ScreenEffects& fx = ScreenEffects::Current();
  engine::GameObject* bare = engine::GameObject::Create("Bare Camera");
  fx.rainFade = 0.6f;
  EXPECT_FALSE(fx.FollowCamera(bare));
  EXPECT_FALSE(fx.FollowCamera(nullptr));
  EXPECT_FLOAT_EQ(fx.rainFade, 0.6f) << "no components: what was set by hand stays";

  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  auto* post = cam->AddComponent<engine::PostProcessing>();
  post->Switch(true, true);
  EXPECT_TRUE(fx.FollowCamera(cam));
  EXPECT_TRUE(fx.colorGrading);
  // This camera has no rain filter, so the 0.6 set by hand is replaced by 0.
  EXPECT_FLOAT_EQ(fx.rainFade, 0.0f);
  // Back to a camera without effects: the grade it had must not linger.
  EXPECT_FALSE(fx.FollowCamera(bare));
  EXPECT_FALSE(fx.colorGrading);
  EXPECT_FLOAT_EQ(fx.saturation, 1.0f);
}

}  // namespace
