/*
 * Checks tweens started through the shared manager: which value they write, how they are delayed,
 * looped, killed or completed, and what is left when they end. Tests start a tween on a component,
 * chain options on the returned handle, step frames and compare the component with hand-computed
 * values. Completion callbacks bump a local counter, which tells a finished tween from a killed or
 * orphaned one. Midway checks rely on tweens being linear when no ease is given.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Tweens;
using engine::Vec3;

class TweenManagerTest : public testsupport::EngineTest {
 protected:
  // Turns seconds into frames at 120 a second. Adding 0.5 before the cast rounds to the nearest
  // frame, so a float product just under a whole number does not lose one; 0.5 s gives 60 frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 120.0f + 0.5f)); }
};

TEST_F(TweenManagerTest, EveryTargetKindReachesItsValueOverTheDuration) {
  // One row per kind of target: how to start a 1-second tween, how to read the value back, and
  // what to expect after half and all of that time.
  struct Case {
    std::string name;
    std::function<engine::TweenHandle(GameObject*)> start;
    std::function<float(GameObject*)> read;
    float half, end;
  };
  const std::vector<Case> cases = {
      {"slider value",
       [](GameObject* o) { return Tweens().Value(o->GetComponent<engine::Slider>(), 1.0f, 1.0f); },
       [](GameObject* o) { return o->GetComponent<engine::Slider>()->value(); }, 0.5f, 1.0f},
      {"group alpha",
       [](GameObject* o) {
         return Tweens().Alpha(o->GetComponent<engine::CanvasGroup>(), 0.0f, 1.0f);
       },
       [](GameObject* o) { return o->GetComponent<engine::CanvasGroup>()->alpha(); }, 0.5f, 0.0f},
      {"image alpha",
       [](GameObject* o) { return Tweens().Alpha(o->GetComponent<engine::Image>(), 0.0f, 1.0f); },
       [](GameObject* o) { return o->GetComponent<engine::Image>()->color.a; }, 0.5f, 0.0f},
      {"world move",
       [](GameObject* o) {
         return Tweens().Move(o->transform(), {0, 8, 0}, 1.0f);
       },
       [](GameObject* o) { return o->transform()->position().y; }, 5.0f, 8.0f},
      {"local move",
       [](GameObject* o) {
         return Tweens().MoveLocal(o->transform(), {0, 0, 4}, 1.0f);
       },
       [](GameObject* o) { return o->transform()->localPosition().z; }, 2.0f, 4.0f},
      {"rotate",
       [](GameObject* o) {
         return Tweens().Rotate(o->transform(), {0, 90, 0}, 1.0f);
       },
       [](GameObject* o) { return o->transform()->localEulerAngles().y; }, 45.0f, 90.0f},
      {"scale",
       [](GameObject* o) {
         return Tweens().Scale(o->transform(), {3, 3, 3}, 1.0f);
       },
       [](GameObject* o) { return o->transform()->localScale().x; }, 2.0f, 3.0f},
  };
  for (const Case& c : cases) {
    // Each row starts on a reset engine, so tweens and objects of the row before cannot affect the
    // active count, and the fixture's pointer has to follow the new engine.
    engine_ = &engine::Engine::Reset();
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({0, 2, 0});
    GameObject* o = GameObject::Create("target");
    o->transform()->SetParent(parent->transform(), false);
    o->AddComponent<engine::Slider>();
    o->AddComponent<engine::CanvasGroup>();
    o->AddComponent<engine::Image>();
    int completed = 0;
    c.start(o).OnComplete([&] { ++completed; });
    Seconds(0.5f);
    EXPECT_NEAR(c.read(o), c.half, 1e-3f) << c.name;
    Seconds(0.5f);
    EXPECT_NEAR(c.read(o), c.end, 1e-4f) << c.name;
    EXPECT_EQ(completed, 1) << c.name;
    // A completed tween must also leave the manager's list, not just stop moving.
    EXPECT_EQ(Tweens().ActiveCount(), 0) << c.name;
  }
}

TEST_F(TweenManagerTest, DelayAndRealTimeAgainstTimeScaleZero) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  // Both tweens wait 0.5 s, and the wait is over exactly when time stops. During the stopped half
  // second the real-time one covers half its way, to 5, while the other holds at 0. Once time runs
  // again, that one needs a further 0.5 s to reach 5, so the stop cost it no progress and did not
  // restart its delay.
  Tweens().MoveLocal(a->transform(), {10, 0, 0}, 1.0f).SetDelay(0.5f);
  Tweens().MoveLocal(b->transform(), {10, 0, 0}, 1.0f).SetDelay(0.5f).SetIgnoreTimeScale();
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 0.0f);
  engine::Time::SetTimeScale(0.0f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 0.0f);
  EXPECT_NEAR(b->transform()->localPosition().x, 5.0f, 1e-3f);
  engine::Time::SetTimeScale(1.0f);
  Seconds(0.5f);
  EXPECT_NEAR(a->transform()->localPosition().x, 5.0f, 1e-3f);
}

TEST_F(TweenManagerTest, KillStopsWhereTheyStandAndANewTweenStartsFromThere) {
  GameObject* o = GameObject::Create("o");
  int completed = 0;
  auto h = Tweens().MoveLocal(o->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completed; });
  Tweens().Scale(o->transform(), {2, 2, 2}, 1.0f);
  Seconds(0.5f);
  EXPECT_TRUE(Tweens().IsTweening(o));
  EXPECT_EQ(Tweens().Kill(o), 2);  // by object: every tween on its components
  // This is enough time for both tweens to have finished had they survived. Position stays at 5
  // and scale at 1.5, their halfway values, and the completion callback stays silent.
  Seconds(0.5f);
  EXPECT_NEAR(o->transform()->localPosition().x, 5.0f, 1e-3f);
  EXPECT_NEAR(o->transform()->localScale().x, 1.5f, 1e-3f);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(h.IsActive());

  Tweens().MoveLocal(o->transform(), {-5, 0, 0}, 1.0f);
  Seconds(0.5f);
  EXPECT_NEAR(o->transform()->localPosition().x, 0.0f, 1e-3f);  // halfway from 5 to -5
  // Killing through the transform alone also finds the tween. The end value is written during the
  // call, since no frame runs before the check.
  Tweens().Kill(o->transform(), true);                          // complete: jump to the end
  EXPECT_FLOAT_EQ(o->transform()->localPosition().x, -5.0f);
}

TEST_F(TweenManagerTest, PunchGoesOutAndReturnsToTheStart) {
  GameObject* o = GameObject::Create("coinIcon");
  o->transform()->SetLocalScale({1, 1, 1});
  Tweens().PunchScale(o->transform(), {0.5f, 0.5f, 0.5f}, 0.5f, 4, 0.5f);
  float most = 1.0f, least = 1.0f;
  // 60 frames cover the full 0.5 s, and the largest and smallest scales are collected frame by
  // frame because the peaks fall between the ends. A full punch would reach 1.5, so passing 1.4
  // shows nearly all of it arrives.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    most = std::max(most, o->transform()->localScale().x);
    least = std::min(least, o->transform()->localScale().x);
  }
  EXPECT_GT(most, 1.4f);
  EXPECT_LT(least, 1.0f);  // swings back past the start with elasticity
  EXPECT_GT(least, 0.8f);  // ... but only by half of a swing at most
  // The comparison is exact, so the last step has to put the start value back rather than stop at
  // a nearly faded swing.
  EXPECT_EQ(o->transform()->localScale(), Vec3(1, 1, 1));
}

TEST_F(TweenManagerTest, ShakeMovesAndSettlesAtTheStart) {
  GameObject* o = GameObject::Create("camera");
  o->transform()->SetLocalPosition({1, 2, 3});
  Tweens().ShakePosition(o->transform(), 0.3f, {0.5f, 0.5f, 0.0f});
  float far = 0.0f;
  // 36 frames are the whole 0.3 s. The offset on x may not exceed its strength of 0.5, and z, with
  // strength 0, may not move at all.
  for (int i = 0; i < 36; ++i) {
    Frames(1);
    Vec3 d = o->transform()->localPosition() - Vec3(1, 2, 3);
    far = std::max(far, glm::length(d));
    EXPECT_LE(std::abs(d.x), 0.5f);
    EXPECT_FLOAT_EQ(d.z, 0.0f);
  }
  // Without this lower bound a shake that did nothing would pass the checks above.
  EXPECT_GT(far, 0.05f);
  EXPECT_EQ(o->transform()->localPosition(), Vec3(1, 2, 3));
}

TEST_F(TweenManagerTest, LoopsRestartOrYoyoAndEndlessLoopsNeverComplete) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  int done = 0;
  // Two yoyo loops are one trip out and one back, so the tween ends at 0 after 2 s and completes
  // once, not once per loop.
  Tweens()
      .MoveLocal(a->transform(), {10, 0, 0}, 1.0f)
      .SetLoops(2, engine::LoopType::Yoyo)
      .OnComplete([&] { ++done; });
  Tweens().MoveLocal(b->transform(), {10, 0, 0}, 1.0f).SetLoops(-1).OnComplete([&] { ++done; });
  Seconds(1.5f);
  EXPECT_NEAR(a->transform()->localPosition().x, 5.0f, 1e-3f);  // on the way back
  EXPECT_NEAR(b->transform()->localPosition().x, 5.0f, 1e-3f);  // second run
  Seconds(0.5f);
  EXPECT_NEAR(a->transform()->localPosition().x, 0.0f, 1e-4f);
  EXPECT_EQ(done, 1);
  // 7.25 s have now passed: seven full runs and a quarter of the eighth, hence 2.5. The counter
  // still holds the one completion from the yoyo tween.
  Seconds(5.25f);
  EXPECT_NEAR(b->transform()->localPosition().x, 2.5f, 1e-2f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenManagerTest, DestroyedTargetEndsQuietlyAndBadCallsSaySo) {
  GameObject* o = GameObject::Create("o");
  int done = 0;
  Tweens().MoveLocal(o->transform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++done; });
  engine::Destroy(o);
  // Stepping past the 1-second duration gives a late completion the chance to show up. The tween
  // must drop out of the active list without calling back.
  Seconds(1.5f);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens().ActiveCount(), 0);

  // A null target yields an inactive handle and a logged error, so callers can go on to use the
  // result without a crash.
  EXPECT_FALSE(Tweens().MoveLocal(nullptr, {1, 0, 0}, 1.0f).IsActive());
  EXPECT_TRUE(LoggedError("Tween.MoveLocal: no target"));
  GameObject* p = GameObject::Create("p");
  // A negative duration is reported, yet the tween still takes effect: one frame later the target
  // is at its end value, as with a duration of zero.
  Tweens().MoveLocal(p->transform(), {1, 0, 0}, -2.0f);
  EXPECT_TRUE(LoggedError("duration must be 0 or more"));
  Frames(1);
  EXPECT_FLOAT_EQ(p->transform()->localPosition().x, 1.0f);
}

}  // namespace
