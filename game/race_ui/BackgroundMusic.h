#pragma once

#include <functional>
#include <future>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

// Puts a music track on its object's audio source once the track has been made,
// which happens on a thread of its own; with no sound device it is never made.
// The menu's controller switches the source with the Music setting; in a race
// this component reads the setting itself.
class BackgroundMusic final : public engine::Behaviour {
  FLUME_COMPONENT(BackgroundMusic)
 public:
  using Request = std::function<std::shared_future<engine::AudioClipPtr>(const std::string&)>;
  // Set by the content that makes the tracks.
  static inline Request request;

  std::string track;
  bool followMusicSetting = false;

  void Start() override;
  void Update() override;
  bool waiting() const { return waiting_; }

 private:
  std::shared_future<engine::AudioClipPtr> pending_;
  bool waiting_ = false;
};

}  // namespace game
