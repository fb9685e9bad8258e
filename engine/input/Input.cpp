/*
 * A static front for the engine's InputSystem: it holds no state itself, and reads and injected
 * events alike are forwarded to that one system. Mouse and controller buttons are turned into key
 * codes, so they travel the same path as keyboard keys. Indices from the caller are checked here,
 * before they become key codes or list positions; a bad one is logged and has no other effect.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
// Looked up on every call rather than cached, so no reference is kept here that could outlive the
// system.
InputSystem& Sys() { return Engine::Get().GetSystem<InputSystem>(); }

// Relies on the joystick codes being consecutive in KeyCode: index 3 is JoystickButton0 + 3. The
// index must have passed ValidJoystick, or the sum could name an unrelated key.
KeyCode JoystickKey(int index) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + index);
}
// Needs the same consecutive order, from Mouse0 to the code two above it.
KeyCode MouseKey(int index) {
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + index);
}

// `what` names the public call in the log, so the message points at the function the game used.
bool ValidJoystick(int index, const char* what) {
  if (index >= 0 && index < kJoystickButtonCount) return true;
  LogError(std::string(what) + ": joystick button " + std::to_string(index) +
           " does not exist; use 0.." + std::to_string(kJoystickButtonCount - 1));
  return false;
}
bool ValidMouse(int index, const char* what) {
  if (index >= 0 && index <= 2) return true;
  LogError(std::string(what) + ": mouse button " + std::to_string(index) +
           " does not exist; use 0 (left), 1 (right) or 2 (middle)");
  return false;
}
}  // namespace

// The three key reads pick different fields of one key record: `held` is the lasting state, while
// `pressed` and `released` mark the changes.
bool Input::GetKey(KeyCode key) { return Sys().Key(key).held; }
bool Input::GetKeyDown(KeyCode key) { return Sys().Key(key).pressed; }
bool Input::GetKeyUp(KeyCode key) { return Sys().Key(key).released; }
bool Input::anyKey() { return Sys().AnyKey(); }
bool Input::anyKeyDown() { return Sys().AnyKeyDown(); }
KeyCode Input::firstKeyDown() { return Sys().FirstKeyboardKeyDown(); }

// The flag asks for the raw value: false gives the eased keyboard part, true the unsmoothed one.
float Input::GetAxis(const std::string& name) { return Sys().Axis(name, false); }
float Input::GetAxisRaw(const std::string& name) { return Sys().Axis(name, true); }

bool Input::GetButton(const std::string& name) { return Sys().Button(name).held; }
bool Input::GetButtonDown(const std::string& name) { return Sys().Button(name).pressed; }
bool Input::GetButtonUp(const std::string& name) { return Sys().Button(name).released; }

bool Input::GetJoystickButton(int index) {
  // The check comes first and && stops there, so a bad index reads as false and no key is looked
  // up.
  return ValidJoystick(index, "Input.GetJoystickButton") && GetKey(JoystickKey(index));
}
bool Input::GetJoystickButtonDown(int index) {
  return ValidJoystick(index, "Input.GetJoystickButtonDown") && GetKeyDown(JoystickKey(index));
}

bool Input::GetMouseButton(int index) {
  // Index 3 is logged and gives false; it is not read as the code after the middle button.
  return ValidMouse(index, "Input.GetMouseButton") && GetKey(MouseKey(index));
}
bool Input::GetMouseButtonDown(int index) {
  return ValidMouse(index, "Input.GetMouseButtonDown") && GetKeyDown(MouseKey(index));
}
bool Input::GetMouseButtonUp(int index) {
  return ValidMouse(index, "Input.GetMouseButtonUp") && GetKeyUp(MouseKey(index));
}
Vec2 Input::mousePosition() { return Sys().MousePosition(); }

int Input::touchCount() { return static_cast<int>(Sys().Touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& list = Sys().Touches();
  // The size is cast to int so that the comparison stays signed. With two touches, indices 0 and 1
  // pass, while -1 and 2 are logged.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    LogError("Input.GetTouch: index " + std::to_string(index) + " is out of range (touchCount " +
             std::to_string(list.size()) + "); check touchCount first");
    Touch none;
    none.phase = TouchPhase::Ended;
    return none;
  }
  // Returned by value, so the caller's touch stays as it was when the system's list changes;
  // touches() hands out a reference to the list instead.
  return list[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return Sys().Touches(); }
bool Input::multiTouchEnabled() { return Sys().multiTouch; }
void Input::SetMultiTouchEnabled(bool on) { Sys().multiTouch = on; }
Vec3 Input::acceleration() { return Sys().Acceleration(); }
DeviceOrientation Input::deviceOrientation() { return Sys().Orientation(); }

void Input::SetKey(KeyCode key, bool down) { Sys().InjectKey(key, down); }
void Input::SetJoystickButton(int index, bool down) {
  // Goes through SetKey, so GetKey with the matching code sees the button too. A bad index is
  // logged and nothing is injected.
  if (ValidJoystick(index, "Input.SetJoystickButton")) SetKey(JoystickKey(index), down);
}
void Input::SetMouseButton(int index, bool down) {
  if (ValidMouse(index, "Input.SetMouseButton")) SetKey(MouseKey(index), down);
}
void Input::SetMousePosition(const Vec2& position) { Sys().InjectMousePosition(position); }
void Input::SetVirtualAxis(const std::string& name, float value) {
  Sys().InjectVirtualAxis(name, value);
}
void Input::SetControllerAxis(const std::string& name, float value) {
  Sys().InjectControllerAxis(name, value);
}
void Input::SetButton(const std::string& name, bool down) { Sys().InjectButton(name, down); }
void Input::BindKey(KeyCode key, const std::string& button) { Sys().Bind(key, button); }
void Input::SetButtonKeys(const std::string& button, const std::vector<KeyCode>& keys) {
  Sys().SetButtonKeys(button, keys);
}
void Input::SetAxisKeys(const std::string& axis, const std::vector<KeyCode>& positive,
                        const std::vector<KeyCode>& negative) {
  Sys().SetAxisKeys(axis, positive, negative);
}
void Input::TouchDown(int fingerId, const Vec2& position) {
  // Down, move, up and cancel share one entry in the system; the last argument tells them apart,
  // and `fingerId` ties the events of one finger together.
  Sys().InjectTouch(fingerId, position, InputSystem::kTouchDown);
}
void Input::TouchMove(int fingerId, const Vec2& position) {
  Sys().InjectTouch(fingerId, position, InputSystem::kTouchMove);
}
void Input::TouchUp(int fingerId, const Vec2& position) {
  Sys().InjectTouch(fingerId, position, InputSystem::kTouchUp);
}
void Input::TouchCancel(int fingerId) {
  // A cancel comes without a position, so zero only fills the parameter.
  Sys().InjectTouch(fingerId, Vec2(0.0f), InputSystem::kTouchCancel);
}
void Input::SetAcceleration(const Vec3& g) { Sys().InjectAcceleration(g); }
void Input::SetDeviceOrientation(DeviceOrientation orientation) {
  Sys().InjectOrientation(orientation);
}
void Input::ReleaseAll() { Sys().ReleaseAll(); }

}  // namespace engine
