/*
 * Plays short named clips and checks when they start, end, loop and give way to each other. Time
 * moves only through Frames, at 120 frames a second, so frame counts translate directly into clip
 * positions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animation.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animation;
using engine::GameObject;
using engine::WrapMode;

class AnimationTest : public testsupport::EngineTest {
 protected:
  // Holds one clip that ends and one that loops. With automatic play off, nothing runs until a
  // test calls Play.
  Animation* MakePlayer(bool playAutomatically) {
    GameObject* go = GameObject::Create("prop");
    auto* a = go->AddComponent<Animation>();
    a->playAutomatically = playAutomatically;
    a->AddClip("Pop", 0.5f);
    a->AddClip("Spin", 0.25f, WrapMode::Loop);
    return a;
  }
};

TEST_F(AnimationTest, OnceClipStopsAtItsEndLoopKeepsGoing) {
  struct Case {
    const char* clip;
    int frames;
    bool playing;
  };
  // Pop lasts 0.5 s, which is 60 frames: it still plays at 59 and has stopped at 60. Spin lasts 30
  // frames, so 600 frames are twenty rounds.
  const std::vector<Case> cases = {
      {"Pop", 59, true},
      {"Pop", 60, false},
      {"Spin", 600, true},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh engine, so no player from the case before is stepped along.
    engine_ = &engine::Engine::Reset();
    Animation* a = MakePlayer(false);
    ASSERT_TRUE(a->Play(c.clip));
    Frames(c.frames);
    EXPECT_EQ(a->IsPlaying(c.clip), c.playing) << c.clip << " after " << c.frames;
    EXPECT_EQ(a->isPlaying(), c.playing);
  }
}

TEST_F(AnimationTest, PlaySwitchesClipsAndStopStops) {
  Animation* a = MakePlayer(false);
  a->Play("Spin");
  Frames(12);
  // 12 frames are 0.1 s, and 0.1 / 0.25 = 0.4 of the clip.
  EXPECT_NEAR(a->normalizedTime(), 0.4f, 1e-4f);
  a->Play("Pop");
  EXPECT_FALSE(a->IsPlaying("Spin"));
  EXPECT_TRUE(a->IsPlaying("Pop"));
  // The new clip begins at zero and doesn't take over the 0.1 s already played.
  EXPECT_EQ(a->time(), 0.0f);
  a->Stop("Spin");  // not the playing clip: nothing happens
  EXPECT_TRUE(a->isPlaying());
  a->Stop();
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, PlaysItsDefaultClipWhenEnabled) {
  GameObject* go = GameObject::Create("prop");
  // Inactive while it is set up, so that the clip is already there when the object is first
  // enabled.
  go->SetActive(false);
  auto* a = go->AddComponent<Animation>();
  a->AddClip("Idle", 1.0f, WrapMode::Loop);
  EXPECT_EQ(a->clip, "Idle");
  go->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("Idle"));
  go->SetActive(false);
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, UnknownClipIsReported) {
  Animation* a = MakePlayer(false);
  EXPECT_FALSE(a->Play("Anim7"));
  EXPECT_TRUE(LoggedError("no clip 'Anim7'"));
  EXPECT_FALSE(a->isPlaying());
}

}  // namespace
