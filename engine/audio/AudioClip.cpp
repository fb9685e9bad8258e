/*
 * Builds clips whose frame count and length are fixed at creation, while the samples themselves
 * may come later. Samples given up front are cut to whole frames; a deferred clip keeps a maker
 * function instead, which runs on the first call to samples(). Bad input is logged and gives a
 * silent, empty or shortened clip, not a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, float lengthSeconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  // Written as a negated test so that NaN, which fails every comparison, is caught along with
  // negative lengths.
  if (!(lengthSeconds >= 0.0f)) {
    LogError("AudioClip '" + name + "': length " + std::to_string(lengthSeconds) +
             " is not a duration; using 0");
    lengthSeconds = 0.0f;
  }
  clip->length_ = lengthSeconds;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::string& name,
                                                  std::vector<std::int16_t> samples, int channels,
                                                  int frequency) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  if (channels < 1 || channels > 8 || frequency < 1) {
    LogError("AudioClip '" + name + "': " + std::to_string(channels) + " channels at " +
             std::to_string(frequency) + " Hz is not playable; the clip is silent and empty");
    return clip;
  }
  // Rounds down: 7 samples in 2 channels make 3 frames, and the seventh sample is cut.
  const std::size_t whole = samples.size() / static_cast<std::size_t>(channels);
  if (whole * static_cast<std::size_t>(channels) != samples.size()) {
    LogError("AudioClip '" + name + "': " + std::to_string(samples.size()) +
             " samples do not fill whole frames of " + std::to_string(channels) +
             " channels; the last partial frame is dropped");
    samples.resize(whole * static_cast<std::size_t>(channels));
  }
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->samples_ = std::move(samples);
  clip->frames_ = whole;
  clip->length_ = static_cast<float>(static_cast<double>(whole) / frequency);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(const std::string& name, std::size_t frames,
                                               int channels, int frequency, Maker make) {
  // FromSamples logs a bad format; a missing maker with a good format gives an empty clip.
  if (channels < 1 || channels > 8 || frequency < 1 || !make)
    return FromSamples(name, {}, channels, frequency);
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = name;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->frames_ = frames;
  clip->length_ = static_cast<float>(static_cast<double>(frames) / frequency);
  clip->make_ = std::move(make);
  return clip;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  // Threads that ask at the same time wait here until the samples are complete. If the maker
  // throws, the flag stays unset and the next call tries again.
  std::call_once(made_, [this] {
    if (!make_) return;
    samples_ = make_();
    // Releases whatever the maker captured.
    make_ = nullptr;
    const std::size_t want = frames_ * static_cast<std::size_t>(channels_);
    if (samples_.size() != want) {
      LogError("AudioClip '" + name_ + "': made " + std::to_string(samples_.size()) +
               " samples instead of " + std::to_string(want) + "; padded or cut to its length");
      // The length was already announced, so the samples are fitted to it; added zeros are
      // silence.
      samples_.resize(want, 0);
    }
  });
  return samples_;
}

}  // namespace engine
