#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioListener;

// Owns the audio backend, the master volume and pause, and keeps every
// source's voices in step: playback moves on at the start of each frame with
// the unscaled frame time; volumes and placement are handed over after LateUpdate.
class AudioSystem final : public System {
 public:
  AudioSystem();
  int Priority() const override { return 500; }
  void OnInput() override;
  void OnLateUpdate(float dt, float unscaledDt) override;

  AudioBackend& backend() { return *backend_; }
  // The window replaces the null backend with a device backend at start-up.
  void SetBackend(std::unique_ptr<AudioBackend> backend);

  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float v);
  // The player's music and sound volumes, 0..1, on top of the master volume.
  float groupVolume(AudioGroup g) const { return groupVolumes_[static_cast<int>(g)]; }
  void SetGroupVolume(AudioGroup g, float v);
  bool paused() const { return paused_; }
  void SetPaused(bool paused);

  // The first enabled listener on an active object, or null.
  AudioListener* listener() const;

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  void Register(AudioListener* listener);
  void Unregister(AudioListener* listener);

 private:
  void RemixAll();

  std::unique_ptr<AudioBackend> backend_;
  float masterVolume_ = 1.0f;
  float groupVolumes_[2] = {1.0f, 1.0f};
  bool paused_ = false;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace engine
