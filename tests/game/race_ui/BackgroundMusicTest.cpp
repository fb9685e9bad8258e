/*
 * Checks when background music is requested, when it starts and what silences it. The fixture
 * replaces the static request hook with one that notes the requested name and returns a future, so
 * a test decides when the track is ready by fulfilling the promise. MusicObject() builds the
 * object under test, and Heard() swaps the audio backend, without which no track is requested.
 * Frames must run both before and after the promise is fulfilled: first for the request, then for
 * the component to pick up the clip.
 */
#include "game/race_ui/BackgroundMusic.h"

#include <gtest/gtest.h>

#include <future>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioClipPtr;

// The null backend, but one that someone listens to (a sound card).
class HeardBackend final : public engine::AudioBackend {
 public:
  // Calls pass straight to the wrapped null backend, so voices behave the same; what differs for
  // the engine is the backend's type.
  engine::VoiceId Start(const AudioClipPtr& c, float t, const engine::VoiceMix& m) override {
    return inner.Start(c, t, m);
  }
  void Mix(engine::VoiceId v, const engine::VoiceMix& m) override { inner.Mix(v, m); }
  void Stop(engine::VoiceId v) override { inner.Stop(v); }
  void Seek(engine::VoiceId v, float s) override { inner.Seek(v, s); }
  bool IsActive(engine::VoiceId v) const override { return inner.IsActive(v); }
  float Position(engine::VoiceId v) const override { return inner.Position(v); }
  void Advance(float dt) override { inner.Advance(dt); }
  int ActiveVoiceCount() const override { return inner.ActiveVoiceCount(); }
  engine::NullAudioBackend inner;
};

class BackgroundMusicTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The hook captures this fixture, so it must not outlive the test; TearDown clears it before
    // the base class shuts down.
    game::BackgroundMusic::request = [this](const std::string& name) {
      asked.push_back(name);
      // A promise hands out its future only once, so a second request needs a new promise in the
      // member first.
      return track.get_future().share();
    };
  }
  void TearDown() override {
    game::BackgroundMusic::request = nullptr;
    EngineTest::TearDown();
  }
  engine::AudioSource* MusicObject(bool followSetting) {
    engine::GameObject* g = engine::GameObject::Create("Music");
    auto* source = g->AddComponent<engine::AudioSource>();
    auto* music = g->AddComponent<game::BackgroundMusic>();
    music->track = "race";
    music->followMusicSetting = followSetting;
    return source;
  }
  void Heard() {
    // Call this before the first frame of the music object, so that the component meets the
    // audible backend when it decides whether to request a track.
    engine_->GetSystem<engine::AudioSystem>().SetBackend(std::make_unique<HeardBackend>());
  }
  std::promise<AudioClipPtr> track;
  std::vector<std::string> asked;
};

TEST_F(BackgroundMusicTest, WithNoSoundDeviceNoTrackIsMade) {
  engine::AudioSource* source = MusicObject(false);
  Frames(5);
  EXPECT_TRUE(asked.empty()) << "a headless run never renders music";
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(BackgroundMusicTest, TheTrackPlaysOnTheMusicVolumeOnceItIsMade) {
  Heard();
  engine::AudioSource* source = MusicObject(false);
  Frames(3);
  ASSERT_EQ(asked, std::vector<std::string>{"race"});
  EXPECT_FALSE(source->isPlaying()) << "frames go on while the track is made";
  track.set_value(engine::AudioClip::Create("music race", 75.0f));
  Frames(1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
  EXPECT_EQ(source->group, engine::AudioGroup::Music);
  engine_->GetSystem<engine::AudioSystem>().SetGroupVolume(engine::AudioGroup::Music, 0.25f);
  // Source and track add no scaling of their own here, so the mixed volume equals the group's
  // 0.25.
  EXPECT_FLOAT_EQ(source->mixedVolume(), 0.25f);
}

TEST_F(BackgroundMusicTest, InARaceTheMusicSettingSwitchesItOff) {
  struct Case {
    const char* stored;
    bool plays;
  };
  // Two spellings of false both silence the music, so the letter case of the stored text must not
  // matter.
  for (const Case c : {Case{"False", false}, Case{"FALSE", false}, Case{"True", true}}) {
    engine::Prefs::SetString("Music", c.stored);
    Heard();
    // The previous round has used up its promise, both its future and its value, so each round
    // starts with a fresh one.
    track = {};
    engine::AudioSource* source = MusicObject(true);
    Frames(1);
    track.set_value(engine::AudioClip::Create("music race", 75.0f));
    Frames(1);
    EXPECT_EQ(source->isPlaying(), c.plays) << c.stored;
    // Removes this round's source, so the next round's object is the only one asking for music.
    engine::Destroy(source->gameObject());
    Frames(1);
  }
}

}  // namespace
