/*
 * Turns seeded noise and sung harmonics into float samples, shapes them and packs them into 16-bit
 * audio. The noise source, filters and formant voice are called once per sample; the filters carry
 * state from one call to the next, so each sound needs its own, fed in time order. SoftenEnds and
 * CloseLoop then work on the whole buffer, and ToPcm16 goes last because it scales by the loudest
 * sample it finds.
 */
#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace content {

std::uint32_t Synth::SeedOf(const std::string& name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  // Zero is swapped for 1 because xorshift would stay at zero for ever.
  return h ? h : 1u;
}

// Xorshift step; the top 24 bits fit a float exactly, so the result can reach 0 but stays below 1.
float Synth::Unit() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

float Synth::Noise() { return Unit() * 2.0f - 1.0f; }

std::size_t Synth::Frames(float seconds) {
  return static_cast<std::size_t>(std::lround(std::max(0.0f, seconds) * kRate));
}

// Keeps the filter's memory, so the cutoff can move mid-sound. 1000 Hz gives a_ of about 0.25:
// each sample closes a quarter of the gap to the input.
void LowPass::SetCutoff(float hz) {
  a_ = 1.0f - std::exp(-Synth::kTwoPi * std::max(1.0f, hz) / Synth::kRate);
}

float BandPass::operator()(float x, float hz, float q) {
  if (hz != hz_ || q != q_) {
    hz_ = hz, q_ = q;
    // The tangent runs to infinity at half the rate, 11025 Hz, so the centre stops at about 9922
    // Hz.
    const float fc = std::clamp(hz, 20.0f, 0.45f * Synth::kRate);
    const float g = std::tan(3.14159265f * fc / Synth::kRate);
    const float k = 1.0f / std::max(0.1f, q);
    a1_ = 1.0f / (1.0f + g * (g + k));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  const float v3 = x - s2_;
  const float v1 = a1_ * s1_ + a2_ * v3;
  const float v2 = s2_ + a2_ * s1_ + a3_ * v3;
  s1_ = 2.0f * v1 - s1_;
  s2_ = 2.0f * v2 - s2_;
  low_ = v2;
  return v1;
}

Formants::Formants(std::vector<Peak> peaks, float width, float topHz)
    : peaks_(std::move(peaks)), width_(width), topHz_(topHz) {
  // The extra entries keep table_[i + 1] valid at the top: 4000 Hz gives 2002 entries, and i stops
  // at 2000.
  table_.resize(static_cast<std::size_t>(topHz / kStepHz) + 2);
  for (std::size_t i = 0; i < table_.size(); ++i)
    table_[i] = ExactGain(static_cast<float>(i) * kStepHz);
}

float Formants::ExactGain(float hz) const {
  float gain = 0.0f;
  for (const Peak& p : peaks_) {
    const float d = (hz - p.hz) / width_;
    gain += p.weight * std::exp(-d * d);
  }
  return gain;
}

float Formants::Gain(float hz) const {
  const float at = std::clamp(hz / kStepHz, 0.0f, static_cast<float>(table_.size() - 2));
  const auto i = static_cast<std::size_t>(at);
  const float f = at - static_cast<float>(i);
  return table_[i] + f * (table_[i + 1] - table_[i]);
}

float Formants::operator()(float phase, float hz, bool exact) const {
  return exact ? Direct(phase, hz) : Recurrent(phase, hz);
}

float Formants::Direct(float phase, float hz) const {
  float voice = 0.0f;
  for (int k = 1; static_cast<float>(k) * hz < topHz_; ++k)
    voice += ExactGain(static_cast<float>(k) * hz) * std::sin(phase * static_cast<float>(k));
  return voice;
}

// sin((k + 1) x) = 2 cos(x) sin(k x) - sin((k - 1) x): a couple of dozen steps stay
// within a few parts in a million of the direct sines.
float Formants::Recurrent(float phase, float hz) const {
  // Starts from sin(0) and sin(phase); each turn yields the next harmonic without another sine.
  const float twoCos = 2.0f * std::cos(phase);
  float prev = 0.0f, now = std::sin(phase), voice = 0.0f;
  const float* table = table_.data();
  const float last = static_cast<float>(table_.size() - 2);
  for (int k = 1; static_cast<float>(k) * hz < topHz_; ++k) {
    const float at = std::min(static_cast<float>(k) * hz * (1.0f / kStepHz), last);
    const int i = static_cast<int>(at);
    const float gain = table[i] + (at - static_cast<float>(i)) * (table[i + 1] - table[i]);
    voice += gain * now;
    const float next = twoCos * now - prev;
    prev = now;
    now = next;
  }
  return voice;
}

float Pluck(float t, float attack, float decay) {
  if (t < 0.0f) return 0.0f;
  // An attack of zero never reaches this division, since t is not below it.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

void SoftenEnds(std::vector<float>& s, float seconds) {
  const std::size_t n = std::min(Synth::Frames(seconds), s.size() / 2);
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
}

void CloseLoop(std::vector<float>& s, std::size_t fade) {
  if (fade == 0 || s.size() <= 2 * fade) return;
  const std::size_t n = s.size() - fade;
  // With 1000 frames and a fade of 100, s[0] becomes s[900], the natural successor of s[899],
  // which ends up last.
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    s[i] = s[i] * g + s[n + i] * (1.0f - g);
  }
  s.resize(n);
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& s, float peak) {
  float loudest = 0.0f;
  for (float v : s) loudest = std::max(loudest, std::abs(v));
  // Silence gets gain 0 instead of a division by zero.
  const float gain = loudest > 0.0f ? std::clamp(peak, 0.0f, 0.98f) / loudest : 0.0f;
  std::vector<std::int16_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(s[i] * gain * 32767.0f));
  return out;
}

}  // namespace content
