#pragma once

#include <string>
#include <vector>

#include "engine/animation/Motion.h"
#include "engine/core/Behaviour.h"

namespace engine {

enum class WrapMode { Default, Once, Loop };

// A named clip of the simple clip player. Default wrap uses the player's wrap mode.
struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds
  WrapMode wrapMode = WrapMode::Default;
  // What the clip moves while it plays.
  Motion motion;
};

// Plays one named clip at a time on an object that has no Animator (spinning
// props, menu flourishes). A clip that wraps once stops playing at its end.
class Animation final : public Behaviour {
  FLUME_COMPONENT(Animation)
 public:
  std::vector<AnimationClip> clips;
  std::string clip;  // the default clip: Play() and playAutomatically use it
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Once;
  float speed = 1.0f;

  // The clip added (or replaced); valid until the next clip is added.
  AnimationClip& AddClip(const std::string& name, float lengthSeconds,
                         WrapMode wrap = WrapMode::Default);
  bool HasClip(const std::string& name) const { return Find(name) != nullptr; }
  int GetClipCount() const { return static_cast<int>(clips.size()); }

  bool Play();
  bool Play(const std::string& name);
  void Stop();
  void Stop(const std::string& name);
  void Rewind();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
  // The clip last played (also after it stopped), its time in seconds and 0..1 position.
  const std::string& currentClip() const { return current_; }
  float time() const { return static_cast<float>(time_); }
  float normalizedTime() const;

  // One step of playback; the animation system calls it every frame in game time.
  void Tick(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  const AnimationClip* Find(const std::string& name) const;
  WrapMode EffectiveWrap(const AnimationClip& c) const;

  std::string current_;
  double time_ = 0.0;
  bool playing_ = false;
};

}  // namespace engine
