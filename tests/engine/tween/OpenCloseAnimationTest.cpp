/*
 * Drives an open/close component through its alpha and scale modes and checks the value shown, the
 * state reported and the finish events. Cover() builds a half-second linear fade and records each
 * event in heard. The tests then toggle it, step frames and read alpha or scale back. Frame counts
 * work out at 120 a second, so 60 frames span the fade and 30 reach its middle.
 */
#include "engine/tween/OpenCloseAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::OpenCloseAnimation;

class OpenCloseAnimationTest : public testsupport::EngineTest {
 protected:
  // A fade cover: covering when closed, see-through when open; starts covering.
  OpenCloseAnimation* Cover() {
    GameObject* obj = GameObject::Create("FadePanel");
    auto* anim = obj->AddComponent<OpenCloseAnimation>();
    anim->openAlpha = 0.0f;
    anim->closedAlpha = 1.0f;
    anim->duration = 0.5f;
    anim->ease = engine::Ease::Linear;
    // The start state is settled before the listener is added, so nothing from this call can land
    // in heard.
    anim->SetOpenImmediate(false);
    anim->onFinished.AddListener([this](bool open) { heard.push_back(open); });
    return anim;
  }
  float Alpha(OpenCloseAnimation* a) { return a->GetComponent<engine::CanvasGroup>()->alpha(); }
  bool Blocks(OpenCloseAnimation* a) {
    return a->GetComponent<engine::CanvasGroup>()->blocksRaycasts;
  }
  std::vector<bool> heard;
};

TEST_F(OpenCloseAnimationTest, EachToggleSwitchesStateOverTheDuration) {
  OpenCloseAnimation* cover = Cover();
  EXPECT_FALSE(cover->isOpen());
  EXPECT_FLOAT_EQ(Alpha(cover), 1.0f);
  EXPECT_TRUE(Blocks(cover));

  cover->Toggle();  // reveal
  EXPECT_TRUE(cover->isOpen());
  Frames(30);
  EXPECT_NEAR(Alpha(cover), 0.5f, 1e-3f);
  EXPECT_TRUE(cover->IsAnimating());
  Frames(30);
  EXPECT_NEAR(Alpha(cover), 0.0f, 1e-4f);
  EXPECT_FALSE(Blocks(cover));  // a see-through cover lets clicks through

  cover->Toggle();  // cover again
  EXPECT_FALSE(cover->isOpen());
  // Clicks are blocked again as soon as closing starts, before a frame has run, while the cover is
  // still see-through.
  EXPECT_TRUE(Blocks(cover));
  Frames(60);
  EXPECT_NEAR(Alpha(cover), 1.0f, 1e-4f);
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(OpenCloseAnimationTest, ReversingHalfWayTakesHalfTheTimeAndRunsWhilePaused) {
  OpenCloseAnimation* cover = Cover();
  // With game time stopped, the fade can advance on real time alone.
  engine::Time::SetTimeScale(0.0f);
  cover->Toggle();
  Frames(30);
  EXPECT_NEAR(Alpha(cover), 0.5f, 1e-3f);
  cover->Toggle();
  // Alpha went from 1 to 0.5 and has half the range to return, so the way back takes 30 frames,
  // not 60, and 15 of them give 0.75. The interrupted opening raises no event, which leaves a
  // single false in heard.
  Frames(15);
  EXPECT_NEAR(Alpha(cover), 0.75f, 1e-3f);
  Frames(15);
  EXPECT_NEAR(Alpha(cover), 1.0f, 1e-4f);
  EXPECT_FALSE(cover->IsAnimating());
  EXPECT_EQ(heard, (std::vector<bool>{false}));
}

TEST_F(OpenCloseAnimationTest, ScalePopupGrowsOpenAndShrinksClosed) {
  GameObject* obj = GameObject::Create("popup");
  auto* pop = obj->AddComponent<OpenCloseAnimation>();
  pop->mode = OpenCloseAnimation::Mode::Scale;
  pop->duration = 0.2f;
  pop->SetOpenImmediate(false);
  EXPECT_EQ(obj->transform()->localScale(), engine::Vec3(0.0f));
  pop->Open();
  // 24 frames are the whole 0.2 s. No ease is set here, so the checks stay at the end value, which
  // no curve shape affects.
  Frames(24);
  EXPECT_NEAR(obj->transform()->localScale().x, 1.0f, 1e-4f);
  pop->Open();  // already open: stays
  Frames(5);
  EXPECT_NEAR(obj->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(pop->isOpen());
}

}  // namespace
