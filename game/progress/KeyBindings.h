#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace game {

// What the player can rebind on the CONTROLS screen.
enum class ControlAction { Throttle, Reverse, FlipBack, FlipForward, Jump, Pause, Restart };
inline constexpr int kControlActionCount = 7;

// The keyboard keys of every action: a first key the player chooses, then fixed
// second keys (the arrows, Escape) that always work. A key holds one action at most.
// Stored in the preference store: the first key's name per action ("KeysTHROTTLE" = "I").
class KeyBindings {
 public:
  static KeyBindings Defaults();
  // The stored bindings; an action whose stored text is unusable keeps its defaults.
  static KeyBindings Load();
  void Store() const;
  // Makes the race, the slides and the motorcycle answer to these keys.
  void Apply() const;
  // Load().Apply(): at start and whenever the stored bindings may have changed.
  static void ApplyStored();

  // The first key, then the second keys.
  std::vector<engine::KeyCode> Keys(ControlAction action) const;
  engine::KeyCode FirstKey(ControlAction action) const;
  // The action that holds the key, if any.
  std::optional<ControlAction> UserOf(engine::KeyCode key) const;
  // Makes key the action's first key. A key another action holds is refused: that
  // action is returned and nothing changes.
  std::optional<ControlAction> Bind(ControlAction action, engine::KeyCode key);
  bool operator==(const KeyBindings&) const = default;

  // A key the window keeps for itself whatever the bindings (F11 switches full screen):
  // an action on it would switch the screen too. Never bound.
  static bool Reserved(engine::KeyCode key);

  // "THROTTLE", "FLIP BACK", ...
  static const char* Label(ControlAction action);
  // "W / UP" as the screen shows an action's keys.
  static std::string KeysText(const std::vector<engine::KeyCode>& keys);
  static std::string KeyText(engine::KeyCode key);
  static std::string PrefKey(ControlAction action);

 private:
  void DropClashes();
  int HolderCount(engine::KeyCode key) const;
  std::array<engine::KeyCode, kControlActionCount> first_{};
};

}  // namespace game
