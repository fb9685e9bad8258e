/*
 * Keeps one changeable first key per action beside a fixed table of defaults and second keys, and
 * carries the choice between the preference store and the input system. Loading starts from the
 * defaults, lays each usable stored key over them and then settles clashes, so what is applied has
 * no key driving two actions. Lookups and clash checks go through Keys(), which merges the first
 * key with the second keys. Changes made with Bind stay in the object until Store and Apply are
 * called.
 */
#include "game/progress/KeyBindings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/progress/PrefKeys.h"

namespace game {

using engine::KeyCode;

namespace {

std::size_t At(ControlAction a) { return static_cast<std::size_t>(a); }

// Label and default keys, in ControlAction order.
struct ActionRow {
  const char* label;
  std::vector<KeyCode> keys;
};
// Rows are found by the enum's number, so their order must follow ControlAction. Each row needs at
// least one key: the first is the default and the rest become the second keys.
const std::array<ActionRow, kControlActionCount>& Rows() {
  static const std::array<ActionRow, kControlActionCount> rows = {{
      {"THROTTLE", {KeyCode::W, KeyCode::UpArrow}},
      {"REVERSE", {KeyCode::S, KeyCode::DownArrow}},
      {"FLIP BACK", {KeyCode::A, KeyCode::LeftArrow}},
      {"FLIP FORWARD", {KeyCode::D, KeyCode::RightArrow}},
      {"JUMP", {KeyCode::Space}},
      {"PAUSE", {KeyCode::P, KeyCode::Escape}},
      {"RESTART", {KeyCode::R}},
  }};
  return rows;
}

const std::vector<KeyCode>& SecondKeys(ControlAction a) {
  // Built once, on first use, by dropping the front key of each row: PAUSE with P and Escape
  // leaves Escape, JUMP with Space alone leaves an empty list.
  static const auto seconds = [] {
    std::array<std::vector<KeyCode>, kControlActionCount> out;
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i].assign(Rows()[i].keys.begin() + 1, Rows()[i].keys.end());
    return out;
  }();
  return seconds[At(a)];
}

}  // namespace

KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  for (std::size_t i = 0; i < b.first_.size(); ++i) b.first_[i] = Rows()[i].keys.front();
  return b;
}

KeyBindings KeyBindings::Load() {
  KeyBindings b = Defaults();
  for (int i = 0; i < kControlActionCount; ++i) {
    const auto action = static_cast<ControlAction>(i);
    const std::string key = PrefKey(action);
    // A missing entry is normal and keeps the default silently; only a stored text that can't be
    // used is logged.
    if (!engine::Prefs::HasKey(key)) continue;
    const std::string text = engine::Prefs::GetString(key, "");
    const KeyCode k = engine::KeyCodeFromName(text);
    if (engine::IsKeyboardKey(k) && !Reserved(k)) {
      b.first_[At(action)] = k;
      continue;
    }
    engine::LogWarning("Controls: stored " + key + " \"" + text + "\" is no key; " + Label(action) +
                       " keeps " + KeyText(b.FirstKey(action)));
  }
  b.DropClashes();
  return b;
}

// A key two actions hold would drive both at once: the later action gives up its
// stored key for its default, or for none when that clashes too.
void KeyBindings::DropClashes() {
  // Runs from the last action to the first, so that an earlier action keeps a disputed first key.
  // With THROTTLE stored as R, RESTART is met first: its default is R as well, so it ends with no
  // key, and THROTTLE then holds R alone. Second keys are never given up: THROTTLE stored as
  // DownArrow clashes with REVERSE's second key and goes back to W.
  for (int i = kControlActionCount - 1; i >= 0; --i) {
    const auto action = static_cast<ControlAction>(i);
    const KeyCode k = FirstKey(action);
    // An action without a first key passes here too, because Keys() leaves None out and its count
    // is 0.
    if (HolderCount(k) <= 1) continue;
    const KeyCode fallback = Rows()[At(action)].keys.front();
    first_[At(action)] = fallback;
    if (HolderCount(fallback) > 1) first_[At(action)] = KeyCode::None;
    // k was copied before the change, so the message names the rejected key, while Keys(action)
    // already shows the outcome.
    engine::LogWarning("Controls: stored " + PrefKey(action) + " \"" + engine::KeyCodeName(k) +
                       "\" is another action's key too; " + Label(action) + " keeps " +
                       KeysText(Keys(action)));
  }
}

int KeyBindings::HolderCount(KeyCode key) const {
  int n = 0;
  for (int i = 0; i < kControlActionCount; ++i) {
    const std::vector<KeyCode> keys = Keys(static_cast<ControlAction>(i));
    n += std::find(keys.begin(), keys.end(), key) != keys.end();
  }
  return n;
}

void KeyBindings::Store() const {
  for (int i = 0; i < kControlActionCount; ++i)
    engine::Prefs::SetString(PrefKey(static_cast<ControlAction>(i)),
                             engine::KeyCodeName(first_[static_cast<std::size_t>(i)]));
}

void KeyBindings::Apply() const {
  using engine::Input;
  using A = ControlAction;
  Input::SetAxisKeys("Vertical", Keys(A::Throttle), Keys(A::Reverse));
  Input::SetAxisKeys("Horizontal", Keys(A::FlipForward), Keys(A::FlipBack));
  Input::SetAxisKeys("Jump", Keys(A::Jump), {});
  // The motorcycle's named buttons follow the same keys.
  Input::SetButtonKeys("Accelerate", Keys(A::Throttle));
  Input::SetButtonKeys("Brake", Keys(A::Reverse));
  Input::SetButtonKeys("Left", Keys(A::FlipBack));
  Input::SetButtonKeys("Right", Keys(A::FlipForward));
  Input::SetButtonKeys("Jump", Keys(A::Jump));
  Input::SetButtonKeys("Pause", Keys(A::Pause));
  Input::SetButtonKeys("ResetLevel", Keys(A::Restart));
}

void KeyBindings::ApplyStored() { Load().Apply(); }

KeyCode KeyBindings::FirstKey(ControlAction action) const { return first_[At(action)]; }

// A first key that equals one of the action's own second keys is listed once: THROTTLE set to
// UpArrow gives just UpArrow, and W is free for another action.
std::vector<KeyCode> KeyBindings::Keys(ControlAction action) const {
  std::vector<KeyCode> keys;
  if (FirstKey(action) != KeyCode::None) keys.push_back(FirstKey(action));
  for (KeyCode k : SecondKeys(action))
    if (k != FirstKey(action)) keys.push_back(k);
  return keys;
}

bool KeyBindings::Reserved(KeyCode key) { return key == KeyCode::F11; }

std::optional<ControlAction> KeyBindings::UserOf(KeyCode key) const {
  for (int i = 0; i < kControlActionCount; ++i) {
    const auto action = static_cast<ControlAction>(i);
    const std::vector<KeyCode> keys = Keys(action);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return action;
  }
  return std::nullopt;
}

// An action may take a key it already holds, such as its own second key. None is held by no
// action, so binding it clears the first key.
std::optional<ControlAction> KeyBindings::Bind(ControlAction action, KeyCode key) {
  if (const auto user = UserOf(key); user && *user != action) return user;
  first_[At(action)] = key;
  return std::nullopt;
}

const char* KeyBindings::Label(ControlAction action) { return Rows()[At(action)].label; }

std::string KeyBindings::KeyText(KeyCode key) {
  std::string name = engine::KeyCodeName(key);
  // Shortens engine names for the screen: "UpArrow" becomes "UP" and "Alpha1" becomes "1". A name
  // that begins with "Arrow" is left whole, since cutting it would leave nothing.
  if (const std::size_t arrow = name.find("Arrow"); arrow != std::string::npos && arrow > 0)
    name.erase(arrow);
  if (name.rfind("Alpha", 0) == 0) name.erase(0, 5);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

std::string KeyBindings::KeysText(const std::vector<KeyCode>& keys) {
  std::string text;
  for (KeyCode k : keys) text += (text.empty() ? "" : " / ") + KeyText(k);
  return text.empty() ? "-" : text;
}

// "FLIP BACK" gives "KeysFLIPBACK". The store key comes from the label, so rewording a label would
// leave the player's stored key for that action unread.
std::string KeyBindings::PrefKey(ControlAction action) {
  std::string label = Label(action);
  label.erase(std::remove(label.begin(), label.end(), ' '), label.end());
  return std::string(PrefKeys::KeysPrefix) + label;
}

}  // namespace game
