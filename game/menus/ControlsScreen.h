#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/progress/KeyBindings.h"

namespace engine {
class Text;
}

namespace game {

// The CONTROLS screen of the settings: a row per action with its keys. Pressing a
// row waits for the next key and binds it; a key another action holds is refused
// with a notice naming that action. SAVE stores and applies the bindings, DISCARD
// keeps the stored ones; both go back to the settings window.
class ControlsScreen final : public engine::Behaviour {
  FLUME_COMPONENT(ControlsScreen)
 public:
  // One keys text per action, in ControlAction order.
  std::vector<engine::Ref<engine::Text>> keyTexts;
  engine::Ref<engine::Text> notice;
  // The settings window, hidden while this screen shows.
  engine::Ref<engine::GameObject> settingsWindow;

  void Open();
  void BeginCapture(int action);
  void ResetToDefaults();
  void Save();
  void Discard();
  void Update() override;

  const KeyBindings& bindings() const { return bindings_; }
  bool capturing() const { return capturing_ >= 0; }
  // While a key is awaited (and in the frame it arrives) the menu's own keys rest,
  // so the key binds instead of moving the focus or going back.
  static bool MenuKeysHeld();

 private:
  void Refresh();
  void Close();
  void Captured(engine::KeyCode key);
  void Say(const std::string& text);

  KeyBindings bindings_ = KeyBindings::Defaults();
  int capturing_ = -1;
  std::uint64_t captureFrame_ = 0;
  static inline bool awaiting_ = false;
  static inline std::uint64_t releasedFrame_ = UINT64_MAX;
};

}  // namespace game
