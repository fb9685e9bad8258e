/*
 * Plays named clips on an object one at a time, moving a clock forward and applying the clip's
 * motion to the transform. Play picks the clip and zeroes the clock, Tick advances it and decides
 * whether to wrap or end, and Stop resets it. The component is registered with the AnimationSystem
 * only while enabled.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

AnimationClip& Animation::AddClip(const std::string& name, float lengthSeconds, WrapMode wrap) {
  // Written as a negation so that NaN is caught as well as negative lengths.
  if (!(lengthSeconds >= 0.0f)) {
    LogError("Animation: clip '" + name + "' has length " + std::to_string(lengthSeconds) +
             "; using 0");
    lengthSeconds = 0.0f;
  }
  for (AnimationClip& c : clips) {
    if (c.name != name) continue;
    // Replaces the clip in place and drops its motion, so the caller must fill the motion again.
    c = {name, lengthSeconds, wrap, {}};
    return c;
  }
  clips.push_back({name, lengthSeconds, wrap, {}});
  if (clip.empty()) clip = name;
  return clips.back();
}

const AnimationClip* Animation::Find(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

WrapMode Animation::EffectiveWrap(const AnimationClip& c) const {
  if (c.wrapMode != WrapMode::Default) return c.wrapMode;
  return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode;
}

bool Animation::Play() {
  if (clip.empty()) {
    LogError("Animation on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
             "': Play() without a default clip; set `clip` or call Play(name)");
    return false;
  }
  return Play(clip);
}

bool Animation::Play(const std::string& name) {
  // An unknown name leaves the clip that is playing untouched.
  if (!Find(name)) {
    LogError("Animation on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
             "': no clip '" + name + "'; add it with AddClip");
    return false;
  }
  current_ = name;
  time_ = 0.0;
  playing_ = true;
  return true;
}

void Animation::Stop() {
  playing_ = false;
  time_ = 0.0;
}

void Animation::Stop(const std::string& name) {
  if (current_ == name) Stop();
}

void Animation::Rewind() { time_ = 0.0; }

float Animation::normalizedTime() const {
  const AnimationClip* c = Find(current_);
  // Without a usable length, the result is 0 while playing and 1 otherwise.
  if (!c || c->length <= 0.0f) return playing_ ? 0.0f : 1.0f;
  return static_cast<float>(time_ / c->length);
}

void Animation::Tick(float dt) {
  if (!playing_) return;
  const AnimationClip* c = Find(current_);
  if (!c) {
    playing_ = false;  // the clip was removed while it played
    return;
  }
  // A negative speed holds the clip still; it does not play backwards.
  time_ += std::max(0.0, static_cast<double>(dt) * speed);
  if (EffectiveWrap(*c) == WrapMode::Loop) {
    // With length 2, a time of 2.2 becomes 0.2; a zero length is skipped because fmod by zero
    // gives NaN.
    if (c->length > 0.0f) time_ = std::fmod(time_, static_cast<double>(c->length));
  } else if (time_ + 1e-6 >= c->length) {
    // Frame times do not add up exactly; a clip counts as ended within a microsecond.
    time_ = c->length;
    playing_ = false;
  }
  // Also runs on the tick that ends the clip, so the final pose is applied.
  c->motion.Apply(transform(), static_cast<float>(time_));
}

void Animation::OnEnable() {
  Engine::Get().GetSystem<AnimationSystem>().Register(this);
  // Each enabling restarts the default clip from zero.
  if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::OnDisable() {
  Engine::Get().GetSystem<AnimationSystem>().Unregister(this);
  Stop();
}

}  // namespace engine
