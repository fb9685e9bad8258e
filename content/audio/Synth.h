#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace content {

// The building blocks of the game's synthesised sounds: seeded noise, filters and
// envelopes over float samples in -1..1 at one rate. The same seed gives the same sound.
class Synth {
 public:
  static constexpr int kRate = 22050;
  static constexpr float kTwoPi = 6.28318531f;

  explicit Synth(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  // A seed from a sound's name, so each sound has noise of its own.
  static std::uint32_t SeedOf(const std::string& name);

  float Unit();   // 0..1
  float Noise();  // -1..1, white
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

  static std::size_t Frames(float seconds);
  // Render with the direct formulas instead of tables and recurrences: slow, the
  // reference the fast path is held to.
  bool exact = false;
  static float TimeOf(std::size_t frame) { return static_cast<float>(frame) / kRate; }

 private:
  std::uint32_t state_;
};

// One-pole low-pass: gentle, for rumbles and softening noise.
class LowPass {
 public:
  explicit LowPass(float hz) { SetCutoff(hz); }
  void SetCutoff(float hz);
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_ = 1.0f;
  float y_ = 0.0f;
};

// State-variable filter (trapezoidal form, stable up to the top of the band): the
// band-pass colours noise into water, hiss and crowd sounds.
class BandPass {
 public:
  float operator()(float x, float hz, float q);
  float low() const { return low_; }

 private:
  float s1_ = 0.0f, s2_ = 0.0f, low_ = 0.0f;
  // The coefficients of the last centre and width: most sounds keep them fixed.
  float hz_ = -1.0f, q_ = -1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
};

// A sung vowel: the harmonics of a voice at `hz`, each weighted by the formants
// (gaussian peaks of the mouth's resonance) near its own frequency, up to `topHz`.
// The weights come from a table and the harmonics from the angle-addition
// recurrence, so a sample costs a sine and a cosine instead of an exp per formant
// and a sine per harmonic; `exact` evaluates every term directly (the reference
// the table and recurrence are measured against).
class Formants {
 public:
  struct Peak {
    float hz, weight;
  };
  Formants(std::vector<Peak> peaks, float width, float topHz);
  float operator()(float phase, float hz, bool exact = false) const;
  float Gain(float hz) const;       // from the table
  float ExactGain(float hz) const;  // the sum of gaussians

 private:
  static constexpr float kStepHz = 2.0f;
  float Direct(float phase, float hz) const;
  float Recurrent(float phase, float hz) const;
  std::vector<Peak> peaks_;
  float width_, topHz_;
  std::vector<float> table_;
};

// Rises linearly over `attack` seconds, then falls away with time constant `decay`.
float Pluck(float t, float attack, float decay);
// Fades both ends of a one-shot over a few milliseconds so it starts and stops without a click.
void SoftenEnds(std::vector<float>& s, float seconds = 0.004f);
// A loop rendered `fade` frames too long: the extra tail is blended into the head,
// so the last sample runs on into the first.
void CloseLoop(std::vector<float>& s, std::size_t fade);
// Scales so the loudest sample reaches `peak` (below 1: no clipping) and converts to 16 bits.
std::vector<std::int16_t> ToPcm16(const std::vector<float>& s, float peak);

}  // namespace content
