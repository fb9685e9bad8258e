#include "content/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <thread>

#include "content/audio/Synth.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace content {

namespace {

using Samples = std::vector<float>;
constexpr float kTwoPi = Synth::kTwoPi;
// Loops are rendered this much longer and the tail blended into the head.
constexpr float kLoopFade = 0.08f;

// The vowels of the crowd's "ah", a rider's "hey!" and a bystander's "oof". Made when a
// sound first needs them (their gain tables are most of what starting the game computed)
// and never destroyed, so they outlive the thread that may still be making sounds as the
// game exits.
const Formants& Ah() {
  static const Formants* const f =
      new Formants({{800.0f, 1.0f}, {1200.0f, 0.6f}, {2500.0f, 0.25f}}, 260.0f, 3200.0f);
  return *f;
}
const Formants& Hey() {
  static const Formants* const f =
      new Formants({{650.0f, 1.0f}, {1900.0f, 0.5f}, {2700.0f, 0.25f}}, 220.0f, 3600.0f);
  return *f;
}
const Formants& Oof() {
  static const Formants* const f = new Formants({{320.0f, 1.0f}, {880.0f, 0.35f}}, 200.0f, 2500.0f);
  return *f;
}

Samples Blank(float seconds) { return Samples(Synth::Frames(seconds), 0.0f); }
// A loop's samples with the tail that CloseLoop blends back into the head.
Samples LoopBlank(float seconds) {
  return Samples(Synth::Frames(seconds) + Synth::Frames(kLoopFade), 0.0f);
}

// Water hitting water: a burst of noise whose colour falls, a low plop and a few droplets.
Samples Splash(Synth& s, float seconds) {
  Samples out = Blank(seconds);
  BandPass body;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    const float colour = 600.0f + 2600.0f * std::exp(-t / 0.12f);
    out[i] = body(s.Noise(), colour, 0.8f) * Pluck(t, 0.006f, 0.18f);
    const float plopHz = 150.0f + 450.0f * std::exp(-t / 0.03f);
    out[i] += 0.6f * std::sin(kTwoPi * plopHz * t) * Pluck(t, 0.003f, 0.06f);
  }
  for (int d = 0; d < 6; ++d) {
    const float at = s.Range(0.08f, seconds * 0.7f), hz = s.Range(1400.0f, 2800.0f);
    for (std::size_t i = Synth::Frames(at); i < out.size(); ++i) {
      const float t = Synth::TimeOf(i) - at;
      if (t > 0.05f) break;
      out[i] += 0.25f * std::sin(kTwoPi * hz * (1.0f + 2.0f * t) * t) * Pluck(t, 0.002f, 0.012f);
    }
  }
  return out;
}

// The hiss of the vehicle's wake, with a slow flutter; loops.
Samples Spray(Synth& s, float seconds) {
  Samples out = LoopBlank(seconds);
  LowPass dull(1200.0f), top(7000.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    const float n = top(s.Noise());
    out[i] = (n - dull(n)) * (0.85f + 0.15f * std::sin(kTwoPi * 4.0f * t));
  }
  CloseLoop(out, Synth::Frames(kLoopFade));
  return out;
}

// The jet ski's engine at idle: an 80 Hz buzz of harmonics pulsing with its firing,
// over a little rumble. Whole cycles fit the loop, so the game can bend its pitch freely.
Samples Motor(Synth& s, float seconds) {
  Samples out = LoopBlank(seconds);
  LowPass rumble(180.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    float buzz = 0.0f;
    for (int k = 1; k <= 9; ++k)
      buzz += std::sin(kTwoPi * 80.0f * static_cast<float>(k) * t) / static_cast<float>(k) *
              (k % 2 ? 1.0f : 0.55f);
    const float firing = 0.7f + 0.3f * std::sin(kTwoPi * 40.0f * t);
    out[i] = buzz * firing + 2.5f * rumble(s.Noise());
  }
  CloseLoop(out, Synth::Frames(kLoopFade));
  return out;
}

// Rushing down an enclosed slide: low, gurgling water whose centre wanders; loops.
Samples Slide(Synth& s, float seconds) {
  Samples out = LoopBlank(seconds);
  BandPass gurgle;
  LowPass body(700.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    const float n = s.Noise();
    const float centre = 420.0f + 160.0f * std::sin(kTwoPi * 3.0f * t);
    out[i] = 1.4f * body(n) + 0.6f * gurgle(n, centre, 4.0f);
  }
  CloseLoop(out, Synth::Frames(kLoopFade));
  return out;
}

// Two bright notes, B then E a fourth above.
Samples Coin(Synth&, float seconds) {
  Samples out = Blank(seconds);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    const bool second = t >= 0.07f;
    const float hz = second ? 1318.5f : 987.8f;
    const float local = second ? t - 0.07f : t;
    const float env = second ? Pluck(local, 0.003f, 0.09f) : 0.8f * Pluck(local, 0.003f, 0.2f);
    out[i] = env * (std::sin(kTwoPi * hz * t) + 0.25f * std::sin(kTwoPi * 3.0f * hz * t));
  }
  return out;
}

// A little crowd: a dozen voices singing "ah" at their own pitches, and a patter of claps.
Samples Cheer(Synth& s, float seconds) {
  Samples out = Blank(seconds);
  for (int v = 0; v < 12; ++v) {
    const float f0 = s.Range(170.0f, 420.0f), start = s.Range(0.0f, 0.25f);
    const float rate = s.Range(4.5f, 7.0f), rise = s.Range(0.05f, 0.3f);
    float phase = 0.0f;
    for (std::size_t i = Synth::Frames(start); i < out.size(); ++i) {
      const float t = Synth::TimeOf(i) - start;
      const float hz =
          f0 * (1.0f + 0.12f * std::min(t / rise, 1.0f) + 0.015f * std::sin(kTwoPi * rate * t));
      phase += kTwoPi * hz / Synth::kRate;
      out[i] += Ah()(phase, hz, s.exact) * std::min(t / rise, 1.0f);
    }
  }
  BandPass clap;
  std::vector<float> claps(out.size(), 0.0f);
  for (int c = 0; c < 40; ++c) {
    const std::size_t at = Synth::Frames(s.Range(0.05f, seconds - 0.1f));
    for (std::size_t i = at; i < std::min(out.size(), at + Synth::Frames(0.03f)); ++i)
      claps[i] += s.Noise() * Pluck(Synth::TimeOf(i - at), 0.001f, 0.006f) * 6.0f;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    const float fade = std::min(1.0f, (seconds - t) / 0.45f);
    out[i] = (out[i] + clap(claps[i], 1500.0f, 1.2f)) * fade;
  }
  return out;
}

// A rider's cheer when picked in the garage: one voice singing a rising "hey!" through
// vowel formants; `f0` sets how deep the voice is.
Samples Voice(Synth& s, float seconds, float f0) {
  Samples out = Blank(seconds);
  float phase = 0.0f;
  const float vibrato = s.Range(5.0f, 6.5f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    const float hz =
        f0 * (1.0f + 0.35f * std::min(t / 0.12f, 1.0f) - 0.2f * std::max(0.0f, t - 0.2f) +
              0.02f * std::sin(kTwoPi * vibrato * t));
    phase += kTwoPi * hz / Synth::kRate;
    const float voice = Hey()(phase, hz, s.exact);
    // A breathy start ("h"), then the vowel, fading out.
    const float breath = 0.3f * s.Noise() * std::exp(-t / 0.03f);
    out[i] = (voice * std::min(t / 0.04f, 1.0f) + breath) * std::min(1.0f, (seconds - t) / 0.15f);
  }
  return out;
}

// Applause for a reward: a few hands clapping, quick at first, then thinning out.
Samples Clap(Synth& s, float seconds) {
  Samples out = Blank(seconds);
  BandPass body;
  std::vector<float> hits(out.size(), 0.0f);
  for (int c = 0; c < 36; ++c) {
    // More claps early on: the square of a uniform number leans towards the start.
    const float u = s.Unit();
    const std::size_t at = Synth::Frames(0.01f + u * u * (seconds - 0.12f));
    const float loud = s.Range(0.6f, 1.0f);
    for (std::size_t i = at; i < std::min(out.size(), at + Synth::Frames(0.04f)); ++i)
      hits[i] += loud * s.Noise() * Pluck(Synth::TimeOf(i - at), 0.0008f, 0.008f);
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    out[i] = body(hits[i], 1300.0f, 1.1f) * std::min(1.0f, (seconds - t) / 0.3f);
  }
  return out;
}

// A hard landing: a low thump under a burst of broken water.
Samples Crash(Synth& s, float seconds) {
  Samples out = Blank(seconds);
  LowPass crunch(2200.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    const float thumpHz = 40.0f + 50.0f * std::exp(-t / 0.08f);
    out[i] = std::sin(kTwoPi * thumpHz * t) * Pluck(t, 0.004f, 0.16f) +
             1.6f * crunch(s.Noise()) * Pluck(t, 0.002f, 0.22f);
  }
  return out;
}

// A button: a tiny, dry tap.
Samples Click(Synth& s, float seconds) {
  Samples out = Blank(seconds);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    out[i] = (std::sin(kTwoPi * 2200.0f * t) + 0.3f * s.Noise()) * Pluck(t, 0.0005f, 0.004f);
  }
  return out;
}

// The countdown: a wood-block knock.
Samples Tick(Synth&, float seconds) {
  Samples out = Blank(seconds);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    out[i] = (std::sin(kTwoPi * 1250.0f * t) + 0.4f * std::sin(kTwoPi * 2710.0f * t)) *
             Pluck(t, 0.001f, 0.018f);
  }
  return out;
}

// Over the line: a rising brass-ish arpeggio C E G C, the top note held with vibrato.
Samples Finish(Synth&, float seconds) {
  Samples out = Blank(seconds);
  const float notes[4] = {523.25f, 659.25f, 783.99f, 1046.5f};
  for (int n = 0; n < 4; ++n) {
    const float at = 0.12f * static_cast<float>(n);
    const float decay = n == 3 ? 0.45f : 0.14f;
    for (std::size_t i = Synth::Frames(at); i < out.size(); ++i) {
      const float t = Synth::TimeOf(i) - at;
      const float vibrato = n == 3 ? 1.0f + 0.006f * std::sin(kTwoPi * 5.5f * t) : 1.0f;
      const float w = kTwoPi * notes[n] * vibrato * t;
      out[i] += Pluck(t, 0.012f, decay) *
                (std::sin(w) + 0.5f * std::sin(2.0f * w) + 0.3f * std::sin(3.0f * w));
    }
  }
  return out;
}

// A barrel going up: a boom, crackle, and rumble that darkens as it dies away.
Samples Explosion(Synth& s, float seconds) {
  Samples out = Blank(seconds);
  LowPass rumble(3000.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    rumble.SetCutoff(200.0f + 2800.0f * std::exp(-t / 0.25f));
    const float boomHz = 30.0f + 30.0f * std::exp(-t / 0.15f);
    const float crackle = s.Unit() < 0.004f * std::exp(-t / 0.3f) ? s.Noise() * 3.0f : 0.0f;
    out[i] = 2.0f * rumble(s.Noise()) * Pluck(t, 0.005f, 0.45f) +
             0.9f * std::sin(kTwoPi * boomHz * t) * Pluck(t, 0.005f, 0.35f) + crackle;
  }
  return out;
}

// Riding through a water jet: a bright hiss that swells in and falls away.
Samples WaterSpray(Synth& s, float seconds) {
  Samples out = Blank(seconds);
  BandPass hiss;
  LowPass wash(900.0f);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    const float n = s.Noise();
    const float env = std::min(t / 0.12f, 1.0f) * std::min(1.0f, (seconds - t) / 0.5f);
    out[i] = (hiss(n, 3500.0f, 0.7f) + 0.8f * wash(n)) * env;
  }
  return out;
}

// A checkpoint: two bell strikes, G then C, with the bell's off-key overtone.
Samples Checkpoint(Synth&, float seconds) {
  Samples out = Blank(seconds);
  const float notes[2] = {783.99f, 1046.5f};
  for (int n = 0; n < 2; ++n) {
    const float at = 0.1f * static_cast<float>(n);
    for (std::size_t i = Synth::Frames(at); i < out.size(); ++i) {
      const float t = Synth::TimeOf(i) - at;
      const float w = kTwoPi * notes[n] * t;
      out[i] += Pluck(t, 0.002f, 0.18f) * std::sin(w) +
                Pluck(t, 0.002f, 0.07f) * 0.4f * std::sin(2.76f * w);
    }
  }
  return out;
}

// A bystander knocked over: a short "oof" in one of three voices, with a thud.
Samples Hit(Synth& s, float seconds, float pitch) {
  Samples out = Blank(seconds);
  LowPass thud(300.0f);
  float phase = 0.0f;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = Synth::TimeOf(i);
    const float hz = pitch * (1.0f - 0.3f * std::min(t / seconds, 1.0f));
    phase += kTwoPi * hz / Synth::kRate;
    const float voice = Oof()(phase, hz, s.exact);
    out[i] = voice * Pluck(t, 0.015f, 0.12f) + 3.0f * thud(s.Noise()) * Pluck(t, 0.001f, 0.03f);
  }
  return out;
}

using Generator = std::function<Samples(Synth&, float)>;

struct Recipe {
  SoundBank::Entry entry;
  Generator make;
};

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {{"splash", 0.7f, false, 0.8f}, Splash},
      {{"spray", 1.0f, true, 0.5f}, Spray},
      {{"motor", 0.5f, true, 0.6f}, Motor},
      {{"slide", 1.0f, true, 0.55f}, Slide},
      {{"coin", 0.35f, false, 0.7f}, Coin},
      {{"cheer", 1.6f, false, 0.7f}, Cheer},
      {{"crash", 0.8f, false, 0.85f}, Crash},
      {{"click", 0.03f, false, 0.6f}, Click},
      {{"clap", 1.2f, false, 0.7f}, Clap},
      {{"voice_male", 0.45f, false, 0.7f}, [](Synth& s, float d) { return Voice(s, d, 130.0f); }},
      {{"voice_girl", 0.45f, false, 0.7f}, [](Synth& s, float d) { return Voice(s, d, 240.0f); }},
      {{"voice_kid", 0.45f, false, 0.7f}, [](Synth& s, float d) { return Voice(s, d, 320.0f); }},
      {{"tick", 0.09f, false, 0.65f}, Tick},
      {{"finish", 1.3f, false, 0.75f}, Finish},
      {{"explosion", 1.6f, false, 0.9f}, Explosion},
      {{"waterspray", 1.2f, false, 0.6f}, WaterSpray},
      {{"checkpoint", 0.6f, false, 0.7f}, Checkpoint},
      {{"hit1", 0.35f, false, 0.75f}, [](Synth& s, float d) { return Hit(s, d, 210.0f); }},
      {{"hit2", 0.35f, false, 0.75f}, [](Synth& s, float d) { return Hit(s, d, 140.0f); }},
      {{"hit3", 0.35f, false, 0.75f}, [](Synth& s, float d) { return Hit(s, d, 300.0f); }},
  };
  return recipes;
}

const Recipe* FindRecipe(const std::string& name) {
  for (const Recipe& r : Recipes())
    if (r.entry.name == name) return &r;
  return nullptr;
}

}  // namespace

const std::vector<SoundBank::Entry>& SoundBank::Catalogue() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> out;
    for (const Recipe& r : Recipes()) out.push_back(r.entry);
    return out;
  }();
  return entries;
}

const SoundBank::Entry* SoundBank::Find(const std::string& name) {
  const Recipe* r = FindRecipe(name);
  return r ? &r->entry : nullptr;
}

namespace {

std::vector<std::int16_t> Make(const Recipe& r, bool exact) {
  Synth synth(Synth::SeedOf(r.entry.name));
  synth.exact = exact;
  Samples samples = r.make(synth, r.entry.seconds);
  if (!r.entry.loop) SoftenEnds(samples);
  return ToPcm16(samples, r.entry.level);
}

std::map<std::string, std::shared_ptr<engine::AudioClip>>& Made() {
  static std::map<std::string, std::shared_ptr<engine::AudioClip>> made;
  return made;
}

}  // namespace

std::shared_ptr<engine::AudioClip> SoundBank::Synthesise(const std::string& name, bool exact) {
  const Recipe* r = FindRecipe(name);
  if (!r) {
    engine::LogError("SoundBank: no sound named '" + name + "'");
    return nullptr;
  }
  return engine::AudioClip::FromSamples(name, Make(*r, exact), 1, kSampleRate);
}

std::shared_ptr<engine::AudioClip> SoundBank::Sound(const std::string& name) {
  // Clips never change once made, so every source shares one copy; its samples are
  // made when a sound device first plays it (or PrepareInBackground gets to it).
  auto& made = Made();
  if (auto it = made.find(name); it != made.end()) return it->second;
  const Recipe* r = FindRecipe(name);
  if (!r) {
    engine::LogError("SoundBank: no sound named '" + name + "'");
    return nullptr;
  }
  auto clip = engine::AudioClip::Deferred(name, Synth::Frames(r->entry.seconds), 1, kSampleRate,
                                          [r] { return Make(*r, false); });
  made[name] = clip;
  return clip;
}

void SoundBank::PrepareInBackground() {
  static bool started = false;
  if (started) return;
  started = true;
  std::vector<std::shared_ptr<engine::AudioClip>> clips;
  for (const Entry& e : Catalogue()) clips.push_back(Sound(e.name));
  // One thread down the catalogue; a clip the game plays before the thread reaches it
  // is made on the spot (and the thread then finds it made). Made after the bank's
  // own tables, the thread is joined before they go at exit.
  static std::jthread worker([clips = std::move(clips)](std::stop_token stop) {
    for (const auto& clip : clips)
      if (!stop.stop_requested()) clip->Prepare();
  });
}

}  // namespace content
