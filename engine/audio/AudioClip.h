#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A sound asset: a name and a length, and optionally its 16-bit PCM samples
// (interleaved by channel) for a device backend to play. Shared between the
// sources that use it.
class AudioClip {
 public:
  // A clip known only by its length (headless runs and tests).
  static std::shared_ptr<AudioClip> Create(const std::string& name, float lengthSeconds);
  // A clip with sample data; its length follows from the samples.
  static std::shared_ptr<AudioClip> FromSamples(const std::string& name,
                                                std::vector<std::int16_t> samples, int channels,
                                                int frequency);
  // A clip whose samples are made the first time something needs them (a sound
  // device starting it, a test reading them): headless runs never pay for them.
  // `frames` per channel are known at once, so the length is too.
  using Maker = std::function<std::vector<std::int16_t>()>;
  static std::shared_ptr<AudioClip> Deferred(const std::string& name, std::size_t frames,
                                             int channels, int frequency, Maker make);

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  bool hasSamples() const { return frames_ > 0; }
  // Makes a deferred clip's samples if they are not made yet; safe from any thread.
  const std::vector<std::int16_t>& samples() const;
  void Prepare() const { samples(); }
  // Sample frames per channel.
  std::size_t frameCount() const { return frames_; }

 private:
  std::string name_;
  float length_ = 0.0f;
  int channels_ = 1;
  int frequency_ = 44100;
  std::size_t frames_ = 0;
  mutable Maker make_;
  mutable std::once_flag made_;
  mutable std::vector<std::int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
