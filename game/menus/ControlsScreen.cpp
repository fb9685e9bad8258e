/*
 * Lets the player rebind keys on a working copy of the bindings. Opening loads the stored copy,
 * choosing a row starts a wait, and the per-frame update passes the next key pressed to the
 * capture step, which cancels, refuses or binds it. Edits are stored and applied only by saving;
 * discarding just closes, and the next opening loads the stored copy again. The wait is tracked in
 * static fields, so the menu can ask about it without an instance.
 */
#include "game/menus/ControlsScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace game {

using engine::Input;
using engine::KeyCode;

bool ControlsScreen::MenuKeysHeld() {
  // The frame test covers the rest of the frame that ended the wait: if Escape cancels in frame
  // 500, this stays true through frame 500 and turns false in 501, so that one press does not act
  // twice.
  return awaiting_ || releasedFrame_ == engine::Time::frameCount();
}

void ControlsScreen::Open() {
  bindings_ = KeyBindings::Load();
  capturing_ = -1;
  awaiting_ = false;
  if (settingsWindow) settingsWindow->SetActive(false);
  gameObject()->SetActive(true);
  Say("Press a row, then the key for it");
  Refresh();
}

void ControlsScreen::BeginCapture(int action) {
  if (action < 0 || action >= kControlActionCount) return;
  capturing_ = action;
  // The key (or click) that chose the row is not the key to bind.
  captureFrame_ = engine::Time::frameCount();
  awaiting_ = true;
  Say(std::string("Press a key for ") + KeyBindings::Label(static_cast<ControlAction>(action)) +
      " (Escape cancels)");
  Refresh();
}

void ControlsScreen::Update() {
  if (capturing_ < 0) return;
  if (engine::Time::frameCount() == captureFrame_) return;
  const KeyCode key = Input::firstKeyDown();
  if (key == KeyCode::None) return;
  Captured(key);
}

void ControlsScreen::Captured(KeyCode key) {
  const auto action = static_cast<ControlAction>(capturing_);
  // The wait ends before the key is judged, so a refused key also needs the row chosen again, and
  // Refresh draws the keys instead of the prompt.
  capturing_ = -1;
  awaiting_ = false;
  releasedFrame_ = engine::Time::frameCount();
  if (key == KeyCode::Escape) {
    Say("Nothing changed");
  } else if (KeyBindings::Reserved(key)) {
    Say(KeyBindings::KeyText(key) + " switches full screen; pick another key");
  } else if (const auto user = bindings_.Bind(action, key)) {
    Say(KeyBindings::KeyText(key) + " is already used by " + KeyBindings::Label(*user));
    engine::LogInfo("Controls: " + engine::KeyCodeName(key) + " refused for " +
                    KeyBindings::Label(action) + ", " + KeyBindings::Label(*user) + " has it");
  } else {
    Say(std::string(KeyBindings::Label(action)) + " is now " +
        KeyBindings::KeysText(bindings_.Keys(action)));
  }
  Refresh();
}

void ControlsScreen::ResetToDefaults() {
  bindings_ = KeyBindings::Defaults();
  capturing_ = -1;
  awaiting_ = false;
  Say("The default keys are back; SAVE keeps them");
  Refresh();
}

void ControlsScreen::Save() {
  bindings_.Store();
  bindings_.Apply();
  engine::LogInfo("Controls saved");
  Close();
}

void ControlsScreen::Discard() { Close(); }

void ControlsScreen::Close() {
  capturing_ = -1;
  // Only a running wait stamps the frame; an ordinary close holds nothing back.
  if (awaiting_) releasedFrame_ = engine::Time::frameCount();
  awaiting_ = false;
  gameObject()->SetActive(false);
  if (settingsWindow) settingsWindow->SetActive(true);
}

void ControlsScreen::Refresh() {
  for (int i = 0; i < kControlActionCount && i < static_cast<int>(keyTexts.size()); ++i) {
    engine::Text* t = keyTexts[static_cast<std::size_t>(i)].get();
    if (!t) continue;
    t->text =
        (i == capturing_ ? "PRESS A KEY"
                         : KeyBindings::KeysText(bindings_.Keys(static_cast<ControlAction>(i))));
  }
}

void ControlsScreen::Say(const std::string& text) {
  if (notice) notice->text = text;
}

}  // namespace game
