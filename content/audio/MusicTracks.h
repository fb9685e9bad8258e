#pragma once

#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace content {

// The game's two music tracks, composed in code with the sound synthesis: "menu"
// (an easy 96 beats a minute, 80 s) and "race" (a driving 128, 75 s). Each is a whole
// number of bars that loops without a seam. A track takes a moment to render, so it
// is made on a thread of its own the first time it is asked for and never before.
class MusicTracks {
 public:
  static constexpr int kSampleRate = 22050;

  // The track as it renders on its own thread; later calls share the same one.
  // An unknown name gives a future holding null (and a log line).
  static std::shared_future<std::shared_ptr<engine::AudioClip>> Request(const std::string& name);
  // Renders a track on the calling thread (tests; the background thread itself).
  static std::vector<float> Render(const std::string& name);
  static std::shared_ptr<engine::AudioClip> Make(const std::string& name);
  // The loop's length in seconds; 0 for an unknown name.
  static float Seconds(const std::string& name);
};

}  // namespace content
