#include "content/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace content {

std::uint32_t Synth::SeedOf(const std::string& name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h ? h : 1u;
}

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

void LowPass::SetCutoff(float hz) {
  a_ = 1.0f - std::exp(-Synth::kTwoPi * std::max(1.0f, hz) / Synth::kRate);
}

float BandPass::operator()(float x, float hz, float q) {
  const float fc = std::clamp(hz, 20.0f, 0.45f * Synth::kRate);
  const float g = std::tan(3.14159265f * fc / Synth::kRate);
  const float k = 1.0f / std::max(0.1f, q);
  const float a1 = 1.0f / (1.0f + g * (g + k));
  const float a2 = g * a1;
  const float a3 = g * a2;
  const float v3 = x - s2_;
  const float v1 = a1 * s1_ + a2 * v3;
  const float v2 = s2_ + a2 * s1_ + a3 * v3;
  s1_ = 2.0f * v1 - s1_;
  s2_ = 2.0f * v2 - s2_;
  low_ = v2;
  return v1;
}

float Pluck(float t, float attack, float decay) {
  if (t < 0.0f) return 0.0f;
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
  for (std::size_t i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    s[i] = s[i] * g + s[n + i] * (1.0f - g);
  }
  s.resize(n);
}

std::vector<std::int16_t> ToPcm16(const std::vector<float>& s, float peak) {
  float loudest = 0.0f;
  for (float v : s) loudest = std::max(loudest, std::abs(v));
  const float gain = loudest > 0.0f ? std::clamp(peak, 0.0f, 0.98f) / loudest : 0.0f;
  std::vector<std::int16_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(s[i] * gain * 32767.0f));
  return out;
}

}  // namespace content
