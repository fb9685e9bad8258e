/*
 * Turns key codes into text names and back. Names are worked out from a code's place in the enum's
 * runs, so those runs must stay contiguous and in order; the reverse lookup names each code in
 * turn until one matches, which keeps both directions in agreement.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace engine {

namespace {
// UpArrow .. RightAlt, in enum order.
constexpr std::array<const char*, 22> kNamed = {
    "UpArrow",     "DownArrow",    "LeftArrow", "RightArrow", "Escape",    "Space",
    "Return",      "KeypadEnter",  "Backspace", "Tab",        "Delete",    "Insert",
    "Home",        "End",          "PageUp",    "PageDown",   "LeftShift", "RightShift",
    "LeftControl", "RightControl", "LeftAlt",   "RightAlt"};
}  // namespace

std::string KeyCodeName(KeyCode key) {
  const int k = static_cast<int>(key);
  const int a = static_cast<int>(KeyCode::A);
  const int alpha0 = static_cast<int>(KeyCode::Alpha0);
  const int up = static_cast<int>(KeyCode::UpArrow);
  const int f1 = static_cast<int>(KeyCode::F1);
  const int minus = static_cast<int>(KeyCode::Minus);
  const int mouse0 = static_cast<int>(KeyCode::Mouse0);
  const int joy0 = static_cast<int>(KeyCode::JoystickButton0);
  if (key == KeyCode::None) return "None";
  if (k >= a && k <= static_cast<int>(KeyCode::Z))
    return std::string(1, static_cast<char>('A' + (k - a)));
  if (k >= alpha0 && k <= static_cast<int>(KeyCode::Alpha9))
    return "Alpha" + std::to_string(k - alpha0);
  // The table has to cover every code from UpArrow up to F1: one added there without its name
  // shifts later names or indexes past the end.
  if (k >= up && k < f1) return kNamed[static_cast<std::size_t>(k - up)];
  // Counted from 1: F1 itself has offset 0 and gives "F1".
  if (k >= f1 && k < minus) return "F" + std::to_string(k - f1 + 1);
  if (k >= minus && k < mouse0) {
    constexpr std::array<const char*, 5> punct = {"Minus", "Equals", "Comma", "Period", "Slash"};
    return punct[static_cast<std::size_t>(k - minus)];
  }
  if (k >= mouse0 && k < joy0) return "Mouse" + std::to_string(k - mouse0);
  if (k >= joy0 && k < kKeyCodeCount) return "JoystickButton" + std::to_string(k - joy0);
  // Codes outside every run still get printable text, so -1 gives "KeyCode(-1)".
  return "KeyCode(" + std::to_string(k) + ")";
}

KeyCode KeyCodeFromName(const std::string& name) {
  for (int k = 1; k < kKeyCodeCount; ++k)
    if (KeyCodeName(static_cast<KeyCode>(k)) == name) return static_cast<KeyCode>(k);
  // An unknown name and "None" itself both end here, so the result alone can't tell them apart.
  return KeyCode::None;
}

bool IsKeyboardKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Mouse0; }

}  // namespace engine
