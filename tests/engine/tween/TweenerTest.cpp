/*
 * Checks tweens that live as components on the object they move: play direction, end styles,
 * delay, time scale and enabling. Slide() builds a position tween that begins on its own, counts
 * finishes in a shared member, and leaves duration and curve at their defaults. The expected
 * numbers therefore depend on a default of 1 second and a linear course, where x is ten times the
 * seconds played.
 */
#include "engine/tween/Tweener.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Tweener;
using engine::TweenPosition;
using engine::Vec3;

class TweenerTest : public testsupport::EngineTest {
 protected:
  // A 1-second slide from x 0 to x 10.
  TweenPosition* Slide(Tweener::Style style = Tweener::Style::Once) {
    GameObject* obj = GameObject::Create("popup");
    auto* t = obj->AddComponent<TweenPosition>();
    t->from = {0, 0, 0};
    t->to = {10, 0, 0};
    t->style = style;
    t->onFinished.AddListener([this] { ++finished; });
    return t;
  }
  float X(TweenPosition* t) { return t->transform()->localPosition().x; }
  // Rounds to the nearest frame at 120 frames a second, so 0.25 s gives 30.
  void Seconds(float s) { Frames(static_cast<int>(s * 120.0f + 0.5f)); }
  int finished = 0;
};

TEST_F(TweenerTest, ForwardRunsOverItsDurationAndStopsAtTheEnd) {
  TweenPosition* t = Slide();
  Seconds(0.5f);
  EXPECT_NEAR(X(t), 5.0f, 1e-3f);
  EXPECT_TRUE(t->IsEnabled());
  Seconds(0.5f);
  EXPECT_NEAR(X(t), 10.0f, 1e-4f);
  // The component switches itself off on arrival, which is why the extra half second below raises
  // no second finish.
  EXPECT_FALSE(t->IsEnabled());
  EXPECT_EQ(finished, 1);
  Seconds(0.5f);
  EXPECT_EQ(finished, 1);
}

TEST_F(TweenerTest, ReverseContinuesFromWhereItStands) {
  TweenPosition* t = Slide();
  // Turning round at x 6 leaves 0.6 s of way back: 0.3 s later x is 3, and after another 0.3 s it
  // is 0. The forward run was cut short, so the one finish counted comes from arriving at the
  // start.
  Seconds(0.6f);
  t->PlayReverse();
  EXPECT_EQ(t->direction(), -1);
  Seconds(0.3f);
  EXPECT_NEAR(X(t), 3.0f, 1e-3f);
  Seconds(0.3f);
  EXPECT_NEAR(X(t), 0.0f, 1e-4f);
  EXPECT_EQ(finished, 1);
  t->PlayForward();  // from the start again, 1 s to the end
  Seconds(0.25f);
  EXPECT_NEAR(X(t), 2.5f, 1e-3f);
}

TEST_F(TweenerTest, StylesAfterRunningPastTheEnd) {
  struct Case {
    Tweener::Style style;
    float seconds;
    float x;
    int direction;
  };
  // Loop jumps back to the start, so 2.75 s is three quarters into the third pass, x 7.5. PingPong
  // turns round: 1.5 s is halfway back with direction -1, and 2.25 s is a quarter into the third
  // leg, forward again.
  const Case cases[] = {
      {Tweener::Style::Loop, 1.25f, 2.5f, 1},     {Tweener::Style::Loop, 2.75f, 7.5f, 1},
      {Tweener::Style::PingPong, 1.5f, 5.0f, -1}, {Tweener::Style::PingPong, 2.25f, 2.5f, 1},
      {Tweener::Style::Once, 1.5f, 10.0f, 1},
  };
  for (const Case& c : cases) {
    engine_ = &engine::Engine::Reset();
    // The counter belongs to the fixture and outlives the engine reset, so each row has to clear
    // it.
    finished = 0;
    TweenPosition* t = Slide(c.style);
    Seconds(c.seconds);
    EXPECT_NEAR(X(t), c.x, 1e-3f) << static_cast<int>(c.style) << " at " << c.seconds;
    EXPECT_EQ(t->direction(), c.direction) << static_cast<int>(c.style);
    EXPECT_EQ(finished, c.style == Tweener::Style::Once ? 1 : 0);
  }
}

TEST_F(TweenerTest, GameTimeTweensStopAtTimeScaleZeroAndRealTimeOnesGoOn) {
  TweenPosition* game = Slide();
  TweenPosition* real = Slide();
  real->ignoreTimeScale = true;
  engine::Time::SetTimeScale(0.0f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(X(game), 0.0f);
  EXPECT_NEAR(X(real), 5.0f, 1e-3f);
  engine::Time::SetTimeScale(0.5f);
  // Half speed for 0.5 s is 0.25 s of game time, which brings the first tween to 2.5 while the
  // real-time one completes.
  Seconds(0.5f);
  EXPECT_NEAR(X(game), 2.5f, 1e-3f);
  EXPECT_NEAR(X(real), 10.0f, 1e-4f);
}

TEST_F(TweenerTest, DelayWaitsEachTimeItIsPlayed) {
  TweenPosition* t = Slide();
  t->delay = 0.5f;
  t->PlayForward();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(X(t), 0.0f);
  EXPECT_TRUE(t->IsDelaying());
  Seconds(0.5f);
  EXPECT_NEAR(X(t), 5.0f, 1e-3f);
  t->PlayReverse();
  // Playing in reverse starts the 0.5 s wait anew. Of the 0.75 s that follow, 0.5 s are waiting
  // and 0.25 s are movement, from 5 down to 2.5.
  Seconds(0.25f);
  EXPECT_NEAR(X(t), 5.0f, 1e-3f);  // still waiting
  Seconds(0.5f);
  EXPECT_NEAR(X(t), 2.5f, 1e-3f);
}

TEST_F(TweenerTest, ResetToBeginningAndDisabledTweensStayPut) {
  TweenPosition* t = Slide();
  Seconds(0.5f);
  t->SetEnabled(false);
  Seconds(0.5f);
  EXPECT_NEAR(X(t), 5.0f, 1e-3f);
  // The reset writes the start value at once, even though the component is disabled and no frame
  // runs.
  t->ResetToBeginning();
  EXPECT_FLOAT_EQ(X(t), 0.0f);
  EXPECT_FLOAT_EQ(t->tweenFactor(), 0.0f);
}

TEST_F(TweenerTest, RotationBlendsAnglesForAFullTurnAndScaleShrinks) {
  GameObject* coin = GameObject::Create("coin");
  auto* spin = coin->AddComponent<engine::TweenRotation>();
  spin->from = coin->transform()->localEulerAngles();
  // A full turn starts and ends at the same orientation, so blending orientations would show no
  // movement. Blending the angles passes -90 after a quarter of the time, read back as 270, and
  // -180 at half, read back as 180.
  spin->to = spin->from + Vec3(0, -360, 0);
  spin->duration = 0.5f;
  auto* shrink = coin->AddComponent<engine::TweenScale>();
  shrink->SetStartToCurrentValue();
  shrink->to = {0, 0, 0};
  shrink->duration = 0.5f;
  Seconds(0.125f);
  EXPECT_NEAR(coin->transform()->localEulerAngles().y, 270.0f, 1e-2f);
  Seconds(0.125f);
  EXPECT_NEAR(coin->transform()->localEulerAngles().y, 180.0f, 1e-2f);
  EXPECT_NEAR(coin->transform()->localScale().x, 0.5f, 1e-3f);
  Seconds(0.25f);
  EXPECT_NEAR(coin->transform()->localScale().x, 0.0f, 1e-4f);
  EXPECT_FALSE(spin->IsEnabled());
}

}  // namespace
