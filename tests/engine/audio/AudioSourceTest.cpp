/*
 * Checks how an audio source starts, ends, pauses and mixes its sound, with time moved by hand
 * through Frames() instead of a real clock. A test usually gets a silent source from MakeSource(),
 * hands it one of the fixture's two clips, steps a known number of 1/120 s frames, and then reads
 * isPlaying(), time() or mixedVolume(). Backend() shows the same playback from below, as a count
 * of voices, which tells overlapping one-shots apart. Volume and pause of the listener and the
 * time scale are set through static calls, so they act on every source in the test and not on one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;

class AudioSourceTest : public testsupport::EngineTest {
 protected:
  // A source that does not start by itself, as the rider's sensor creates them.
  AudioSource* MakeSource(const std::string& name = "rider") {
    GameObject* go = GameObject::Create(name);
    auto* s = go->AddComponent<AudioSource>();
    s->playOnAwake = false;
    return s;
  }
  // The cast is unchecked: it holds only while the audio system runs on the null backend, so a
  // test that installs another backend must not call this.
  engine::NullAudioBackend& Backend() {
    return static_cast<engine::NullAudioBackend&>(
        engine_->GetSystem<engine::AudioSystem>().backend());
  }
  // Clips with a length but no samples, which is enough for timing. At 1/120 s a frame, cheer
  // lasts 60 frames and motor 30, and the frame counts in the tests are derived from that.
  engine::AudioClipPtr cheer = AudioClip::Create("cheer", 0.5f);
  engine::AudioClipPtr motor = AudioClip::Create("motor", 0.25f);
};

TEST_F(AudioSourceTest, PlayingStopsAfterTheClipLength) {
  struct Case {
    bool oneShot;
    float pitch;
    int frames;  // 1/120 s each
    bool playing;
  };
  // Each pair sits on both sides of the end. At pitch 2 the 0.5 s clip takes 0.25 s, so it still
  // plays after 29 frames and is over after 30.
  const std::vector<Case> cases = {
      {false, 1, 59, true}, {false, 1, 60, false}, {true, 1, 59, true},
      {true, 1, 60, false}, {false, 2, 29, true},  {false, 2, 30, false},
  };
  for (const Case& c : cases) {
    // Half of the cases leave their source playing, so each one begins with a reset engine.
    // engine_ must take the returned address, because Backend() and the system lookups go through
    // it.
    engine_ = &engine::Engine::Reset();
    AudioSource* s = MakeSource();
    s->clip = cheer;
    s->pitch = c.pitch;
    c.oneShot ? s->PlayOneShot(cheer) : s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(c.frames);
    EXPECT_EQ(s->isPlaying(), c.playing)
        << "one-shot " << c.oneShot << " pitch " << c.pitch << " frames " << c.frames;
  }
}

TEST_F(AudioSourceTest, PlayUnlessPlayingDoesNotRestart) {
  AudioSource* s = MakeSource();
  s->clip = cheer;
  int starts = 0;
  // The check comes before the frame is stepped. Play() runs at frame 0, the clip is over after 60
  // steps, and the check at frame 60 starts it again. That second run ends with the last step,
  // after which nothing checks any more, hence two starts.
  for (int frame = 0; frame < 120; ++frame) {
    if (!s->isPlaying()) {
      s->Play();
      starts++;
    }
    Frames(1);
  }
  EXPECT_EQ(starts, 2) << "a 0.5 s clip started at 0 and again at 0.5 s";
}

TEST_F(AudioSourceTest, OneShotsOverlap) {
  AudioSource* s = MakeSource();
  s->PlayOneShot(cheer);
  Frames(30);
  // The second shot begins 30 frames after the first. At frame 60 the first is over and the second
  // has 30 frames left, so one voice remains; at frame 90 both are done.
  s->PlayOneShot(cheer, 0.5f);
  EXPECT_EQ(Backend().ActiveVoiceCount(), 2);
  Frames(30);
  EXPECT_EQ(Backend().ActiveVoiceCount(), 1);
  EXPECT_TRUE(s->isPlaying());
  Frames(30);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsTime) {
  AudioSource* s = MakeSource();
  s->clip = motor;
  s->loop = true;
  s->Play();
  // The clip is 30 frames long, so 1210 frames are 40 full rounds and 10 frames more. time()
  // therefore reads 10/120 s into the clip, not the 10.083 s since Play().
  Frames(1210);  // 10.083 s
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 10.0f / 120.0f, 1e-4f);
}

TEST_F(AudioSourceTest, StopEndsMainClipAndOneShots) {
  AudioSource* s = MakeSource();
  s->clip = motor;
  s->loop = true;
  s->Play();
  // The source now holds two voices, a loop that would never end and a one-shot with most of its
  // length left, so a count of 0 after Stop() means both were ended by it.
  s->PlayOneShot(cheer);
  Frames(5);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
  EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOn) {
  AudioSource* s = MakeSource();
  s->clip = cheer;
  s->Play();
  Frames(30);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  // This wait is twice the length of the clip, so a pause that let time run on would have ended
  // it. 30 of the 60 frames were played before it, which leaves 30: playing after 29 more, over
  // after the next.
  Frames(120);
  EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Frames(29);
  EXPECT_TRUE(s->isPlaying());
  Frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlaybackIgnoresTheTimeScale) {
  AudioSource* s = MakeSource();
  s->clip = cheer;
  // At scale 0 scaled time stands still. The clip can only end after its 60 frames if playback is
  // timed by unscaled time.
  engine::Time::SetTimeScale(0.0f);
  s->Play();
  Frames(60);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MasterVolumeAndPause) {
  AudioSource* s = MakeSource();
  AudioSource* menu = MakeSource("menu");
  menu->ignoreListenerPause = true;
  s->clip = menu->clip = cheer;
  s->volume = 0.8f;
  s->Play();
  menu->Play();
  // The master volume multiplies the source's own: 0.8 x 0.5 = 0.4. No frame is stepped, so
  // mixedVolume() has to work from the current values. The 7.0 that follows is held at the upper
  // limit of 1.
  AudioListener::SetVolume(0.5f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  EXPECT_FLOAT_EQ(s->mixedVolume(), 0.4f);
  AudioListener::SetVolume(7.0f);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);

  AudioListener::SetPause(true);
  Frames(30);
  EXPECT_NEAR(s->time(), 0.0f, 1e-6f) << "held by the listener's pause";
  EXPECT_NEAR(menu->time(), 0.25f, 1e-4f) << "ignores the listener's pause";
  // Only now does the first source begin to move, so 30 frames take it to 0.25 s, as if the pause
  // had never been. It had been started before the pause and needs no second Play().
  AudioListener::SetPause(false);
  Frames(30);
  EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
}

TEST_F(AudioSourceTest, MuteSilencesWithoutStopping) {
  AudioSource* s = MakeSource();
  s->clip = cheer;
  s->mute = true;
  s->Play();
  Frames(1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->mixedVolume(), 0.0f);
}

TEST_F(AudioSourceTest, LinearRollOffByDistanceToTheListener) {
  GameObject* cam = GameObject::Create("camera");
  cam->AddComponent<AudioListener>();
  struct Case {
    float distance, blend, want;
  };
  // Between minDistance 1 and maxDistance 9 the gain falls in a straight line: at 5 it is (9 - 5)
  // / (9 - 1) = 0.5. Nearer than 1 it stays at 1 and beyond 9 at 0. The blend goes from no
  // distance effect to the full one, so 0.5 at distance 5 gives halfway between 1 and 0.5, which
  // is 0.75.
  const std::vector<Case> cases = {
      {0.5f, 1, 1.0f}, {5, 1, 0.5f}, {9, 1, 0.0f}, {20, 1, 0.0f}, {5, 0, 1.0f}, {5, 0.5f, 0.75f},
  };
  AudioSource* s = MakeSource();
  s->clip = motor;
  s->loop = true;
  s->rolloffMode = engine::AudioRolloffMode::Linear;
  s->minDistance = 1;
  s->maxDistance = 9;
  s->Play();
  for (const Case& c : cases) {
    s->spatialBlend = c.blend;
    s->transform()->SetPosition({0, 0, c.distance});
    Frames(1);
    EXPECT_NEAR(s->mixedVolume(), c.want, 1e-5f) << c.distance << " " << c.blend;
  }
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnlyWithAClip) {
  GameObject* go = GameObject::Create("splash");
  // The object is inactive while the component is added, so awaking waits until the clip is set.
  // Without this the source would awake with no clip, like the one further down.
  go->SetActive(false);
  auto* withClip = go->AddComponent<AudioSource>();
  withClip->clip = cheer;
  go->SetActive(true);
  EXPECT_TRUE(withClip->isPlaying());

  // Added at run time: the clip comes after AddComponent, so nothing starts.
  auto* added = GameObject::Create("sensor")->AddComponent<AudioSource>();
  added->clip = cheer;
  EXPECT_FALSE(added->isPlaying());
  // Awaking without a clip is quiet, whereas an explicit Play() without one logs an error.
  EXPECT_TRUE(errorLines_.empty());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayingWhileDisabledIsRefused) {
  AudioSource* s = MakeSource();
  s->clip = cheer;
  s->Play();
  s->SetEnabled(false);
  EXPECT_EQ(Backend().ActiveVoiceCount(), 0);
  // A refused Play() logs its error and returns with nothing started; it is not kept for when the
  // source is enabled again.
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(LoggedError("Play on a disabled source"));
}

TEST_F(AudioSourceTest, MissingClipsAreReported) {
  AudioSource* s = MakeSource();
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(LoggedError("Play without a clip"));
  EXPECT_TRUE(LoggedError("PlayOneShot was given no clip"));
}

TEST_F(AudioSourceTest, PitchOutOfRangeIsClampedAndReportedOnce) {
  AudioSource* s = MakeSource();
  s->clip = cheer;
  s->pitch = -2.0f;
  s->Play();
  // Ten frames run with the bad pitch, yet only one error line may appear. The clamped pitch does
  // not move the place in the clip either, so time() stays at exactly 0.
  Frames(10);
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_TRUE(LoggedError("pitch -2"));
  EXPECT_EQ(errorLines_.size(), 1u);
}

TEST_F(AudioSourceTest, ClonedSourceStartsSilent) {
  AudioSource* s = MakeSource();
  s->clip = motor;
  s->loop = true;
  s->Play();
  // Settings such as loop and playOnAwake = false are copied, but the running voice belongs to the
  // original alone. The copy neither starts by itself nor reports the original's sound as its own.
  GameObject* copy = engine::Instantiate(s->gameObject());
  AudioSource* c = copy->GetComponent<AudioSource>();
  EXPECT_FALSE(c->isPlaying());
  s->Stop();
  EXPECT_FALSE(c->isPlaying());
  EXPECT_TRUE(c->loop);
}

TEST_F(AudioSourceTest, ClipFromSamples) {
  // Samples are counted over all channels: 44100 samples in 2 channels are 22050 frames, which at
  // 22050 Hz last 1 s.
  auto clip = AudioClip::FromSamples("tone", std::vector<std::int16_t>(44100, 0), 2, 22050);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  EXPECT_EQ(clip->frameCount(), 22050u);
  EXPECT_TRUE(clip->hasSamples());
  // Five samples in two channels make two whole frames and one sample over. The odd one is dropped
  // and logged, which leaves four.
  auto odd = AudioClip::FromSamples("odd", std::vector<std::int16_t>(5, 0), 2, 10);
  EXPECT_EQ(odd->samples().size(), 4u);
  EXPECT_TRUE(LoggedError("do not fill whole frames"));
  // With zero channels there is no frame count to derive, so the clip gets length 0 and an error
  // line.
  auto bad = AudioClip::FromSamples("bad", std::vector<std::int16_t>(4, 0), 0, 10);
  EXPECT_EQ(bad->length(), 0.0f);
  EXPECT_TRUE(LoggedError("is not playable"));
}

}  // namespace

namespace {

TEST_F(AudioSourceTest, MusicAndSoundFollowTheirOwnVolumes) {
  AudioSource* music = MakeSource("music");
  AudioSource* splash = MakeSource("splash");
  music->group = engine::AudioGroup::Music;
  music->clip = splash->clip = cheer;
  music->Play();
  splash->Play();
  auto& audio = engine_->GetSystem<engine::AudioSystem>();
  struct Case {
    float music, sound, masterVolume;
    float heardMusic, heardSound;
  };
  // What is heard is group volume x master volume, as both sources stay at full volume. In the
  // second row that is 1.0 x 0.5 = 0.5 for music and 0.25 x 0.5 = 0.125 for sound. The splash
  // source never sets a group and follows Sound.
  const Case cases[] = {
      {0.5f, 1.0f, 1.0f, 0.5f, 1.0f},
      {1.0f, 0.25f, 0.5f, 0.5f, 0.125f},
      {7.0f, -1.0f, 1.0f, 1.0f, 0.0f},  // clamped to 0..1
  };
  for (const Case& c : cases) {
    audio.SetGroupVolume(engine::AudioGroup::Music, c.music);
    audio.SetGroupVolume(engine::AudioGroup::Sound, c.sound);
    AudioListener::SetVolume(c.masterVolume);
    EXPECT_FLOAT_EQ(music->mixedVolume(), c.heardMusic) << c.music;
    EXPECT_FLOAT_EQ(splash->mixedVolume(), c.heardSound) << c.sound;
  }
  // The last case left the music group at 1 after clamping 7, and that is the value NaN must not
  // replace.
  audio.SetGroupVolume(engine::AudioGroup::Music, std::nanf(""));
  EXPECT_FLOAT_EQ(audio.groupVolume(engine::AudioGroup::Music), 1.0f) << "NaN keeps the volume";
}

}  // namespace
