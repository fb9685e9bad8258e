#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class HapticType {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact
};

std::string HapticTypeName(HapticType type);

// The device's vibration motor. The game calls Haptics::Pulse; the platform
// decides what a pulse is. The current implementation lives with the engine,
// so Engine::Reset() puts the desktop one back.
class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Vibrate(HapticType type) = 0;

  static Haptics& Current();
  // Replaces the current implementation (a phone backend, or a recording fake in tests).
  static void Use(std::unique_ptr<Haptics> haptics);
  static void Pulse(HapticType type) { Current().Vibrate(type); }
};

// Desktops have no motor: each pulse is a log line ("Haptics: Warning").
class DesktopHaptics final : public Haptics {
 public:
  void Vibrate(HapticType type) override;
};

// Keeps every pulse, in order, for tests.
class RecordingHaptics final : public Haptics {
 public:
  void Vibrate(HapticType type) override { pulses.push_back(type); }
  std::vector<HapticType> pulses;
};

}  // namespace engine
