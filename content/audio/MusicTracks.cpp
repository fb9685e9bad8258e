#include "content/audio/MusicTracks.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>

#include "content/audio/Synth.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace content {

namespace {

using Samples = std::vector<float>;

float MidiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// One arrangement: tempo, key, a chord per bar (semitones above the key) and which
// parts play in each eight-bar section.
struct Song {
  float bpm;
  int key;                               // MIDI note of the tonic, bass octave
  std::vector<std::vector<int>> chords;  // eight chords, one a bar, root first
  int sections;                          // eight bars each
  bool fourOnTheFloor;
  std::uint32_t seed;
};

const Song* FindSong(const std::string& name) {
  // Menu: a warm I - vi - IV - V in D, four sections with a quiet third.
  static const Song menu{96.0f,
                         38,
                         {{0, 4, 7},
                          {9, 12, 16},
                          {5, 9, 12},
                          {7, 11, 14},
                          {0, 4, 7},
                          {9, 12, 16},
                          {2, 5, 9},
                          {7, 11, 14}},
                         4,
                         false,
                         11u};
  // Race: vi - IV - I - V in A minor's relative C, five sections, drums throughout.
  static const Song race{128.0f,
                         36,
                         {{9, 12, 16},
                          {5, 9, 12},
                          {0, 4, 7},
                          {7, 11, 14},
                          {9, 12, 16},
                          {5, 9, 12},
                          {2, 5, 9},
                          {4, 7, 11}},
                         5,
                         true,
                         23u};
  if (name == "menu") return &menu;
  if (name == "race") return &race;
  return nullptr;
}

struct Clock {
  float beat;  // seconds
  std::size_t Frame(float beats) const {
    return static_cast<std::size_t>(std::lround(beats * beat * Synth::kRate));
  }
};

// A note of a plucked or blown voice, added into the mix from `at` beats on.
struct Voice {
  float attack, decay, release;  // seconds
  float bright;                  // 0 pure sine .. 1 rich
  float level;
};

void AddTone(Samples& mix, std::size_t start, float seconds, float hz, const Voice& v) {
  const std::size_t length = Synth::Frames(seconds + v.release);
  const float w = Synth::kTwoPi * hz / Synth::kRate;
  for (std::size_t i = 0; i < length && start + i < mix.size(); ++i) {
    const float t = Synth::TimeOf(i);
    float env = Pluck(t, v.attack, v.decay);
    if (t > seconds) env *= std::exp(-(t - seconds) / std::max(0.01f, v.release * 0.3f));
    const float p = w * static_cast<float>(i);
    const float tone = std::sin(p) + v.bright * (0.5f * std::sin(2 * p) + 0.25f * std::sin(3 * p) +
                                                 0.12f * std::sin(5 * p));
    mix[start + i] += v.level * env * tone;
  }
}

void AddKick(Samples& mix, std::size_t start, float level) {
  const std::size_t length = Synth::Frames(0.3f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < length && start + i < mix.size(); ++i) {
    const float t = Synth::TimeOf(i);
    phase += Synth::kTwoPi * (50.0f + 110.0f * std::exp(-t / 0.03f)) / Synth::kRate;
    mix[start + i] += level * std::exp(-t / 0.09f) * std::sin(phase);
  }
}

void AddNoiseHit(Samples& mix, std::size_t start, float seconds, float hz, float q, float level,
                 Synth& noise) {
  BandPass band;
  const std::size_t length = Synth::Frames(seconds);
  for (std::size_t i = 0; i < length && start + i < mix.size(); ++i) {
    const float t = Synth::TimeOf(i);
    mix[start + i] += level * std::exp(-t / (seconds * 0.25f)) * band(noise.Noise(), hz, q);
  }
}

// Pads: the bar's chord held the whole bar, soft attack, an octave up from the bass.
void Pads(Samples& mix, const Song& song, const Clock& c, int bar, float level) {
  const Voice pad{0.35f, 6.0f, 0.5f, 0.35f, level};
  for (int n : song.chords[static_cast<std::size_t>(bar % 8)])
    AddTone(mix, c.Frame(bar * 4.0f), 4.0f * c.beat, MidiHz(song.key + 24 + n), pad);
}

void Bass(Samples& mix, const Song& song, const Clock& c, int bar) {
  const int root = song.key + song.chords[static_cast<std::size_t>(bar % 8)][0] % 12;
  const Voice bass{0.01f, 0.35f, 0.08f, 0.6f, 0.5f};
  // Root on the beat, the octave on the off-beat of two and four.
  const float steps[] = {0.0f, 1.0f, 1.5f, 2.0f, 3.0f, 3.5f};
  for (float s : steps) {
    const int note = (s == 1.5f || s == 3.5f) ? root + 12 : root;
    AddTone(mix, c.Frame(bar * 4.0f + s), 0.45f * c.beat, MidiHz(note), bass);
  }
}

// The tune: chord tones walked up and down in eighths (menu) or sixteenths (race),
// with a seeded choice of turns so the sections do not repeat note for note.
void Lead(Samples& mix, const Song& song, const Clock& c, int bar, Synth& pick) {
  const auto& chord = song.chords[static_cast<std::size_t>(bar % 8)];
  const bool fast = song.fourOnTheFloor;
  const int perBar = fast ? 16 : 8;
  const float step = 4.0f / static_cast<float>(perBar);
  const Voice bell{0.005f, fast ? 0.18f : 0.45f, 0.1f, fast ? 0.45f : 0.2f, fast ? 0.22f : 0.3f};
  int index = 2;
  for (int i = 0; i < perBar; ++i) {
    if (pick.Unit() < (fast ? 0.2f : 0.3f)) continue;  // a rest keeps it breathing
    // Steps and small leaps either way, turning back at the ends of the range.
    const float r = pick.Unit();
    const int move = r < 0.4f ? 1 : (r < 0.8f ? -1 : (r < 0.9f ? 2 : -2));
    index += move;
    if (index < 0 || index > 5) index -= 2 * move;
    index = std::clamp(index, 0, 5);
    const int note = song.key + 36 + chord[static_cast<std::size_t>(index % 3)] + 12 * (index / 3);
    AddTone(mix, c.Frame(bar * 4.0f + i * step), step * c.beat, MidiHz(note), bell);
  }
}

void Drums(Samples& mix, const Song& song, const Clock& c, int bar, Synth& noise) {
  for (int beat = 0; beat < 4; ++beat) {
    const float at = bar * 4.0f + static_cast<float>(beat);
    if (song.fourOnTheFloor || beat % 2 == 0) AddKick(mix, c.Frame(at), 0.8f);
    if (beat % 2 == 1) AddNoiseHit(mix, c.Frame(at), 0.18f, 1800.0f, 0.8f, 0.5f, noise);
    AddNoiseHit(mix, c.Frame(at + 0.5f), 0.05f, 8000.0f, 1.5f, song.fourOnTheFloor ? 0.3f : 0.15f,
                noise);
  }
}

// Section plan: 0 intro (pads, bass), 1 and 2 full, a quiet break, then full again.
void Arrange(Samples& mix, const Song& song, const Clock& c) {
  Synth pick(song.seed);
  Synth noise(song.seed * 7u + 1u);
  for (int section = 0; section < song.sections; ++section) {
    const bool intro = section == 0;
    const bool quiet = section == 2;
    for (int b = 0; b < 8; ++b) {
      const int bar = section * 8 + b;
      Pads(mix, song, c, bar, quiet ? 0.16f : 0.1f);
      if (!quiet) Bass(mix, song, c, bar);
      if (!intro) Lead(mix, song, c, bar, pick);
      if (!quiet && (song.fourOnTheFloor || !intro)) Drums(mix, song, c, bar, noise);
    }
  }
}

// A soft echo of two repeats, read around the loop so the end rings into the start.
void Echo(Samples& mix, std::size_t delay, float feedback) {
  const Samples dry = mix;
  const std::size_t n = dry.size();
  for (std::size_t i = 0; i < n; ++i)
    mix[i] += feedback * dry[(i + n - delay % n) % n] +
              feedback * feedback * dry[(i + 2 * n - (2 * delay) % n) % n];
}

}  // namespace

float MusicTracks::Seconds(const std::string& name) {
  const Song* song = FindSong(name);
  return song ? song->sections * 8 * 4 * 60.0f / song->bpm : 0.0f;
}

std::vector<float> MusicTracks::Render(const std::string& name) {
  const Song* song = FindSong(name);
  if (!song) return {};
  const Clock clock{60.0f / song->bpm};
  const std::size_t loop = clock.Frame(song->sections * 32.0f);
  const std::size_t tail = Synth::Frames(1.5f);
  Samples mix(loop + tail, 0.0f);
  Arrange(mix, *song, clock);
  // Notes still ringing past the loop's end go on over its start.
  for (std::size_t i = 0; i < tail; ++i) mix[i] += mix[loop + i];
  mix.resize(loop);
  Echo(mix, clock.Frame(0.75f), 0.22f);
  return mix;
}

std::shared_ptr<engine::AudioClip> MusicTracks::Make(const std::string& name) {
  if (!FindSong(name)) {
    engine::LogError("MusicTracks: no track named '" + name + "'");
    return nullptr;
  }
  const auto start = std::chrono::steady_clock::now();
  auto clip =
      engine::AudioClip::FromSamples("music " + name, ToPcm16(Render(name), 0.8f), 1, kSampleRate);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - start)
                      .count();
  engine::LogDebug("Music: track '" + name + "' made, " + std::to_string(clip->length()) +
                   " s of sound in " + std::to_string(ms) + " ms");
  return clip;
}

std::shared_future<std::shared_ptr<engine::AudioClip>> MusicTracks::Request(
    const std::string& name) {
  // The songs are made before the tracks, so at exit they go after them: ending the tracks
  // waits for one still being made, which reads its song until it is done.
  FindSong(name);
  static std::mutex mutex;
  static std::map<std::string, std::shared_future<std::shared_ptr<engine::AudioClip>>> tracks;
  std::lock_guard lock(mutex);
  auto it = tracks.find(name);
  if (it == tracks.end())
    it = tracks.emplace(name, std::async(std::launch::async, [name] { return Make(name); }).share())
             .first;
  return it->second;
}

}  // namespace content
