/*
 * Routes pulses to one replaceable implementation, kept in an engine system so that it shares the
 * engine's lifetime.
 */
#include "engine/fx/Haptics.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Holds the current implementation for the lifetime of the engine.
class HapticsHolder final : public System {
 public:
  // Filled from the start, and Use() refuses null, so Current() can dereference it without a
  // check.
  std::unique_ptr<Haptics> current = std::make_unique<DesktopHaptics>();
};
}  // namespace

std::string HapticTypeName(HapticType type) {
  // Must follow the order of HapticType, whose value is the index; a value outside the table gives
  // "?".
  constexpr std::array<const char*, 7> names = {
      "Selection", "Success", "Warning", "Failure", "LightImpact", "MediumImpact", "HeavyImpact"};
  const auto i = static_cast<std::size_t>(type);
  return i < names.size() ? names[i] : "?";
}

Haptics& Haptics::Current() { return *Engine::Get().GetSystem<HapticsHolder>().current; }

void Haptics::Use(std::unique_ptr<Haptics> haptics) {
  if (!haptics) {
    LogError("Haptics.Use: no implementation given; keeping the current one");
    return;
  }
  // Destroys the previous implementation, so references taken earlier from Current() are no longer
  // valid.
  Engine::Get().GetSystem<HapticsHolder>().current = std::move(haptics);
}

void DesktopHaptics::Vibrate(HapticType type) { Log("Haptics: " + HapticTypeName(type)); }

}  // namespace engine
