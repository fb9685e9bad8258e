// The device backend on SDL's dummy audio driver, which consumes the mixer's buffers at
// the pace of a real sound card without needing one, and on its disk driver, which writes
// what the card would have played to a file.
#include "engine/audio/DeviceAudioBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::DeviceAudioBackend;
using engine::VoiceId;
using engine::VoiceMix;

// The rate of the clips made here, not of the device. Code that needs the device's rate asks the
// backend for it.
constexpr int kRate = 22050;

// A sine with a peak of 8000. At 0.06 radians a sample it is finely enough sampled to come within
// a few units of that peak, which TheCardGetsTheMix relies on. The sample count is cut to a whole
// number, so 0.05 s gives 1102 samples.
AudioClipPtr Tone(const std::string& name, float seconds) {
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(8000.0 * std::sin(0.06 * static_cast<double>(i)));
  return AudioClip::FromSamples(name, s, 1, kRate);
}

VoiceMix Looping(bool loop) {
  VoiceMix m;
  m.loop = loop;
  return m;
}

// Runs the engine fixture with SDL's audio driver chosen through the environment. Tests either
// call Open() for a backend of their own or Install() to put one under the engine's AudioSystem.
// The variable belongs to the whole process, so it is put back after each test.
class DeviceAudioBackendTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string at once, since the setenv below may invalidate the pointer from getenv.
    // The separate flag keeps "not set" apart from "set to nothing", as TearDown has to restore
    // the one by unsetting and the other by setting.
    savedDriver_ = before ? before : "";
    hadDriver_ = before != nullptr;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    // The test's own backend is closed before the engine goes down and before the driver name
    // changes. After a test that used Install() the pointer is null and this does nothing.
    backend_.reset();
    EngineTest::TearDown();
    if (hadDriver_)
      ::setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
    else
      ::unsetenv("SDL_AUDIODRIVER");
  }

  // The backend is held by the fixture and not given to the AudioSystem, so tests that use it call
  // Advance themselves or through WaitFor. A second call destroys the first backend, and with it
  // the reference handed out before.
  DeviceAudioBackend& Open() {
    std::string error;
    backend_ = DeviceAudioBackend::Open(error);
    EXPECT_NE(backend_, nullptr) << "the dummy driver should always open: " << error;
    return *backend_;
  }

  // Lets the mixer's thread run until `done` holds; false if it never does. The limit
  // only guards against a hang: nothing here depends on how long the wait takes.
  static bool WaitFor(const std::function<bool()>& done, DeviceAudioBackend* advance = nullptr) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // Zero seconds, because the device keeps the time. The call is there for the backend's
      // upkeep, such as letting finished voices go; tests that want to see a voice before that
      // leave `advance` null.
      if (advance) advance->Advance(0.0f);
    }
    return true;
  }

  std::unique_ptr<DeviceAudioBackend> backend_;
  std::string savedDriver_;
  bool hadDriver_ = false;
};

TEST_F(DeviceAudioBackendTest, OneShotPlaysItsWholeLengthThenStops) {
  DeviceAudioBackend& b = Open();
  const AudioClipPtr clip = Tone("blip", 0.3f);
  const VoiceId v = b.Start(clip, 0.0f, Looping(false));
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(b.IsActive(v));
  EXPECT_TRUE(b.MixerHolds(v));
  float furthest = 0.0f;
  ASSERT_TRUE(WaitFor([&] {
    // The highest position is kept because the poll that ends the wait finds the voice already
    // over. The position is sampled only every 2 ms or so, hence the loose limit of half the clip
    // below.
    furthest = std::max(furthest, b.Position(v));
    return !b.IsActive(v);
  }));
  EXPECT_GT(furthest, 0.5f * clip->length()) << "it played through the clip before it stopped";
  // A finished voice stops being active on the mixer's side first and is released by the next
  // Advance. No Advance ran during the wait, so this is the call that frees it.
  b.Advance(0.0f);
  EXPECT_FALSE(b.MixerHolds(v)) << "the finished voice was let go";
  EXPECT_EQ(b.ActiveVoiceCount(), 0);
}

TEST_F(DeviceAudioBackendTest, LoopKeepsPlayingWhileOneShotsComeAndGo) {
  DeviceAudioBackend& b = Open();
  const AudioClipPtr hum = Tone("hum", 0.05f);
  const VoiceId loop = b.Start(hum, 0.0f, Looping(true));
  const VoiceId shot = b.Start(Tone("shot", 0.3f), 0.0f, Looping(false));
  ASSERT_NE(loop, 0u);
  ASSERT_NE(shot, 0u);
  int wraps = 0;
  float last = 0.0f;
  ASSERT_TRUE(WaitFor(
      [&] {
        const float now = b.Position(loop);
        // A position lower than at the last poll means the loop went past its end. The 0.05 s hum
        // goes round about six times during the 0.3 s shot, but a slow poll can miss rounds, so
        // the test asks only for more than none.
        if (now < last) ++wraps;
        last = now;
        return !b.IsActive(shot);
      },
      &b));
  EXPECT_GT(wraps, 0) << "the loop went round while the one-shot played";
  EXPECT_TRUE(b.IsActive(loop));
  EXPECT_TRUE(b.MixerHolds(loop));
  EXPECT_LE(b.Position(loop), hum->length());
  EXPECT_EQ(b.ActiveVoices(), std::vector<VoiceId>{loop});
}

TEST_F(DeviceAudioBackendTest, StopIsImmediateAndPauseHoldsThePlace) {
  DeviceAudioBackend& b = Open();
  VoiceMix paused;
  paused.paused = true;
  const VoiceId held = b.Start(Tone("held", 0.2f), 0.05f, paused);
  const VoiceId stopped = b.Start(Tone("stopped", 1.0f), 0.0f, Looping(true));
  // Serves as a clock on the mixer's own time. The held voice has 0.15 s left and the timer runs
  // 0.2 s, so if the pause did not hold, that voice would be over before the timer.
  const VoiceId timer = b.Start(Tone("timer", 0.2f), 0.0f, Looping(false));
  EXPECT_TRUE(b.MixerPaused(held));

  b.Stop(stopped);
  EXPECT_FALSE(b.IsActive(stopped));
  EXPECT_FALSE(b.MixerHolds(stopped));
  EXPECT_EQ(b.Position(stopped), 0.0f);

  ASSERT_TRUE(WaitFor([&] { return !b.IsActive(timer); }, &b));
  EXPECT_TRUE(b.IsActive(held)) << "a paused voice is still there";
  EXPECT_NEAR(b.Position(held), 0.05f, 1e-4f) << "and has not moved";

  // Mix replaces all the settings of the voice. The new ones have paused off, and that is what
  // resumes it.
  b.Mix(held, Looping(false));
  EXPECT_FALSE(b.MixerPaused(held));
  ASSERT_TRUE(WaitFor([&] { return !b.IsActive(held); }, &b)) << "resumed, it plays to its end";
}

TEST_F(DeviceAudioBackendTest, PitchIsThePlaybackRate) {
  DeviceAudioBackend& b = Open();
  const AudioClipPtr clip = Tone("rev", 0.4f);
  VoiceMix fast;
  fast.pitch = 2.0f;
  const VoiceId slowVoice = b.Start(clip, 0.0f, Looping(false));
  const VoiceId fastVoice = b.Start(clip, 0.0f, fast);
  ASSERT_TRUE(WaitFor([&] { return !b.IsActive(fastVoice); }));
  EXPECT_TRUE(b.IsActive(slowVoice)) << "twice the rate ends first";
  // Both started within one device buffer (23 ms) of each other.
  EXPECT_NEAR(b.Position(slowVoice), 0.2f, 0.08f);
}

TEST_F(DeviceAudioBackendTest, SourceAndMasterVolumeReachTheMixer) {
  ASSERT_TRUE(DeviceAudioBackend::Install());
  // The cast is sound only because Install() succeeded just above; when it fails the null backend
  // stays in place.
  auto& mixer =
      static_cast<DeviceAudioBackend&>(engine_->GetSystem<engine::AudioSystem>().backend());
  auto* source = engine::GameObject::Create("motor")->AddComponent<engine::AudioSource>();
  source->clip = Tone("motor", 0.5f);
  source->loop = true;
  source->Play();
  ASSERT_EQ(mixer.ActiveVoices().size(), 1u);
  const VoiceId voice = mixer.ActiveVoices().front();
  struct Case {
    float source, master, mixer;
  };
  const std::vector<Case> cases = {{1.0f, 1.0f, 1.0f},
                                   {1.0f, 0.5f, 0.5f},
                                   {0.5f, 0.5f, 0.25f},
                                   {0.25f, 1.0f, 0.25f},
                                   {1.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    source->volume = c.source;
    engine::AudioListener::SetVolume(c.master);
    // The frame carries changed volumes down to the mixer, where they arrive multiplied: 0.5 x 0.5
    // = 0.25. The listener's pause further down is expected there at once, with no frame between.
    Frames(1);
    EXPECT_FLOAT_EQ(mixer.MixerVolumeOf(voice), c.mixer) << c.source << " x " << c.master;
  }
  EXPECT_TRUE(source->isPlaying());
  engine::AudioListener::SetPause(true);
  EXPECT_TRUE(mixer.MixerPaused(voice)) << "the listener's pause holds the voice";
  engine::AudioListener::SetPause(false);
  EXPECT_FALSE(mixer.MixerPaused(voice));
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(mixer.MixerHolds(voice));
}

TEST_F(DeviceAudioBackendTest, SourceIsPlayingFollowsWhatIsHeard) {
  ASSERT_TRUE(DeviceAudioBackend::Install());
  auto* source = engine::GameObject::Create("coin")->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->PlayOneShot(Tone("coin", 0.15f));
  EXPECT_TRUE(source->isPlaying());
  ASSERT_TRUE(WaitFor([&] {
    // Frames are stepped inside the wait so that the engine keeps up with the backend, while the
    // wait gives the dummy card real time to play the 0.15 s.
    Frames(1);
    return !source->isPlaying();
  }));
  EXPECT_EQ(engine_->GetSystem<engine::AudioSystem>().backend().ActiveVoiceCount(), 0);
}

TEST_F(DeviceAudioBackendTest, WithoutADeviceTheGameStaysSilentOnTheNullBackend) {
  ::setenv("SDL_AUDIODRIVER", "no-such-sound-driver", 1);
  EXPECT_FALSE(DeviceAudioBackend::Install());
  int audioLines = 0;
  // rfind with position 0 can match only at the start of the line, so this counts lines that begin
  // with "Audio:".
  for (const std::string& l : logLines_) audioLines += l.rfind("Audio:", 0) == 0;
  EXPECT_EQ(audioLines, 1) << "one line says why";
  EXPECT_TRUE(errorLines_.empty()) << "running silent is not an error";
  auto& backend = engine_->GetSystem<engine::AudioSystem>().backend();
  EXPECT_NE(dynamic_cast<engine::NullAudioBackend*>(&backend), nullptr);

  // Sources go on working, timed by the frame clock.
  auto* source = engine::GameObject::Create("coin")->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->clip = AudioClip::Create("coin", 0.25f);
  source->Play();
  // With no device the frame clock times the clip: 0.25 s are 30 frames, so it plays after 12 and
  // is over after 32.
  Frames(12);
  EXPECT_TRUE(source->isPlaying());
  Frames(20);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(DeviceAudioBackendTest, TheCardGetsTheMix) {
  const std::string file = UserFile("card.raw");
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "0", 1);
  DeviceAudioBackend& b = Open();
  VoiceMix half;
  half.volume = 0.5f;
  const VoiceId v = b.Start(Tone("tone", 0.25f), 0.0f, half);
  ASSERT_TRUE(WaitFor([&] { return !b.IsActive(v); }, &b));
  // Read before the backend is destroyed, because `b` refers to nothing after the reset.
  const int rate = b.deviceFrequency(), channels = b.deviceChannels();
  backend_.reset();  // closing flushes the file
  ::unsetenv("SDL_DISKAUDIOFILE");
  ::unsetenv("SDL_DISKAUDIODELAY");

  std::ifstream in(file, std::ios::binary);
  std::vector<std::int16_t> pcm;
  // Reads whole 16-bit samples until the file runs out, all channels interleaved.
  for (std::int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) pcm.push_back(s);
  // A lower bound only: the card takes whole buffers, so silence around the tone can make the file
  // longer.
  ASSERT_GE(pcm.size(), static_cast<std::size_t>(0.25 * rate * channels)) << "the whole tone";
  int loudest = 0;
  // Widened to int first, since the positive counterpart of -32768 does not fit in 16 bits.
  for (std::int16_t s : pcm) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_NEAR(loudest, 4000, 40) << "the tone's 8000 at half volume";
}

}  // namespace
