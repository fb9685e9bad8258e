#pragma once

#include <cstdint>
#include <memory>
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

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  bool hasSamples() const { return !samples_.empty(); }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  // Sample frames per channel.
  std::size_t frameCount() const;

 private:
  std::string name_;
  float length_ = 0.0f;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<std::int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
