#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Keyboard ease rate in units per second, in and out; a reversal snaps through 0.
constexpr float kKeyboardSensitivity = 3.0f;
constexpr float kKeyboardGravity = 3.0f;

float Strongest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// The axes' names rarely change from one frame to the next: then only the values are
// copied, in place. False when the names changed and the whole map was copied. Axes are
// never dropped, and `to` is a copy of an earlier `from`: the same count is the same names.
bool CopyAxes(const InputSystem::NameMap<float>& from, InputSystem::NameMap<float>& to) {
  const bool sameNames = from.size() == to.size();
  if (!sameNames) {
    to = from;
    return false;
  }
  auto out = to.begin();
  for (const auto& [name, value] : from) (out++)->second = value;
  return true;
}
}  // namespace

InputSystem::InputSystem() {
  keyboardAxes_["Horizontal"] = {{KeyCode::D, KeyCode::RightArrow},
                                 {KeyCode::A, KeyCode::LeftArrow}};
  keyboardAxes_["Vertical"] = {{KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}};
  keyboardAxes_["Jump"] = {{KeyCode::Space}, {}};
}

std::size_t InputSystem::Index(KeyCode key) {
  const int k = static_cast<int>(key);
  return (k < 0 || k >= kKeyCodeCount) ? 0 : static_cast<std::size_t>(k);
}

InputSystem::Edge InputSystem::Step(const Edge& previous, bool heldNow, bool tapped) {
  Edge e;
  e.held = heldNow;
  e.pressed = !previous.held && (heldNow || tapped);
  // A tap between two frames is pressed and released in the same frame.
  e.released = (previous.held && !heldNow) || (!previous.held && !heldNow && tapped);
  return e;
}

void InputSystem::StepKeys() {
  bool atRest = true;
  for (auto& k : keys_) {
    k.frame = Step(k.frame, k.down, k.tapped);
    k.tapped = false;
    atRest = atRest && !k.down && !k.frame.held && !k.frame.pressed && !k.frame.released;
  }
  keysAtRest_ = atRest;
}

void InputSystem::OnInput() {
  // Keys at rest step to rest: most frames (and every frame of a headless race) press none.
  if (!keysAtRest_) StepKeys();
  // A button is held or tapped by its own state or by a key bound to it; the bound
  // keys are looked at once, and only those down or pressed name their buttons.
  std::vector<const std::string*> heldBy, tappedBy;
  if (!keysAtRest_) {
    for (const auto& [boundKey, boundButton] : keyBindings_) {
      const Edge& key = keys_[Index(boundKey)].frame;
      if (key.held) heldBy.push_back(&boundButton);
      if (key.pressed) tappedBy.push_back(&boundButton);
    }
  }
  auto named = [](const std::vector<const std::string*>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string* n) { return *n == name; });
  };
  // Buttons at rest, with no key bound to one down, step to rest as well.
  if (!keysAtRest_ || !buttonsAtRest_) {
    bool atRest = keysAtRest_;
    for (auto& [name, b] : buttons_) {
      b.frame = Step(b.frame, b.down || named(heldBy, name), b.tapped || named(tappedBy, name));
      b.tapped = false;
      atRest = atRest && !b.down && !b.frame.held && !b.frame.pressed && !b.frame.released;
    }
    buttonsAtRest_ = atRest;
  }
  // A copy with other names puts the values elsewhere.
  const bool virtualKept = CopyAxes(virtualAxes_, frameVirtualAxes_);
  const bool controllerKept = CopyAxes(controllerAxes_, frameControllerAxes_);
  if (!virtualKept || !controllerKept) axisSlots_.clear();
  EaseKeyboardAxes(Time::unscaledDeltaTime());
  SnapshotTouches();
}

void InputSystem::OnSceneUnloaded() {
  for (auto& [name, b] : buttons_) b.down = false;
  for (auto& [name, v] : virtualAxes_) v = 0.0f;
}

bool InputSystem::AnyKey() const {
  return std::any_of(keys_.begin() + 1, keys_.end(), [](const Source& s) { return s.frame.held; });
}

bool InputSystem::AnyKeyDown() const {
  return std::any_of(keys_.begin() + 1, keys_.end(),
                     [](const Source& s) { return s.frame.pressed; });
}

float InputSystem::KeyboardRaw(const KeyboardAxis& axis) const {
  if (keysAtRest_) return 0.0f;  // no key's snapshot is held
  auto any = [this](const std::vector<KeyCode>& list) {
    return std::any_of(list.begin(), list.end(), [this](KeyCode k) { return Key(k).held; });
  };
  return (any(axis.positive) ? 1.0f : 0.0f) - (any(axis.negative) ? 1.0f : 0.0f);
}

void InputSystem::EaseKeyboardAxes(float dt) {
  for (auto& [name, axis] : keyboardAxes_) {
    const float target = KeyboardRaw(axis);
    float& v = axis.value;
    if (target != 0.0f && v * target < 0.0f) v = 0.0f;
    if (target != 0.0f) {
      v += target * kKeyboardSensitivity * dt;
    } else if (v != 0.0f) {
      const float step = kKeyboardGravity * dt;
      v = std::fabs(v) <= step ? 0.0f : v - std::copysign(step, v);
    }
    v = std::clamp(v, -1.0f, 1.0f);
  }
}

float InputSystem::Axis(const std::string& name, bool raw) {
  const AxisSlots& s = SlotsOf(name);
  float value = 0.0f;
  if (s.keyboard) value = raw ? KeyboardRaw(*s.keyboard) : s.keyboard->value;
  if (s.virtualValue) value = Strongest(value, *s.virtualValue);
  if (s.controllerValue) value = Strongest(value, *s.controllerValue);
  const bool known = s.keyboard || s.virtualValue || s.controllerValue;
  if (!known && !virtualAxes_.count(name) && !controllerAxes_.count(name) &&
      reportedUnknownAxes_.insert(name).second) {
    LogError("Input.GetAxis: no axis named '" + name +
             "'; use Horizontal, Vertical, Jump or an axis an on-screen joystick feeds "
             "(Input::SetVirtualAxis)");
  }
  return std::clamp(value, -1.0f, 1.0f);
}

// Where an axis's values are kept holds while no axis is added or dropped: the few names
// read every frame are found by name once, not in three maps at every read.
const InputSystem::AxisSlots& InputSystem::SlotsOf(const std::string& name) {
  for (const AxisSlots& s : axisSlots_)
    if (s.name == name) return s;
  AxisSlots s;
  s.name = name;
  if (auto it = keyboardAxes_.find(name); it != keyboardAxes_.end()) s.keyboard = &it->second;
  if (auto it = frameVirtualAxes_.find(name); it != frameVirtualAxes_.end())
    s.virtualValue = &it->second;
  if (auto it = frameControllerAxes_.find(name); it != frameControllerAxes_.end())
    s.controllerValue = &it->second;
  axisSlots_.push_back(std::move(s));
  return axisSlots_.back();
}

InputSystem::Edge InputSystem::Button(const std::string& name) const {
  // Buttons are never dropped: where one is kept holds until a new name comes.
  for (const ButtonSlot& b : buttonSlots_)
    if (b.name == name) return b.source ? b.source->frame : Edge{};
  auto it = buttons_.find(name);
  const Source* source = it == buttons_.end() ? nullptr : &it->second;
  buttonSlots_.push_back({name, source});
  return source ? source->frame : Edge{};
}

InputSystem::Source& InputSystem::ButtonNamed(const std::string& name) {
  auto [it, added] = buttons_.try_emplace(name);
  if (added) buttonSlots_.clear();  // a name read before as missing is there now
  return it->second;
}

// `what` is a plain text: a caller writes an axis every frame, and the text is only
// needed for the rare bad value.
float InputSystem::Clamp(const char* what, const std::string& name, float value) {
  if (std::isnan(value)) {
    LogError(std::string(what) + ": axis '" + name + "' was given NaN; using 0");
    return 0.0f;
  }
  return std::clamp(value, -1.0f, 1.0f);
}

void InputSystem::InjectKey(KeyCode key, bool down) {
  if (key == KeyCode::None || key == KeyCode::Count) {
    LogError("Input.SetKey: KeyCode::" + KeyCodeName(key) + " is not a key; ignored");
    return;
  }
  Source& s = keys_[Index(key)];
  if (down && !s.down) s.tapped = true;
  s.down = down;
  keysAtRest_ = false;
}

void InputSystem::InjectVirtualAxis(const std::string& name, float value) {
  virtualAxes_[name] = Clamp("Input.SetVirtualAxis", name, value);
}

void InputSystem::InjectControllerAxis(const std::string& name, float value) {
  controllerAxes_[name] = Clamp("Input.SetControllerAxis", name, value);
}

void InputSystem::InjectButton(const std::string& name, bool down) {
  Source& s = ButtonNamed(name);
  if (down && !s.down) s.tapped = true;
  s.down = down;
  buttonsAtRest_ = false;
}

void InputSystem::Bind(KeyCode key, const std::string& button) {
  auto [from, to] = keyBindings_.equal_range(key);
  for (auto it = from; it != to; ++it)
    if (it->second == button) return;
  keyBindings_.emplace(key, button);
  ButtonNamed(button);  // the button exists from now on, even if no on-screen control feeds it
}

void InputSystem::SetButtonKeys(const std::string& button, const std::vector<KeyCode>& keys) {
  for (auto it = keyBindings_.begin(); it != keyBindings_.end();)
    it = it->second == button ? keyBindings_.erase(it) : std::next(it);
  ButtonNamed(button);
  for (KeyCode k : keys) Bind(k, button);
}

void InputSystem::SetAxisKeys(const std::string& axis, const std::vector<KeyCode>& positive,
                              const std::vector<KeyCode>& negative) {
  axisSlots_.clear();  // the axis may be new
  KeyboardAxis& a = keyboardAxes_[axis];
  a.positive = positive;
  a.negative = negative;
}

KeyCode InputSystem::FirstKeyboardKeyDown() const {
  for (int k = 1; k < static_cast<int>(KeyCode::Mouse0); ++k)
    if (keys_[static_cast<std::size_t>(k)].frame.pressed) return static_cast<KeyCode>(k);
  return KeyCode::None;
}

void InputSystem::InjectTouch(int fingerId, const Vec2& position, int event) {
  auto it = std::find_if(touchRecords_.begin(), touchRecords_.end(), [fingerId](const auto& r) {
    return r.fingerId == fingerId && !r.ended && !r.cancelled;
  });
  if (event == kTouchDown) {
    if (it != touchRecords_.end()) {
      it->position = position;  // a repeated down is a move
      return;
    }
    TouchRecord r;
    r.fingerId = fingerId;
    r.position = r.lastFramePosition = position;
    r.began = true;
    touchRecords_.push_back(r);
    return;
  }
  if (it == touchRecords_.end()) {
    if (event != kTouchCancel)
      LogError("Input: touch " + std::to_string(fingerId) +
               " moved or lifted without going down; ignored");
    return;
  }
  if (event == kTouchMove) it->position = position;
  if (event == kTouchUp) {
    it->position = position;
    it->ended = true;
  }
  if (event == kTouchCancel) it->cancelled = true;
}

void InputSystem::SnapshotTouches() {
  // Touches reported as Ended or Cancelled last frame are gone now.
  frameTouches_.clear();
  std::vector<TouchRecord> kept;
  for (TouchRecord& r : touchRecords_) {
    Touch t;
    t.fingerId = r.fingerId;
    t.position = r.position;
    t.deltaPosition = r.position - r.lastFramePosition;
    bool finished = false;
    if (r.began) {
      // A finger that went down and up between two frames still shows Began first.
      t.phase = TouchPhase::Began;
      t.deltaPosition = Vec2(0.0f);
      r.began = false;
    } else if (r.cancelled) {
      t.phase = TouchPhase::Cancelled;
      finished = true;
    } else if (r.ended) {
      t.phase = TouchPhase::Ended;
      finished = true;
    } else {
      t.phase = t.deltaPosition == Vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    r.lastFramePosition = r.position;
    if (multiTouch || frameTouches_.empty()) frameTouches_.push_back(t);
    if (!finished) kept.push_back(r);
  }
  touchRecords_ = std::move(kept);
}

void InputSystem::ReleaseAll() {
  for (auto& k : keys_) k.down = false;
  for (auto& [name, b] : buttons_) b.down = false;
  for (auto& [name, v] : virtualAxes_) v = 0.0f;
  for (auto& [name, v] : controllerAxes_) v = 0.0f;
  for (auto& r : touchRecords_)
    if (!r.began) r.cancelled = true;
  touchRecords_.erase(std::remove_if(touchRecords_.begin(), touchRecords_.end(),
                                     [](const TouchRecord& r) { return r.began; }),
                      touchRecords_.end());
}

}  // namespace engine
