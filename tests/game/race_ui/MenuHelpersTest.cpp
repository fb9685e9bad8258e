// The small helpers menu and race screens are dressed with: trigger-driven
// animator changes, animation players, the typewriter, tips, loading dots,
// self-disabling objects and the delayed menu sounds.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/race_ui/ArrayCorutine.h"
#include "game/race_ui/AutoType.h"
#include "game/race_ui/DisableMe.h"
#include "game/race_ui/PlayAnimationByTrigger.h"
#include "game/race_ui/PlayAnimationScript.h"
#include "game/race_ui/SoundManager.h"
#include "game/race_ui/hintLoading.h"
#include "tests/support/EngineFixture.h"

namespace {

// Fixture for the helper tests. Frames(n) without a step advances 1/120 s a frame, which the waits
// below count on.
class MenuHelpersTest : public testsupport::EngineTest {
 protected:
  engine::Animator* ThreeLayerAnimator(engine::GameObject* g) {
    auto* a = g->AddComponent<engine::Animator>();
    // The animator already has its base layer, so two more make the three that the loop fills.
    a->AddLayer("Upper");
    a->AddLayer("Face");
    for (int layer = 0; layer < 3; ++layer) {
      a->AddState("Idle", 1.0f, layer, true);
      a->AddState("Wave", 1.0f, layer, true);
    }
    a->AddBool("InAir");
    return a;
  }
};

// A record must be switched on and the activator's tag must be listed; otherwise Apply returns
// false and leaves the animator alone.
TEST_F(MenuHelpersTest, ATriggerRecordActsOnlyInUseAndForItsTags) {
  engine::GameObject* g = engine::GameObject::Create("CameraRig");
  engine::Animator* a = ThreeLayerAnimator(g);
  Frames(1);
  game::AnimatorTriggerEvent record;
  record.animator = a;
  record.activatorTags = {"Player"};
  // One name for each layer, in layer order.
  record.stateNamesByLayer = {"Wave", "Wave", ""};
  record.setBool = {{"InAir", true}};
  struct Case {
    bool inUse;
    const char* tag;
    bool applies;
  };
  // The case that applies comes last, because InAir stays true once it is set and would spoil the
  // check of a later refusal.
  const Case cases[] = {{false, "Player", false}, {true, "Water", false}, {true, "Player", true}};
  for (const Case& c : cases) {
    record.useThisTriggerEvent = c.inUse;
    EXPECT_EQ(record.Apply(c.tag), c.applies) << c.tag;
    EXPECT_EQ(a->GetBool("InAir"), c.applies);
  }
  // Gives the transitions time to finish before the states are read.
  Frames(20);
  EXPECT_EQ(a->CurrentStateName(0), "Wave");
  EXPECT_EQ(a->CurrentStateName(1), "Wave");
  EXPECT_EQ(a->CurrentStateName(2), engine::Animator::kNullState)
      << "an empty name fades its layer out";
}

TEST_F(MenuHelpersTest, OnlyTheWordRandomPicksOneOfFourStates) {
  for (const char* name : {"Random", "random"}) {
    engine::GameObject* g = engine::GameObject::Create("Rider");
    // Kept inactive while it is put together, so the component wakes with its state name and all
    // the animator states in place.
    g->SetActive(false);
    auto* a = g->AddComponent<engine::Animator>();
    // A state really called "random" shows that the lower-case word is taken as a plain state
    // name, not as a request to pick.
    for (const char* s : {"Idle", "Anim0", "Anim1", "Anim2", "Anim3", "random"})
      a->AddState(s, 1.0f, 0, true);
    g->AddComponent<game::PlayAnimationScript>()->stateName = name;
    g->SetActive(true);
    Frames(2);
    const std::string state = a->CurrentStateName(0);
    if (std::string(name) == "Random")
      EXPECT_TRUE(state.size() == 5 && state.rfind("Anim", 0) == 0 && state[4] >= '0' &&
                  state[4] <= '3')
          << state;
    else
      EXPECT_EQ(state, "random");
  }
}

// Switching the object off clears the text, and switching it on types the story from its first
// letter.
TEST_F(MenuHelpersTest, TheTypewriterStartsOverWhenItComesBack) {
  engine::GameObject* g = engine::GameObject::Create("Story");
  g->SetActive(false);
  auto* text = g->AddComponent<engine::Text>();
  g->AddComponent<game::AutoType>()->story = "Ride the flume!";
  g->SetActive(true);
  Frames(1);
  // 0.18 s is enough for some letters but not for all 15, which would take about 0.45 s.
  Frames(6, 0.03f);  // a few letters at 0.03 s each
  EXPECT_FALSE(text->text.empty());
  EXPECT_LT(text->text.size(), 15u);
  g->SetActive(false);
  EXPECT_EQ(text->text, "");
  g->SetActive(true);
  Frames(2, 0.03f);
  EXPECT_EQ(text->text.substr(0, 1), "R");
  Frames(40, 0.03f);
  EXPECT_EQ(text->text, "Ride the flume!");
}

TEST_F(MenuHelpersTest, LinearTipsRunThroughTheListAndRestInBetween) {
  engine::GameObject* g = engine::GameObject::Create("Tips");
  auto* text = g->AddComponent<engine::Text>();
  auto* tips = g->AddComponent<game::hintLoading>();
  tips->hints = {"zero", "one", "two"};
  tips->hint_text = g;
  tips->isLinear = true;
  Frames(1);
  // The test starts the coroutine itself; the tips do not run just because the component exists.
  tips->StartCoroutine("ShowHints", tips->ShowHints());
  std::vector<std::string> shown;
  for (int period = 0; period < 5; ++period) {
    // 361 frames are 3.008 s. The extra frame puts each reading just after a change, and over five
    // periods the drift stays at a few frames.
    Frames(361);  // a little over three seconds
    shown.push_back(text->text);
  }
  // 1, 2, then one period unchanged, then 0, 1.
  const std::vector<std::string> expected = {"one", "two", "two", "zero", "one"};
  EXPECT_EQ(shown, expected);
}

// One dot is on after the first frame and another follows every half second, 60 frames. Once all
// three are on, the next step clears them and shows the first in the same frame.
TEST_F(MenuHelpersTest, LoadingDotsFillUpAndStartAgain) {
  engine::GameObject* g = engine::GameObject::Create("Dots");
  auto* dots = g->AddComponent<game::ArrayCorutine>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* d = engine::GameObject::Create("Dot");
    d->SetActive(false);
    dots->DotsArray.push_back(d);
  }
  auto shown = [&] {
    int n = 0;
    for (auto& d : dots->DotsArray) n += d->ActiveSelf() ? 1 : 0;
    return n;
  };
  Frames(1);
  EXPECT_EQ(shown(), 1);
  // One frame more than half a second keeps this and the later readings clear of the exact moment
  // of change.
  Frames(61);
  EXPECT_EQ(shown(), 2);
  Frames(60);
  EXPECT_EQ(shown(), 3);
  Frames(60);
  EXPECT_EQ(shown(), 1) << "all off, and the first shows again at once";
}

// The object is on for 0.75 s, then off and on again for another 0.75 s. That is 1.5 s in total,
// so it would be gone if the wait carried over. Forty more frames bring the second wait to 1.08 s,
// and it goes off.
TEST_F(MenuHelpersTest, ASelfDisablingObjectWaitsAfreshEachTimeItComesOn) {
  engine::GameObject* g = engine::GameObject::Create("Notice");
  g->SetActive(false);
  g->AddComponent<game::DisableMe>()->time = 1.0f;
  g->SetActive(true);
  Frames(90);
  g->SetActive(false);
  g->SetActive(true);
  Frames(90);
  EXPECT_TRUE(g->ActiveSelf()) << "a fresh second, not what was left of the first";
  Frames(40);
  EXPECT_FALSE(g->ActiveSelf());
}

TEST_F(MenuHelpersTest, MenuSoundsPlayAfterTheirDelay) {
  engine::GameObject* g = engine::GameObject::Create("Sounds");
  auto* sm = g->AddComponent<game::SoundManager>();
  auto* source = g->AddComponent<engine::AudioSource>();
  sm->PopSoundAudioSource = source;
  sm->PopSound = engine::AudioClip::Create("pop", 0.2f);
  Frames(1);
  ASSERT_EQ(game::SoundManager::Instance, sm);
  sm->PlayPopSound(0.5f);
  // The delay of 0.5 s is 60 frames: silent at 50, sounding at 70. The clip lasts 24 frames, so at
  // 70 it has not run out yet.
  Frames(50);
  EXPECT_FALSE(source->isPlaying());
  Frames(20);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
