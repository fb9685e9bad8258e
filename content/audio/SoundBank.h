#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace content {

// The game's sounds, synthesised from code the first time they are played (mono,
// 16-bit, 22050 Hz). Content gives its audio sources these clips by name; the names
// are listed in docs/engine.md. Every sound is the same on every run.
class SoundBank {
 public:
  static constexpr int kSampleRate = 22050;

  struct Entry {
    std::string name;
    float seconds;
    bool loop;    // made to repeat without a seam; play it on a looping source
    float level;  // peak, 0..1 of full scale
  };
  static const std::vector<Entry>& Catalogue();
  static const Entry* Find(const std::string& name);

  // The shared clip; null (with a log line naming it) for a name the bank does not have.
  // Its samples are made the first time they are needed, so a race that no sound
  // device plays (headless) never makes them.
  static std::shared_ptr<engine::AudioClip> Sound(const std::string& name);
  // With a sound device: makes every clip's samples on a thread of its own, so none is
  // made on the frame that first plays it.
  static void PrepareInBackground();
  // A freshly made clip, bypassing the cache (tests compare two of them). `exact`
  // renders with the direct formulas the fast path is held to (see Synth::exact).
  static std::shared_ptr<engine::AudioClip> Synthesise(const std::string& name, bool exact = false);
};

}  // namespace content
