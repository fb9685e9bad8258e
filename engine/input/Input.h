#pragma once

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen this frame. Positions are screen pixels with the
// origin at the bottom left, as the UI's hit testing expects.
struct Touch {
  int fingerId = -1;
  Vec2 position{0.0f, 0.0f};
  Vec2 deltaPosition{0.0f, 0.0f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class DeviceOrientation {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  FaceUp,
  FaceDown
};

// A game controller's buttons by name, numbered as the controller backend reports them
// (the joystick button index of GetJoystickButton).
enum class PadButton {
  A = 0,
  B = 1,
  X = 2,
  Y = 3,
  Back = 4,
  Guide = 5,
  Start = 6,
  LeftStick = 7,
  RightStick = 8,
  LeftShoulder = 9,
  RightShoulder = 10,
  DpadUp = 11,
  DpadDown = 12,
  DpadLeft = 13,
  DpadRight = 14
};

// The game's view of the player's hands: keys, axes, named on-screen buttons,
// touches and the accelerometer. Reads give the state taken at the start of the
// current frame; "Down"/"Up" reads are true in exactly one frame.
//
// The Set*/Touch* entry points are how the state gets in: the window backend
// calls them from its event loop, tests call them directly. What they set is
// seen from the next frame on.
class Input {
 public:
  // ---- reads
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // The first keyboard key (not a mouse or controller button) that went down this
  // frame, or KeyCode::None: what a key-binding screen waits for.
  static KeyCode firstKeyDown();

  // "Vertical" (W/S, Up/Down), "Horizontal" (A/D, Left/Right), "Jump" (Space), and
  // any axis an on-screen joystick or game controller feeds. The strongest source
  // wins; values lie in [-1, 1]. GetAxis eases the keyboard part in and out
  // (3 units per second); GetAxisRaw gives the keyboard as -1, 0 or 1.
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);

  // Named on-screen buttons ("Accelerate", "Brake", "ResetLevel", ...; any name).
  // A button is also held while a key bound to it with BindKey is held.
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);

  // Game-controller buttons 0..19 (the same as KeyCode::JoystickButtonN).
  static bool GetJoystickButton(int index);
  static bool GetJoystickButtonDown(int index);
  static bool GetJoystickButton(PadButton button) {
    return GetJoystickButton(static_cast<int>(button));
  }
  static bool GetJoystickButtonDown(PadButton button) {
    return GetJoystickButtonDown(static_cast<int>(button));
  }

  // Mouse buttons 0..2 (the same as KeyCode::Mouse0..2) and the pointer position.
  static bool GetMouseButton(int index);
  static bool GetMouseButtonDown(int index);
  static bool GetMouseButtonUp(int index);
  static Vec2 mousePosition();

  static int touchCount();
  // The touch at index i this frame; logs and returns an ended touch when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  // With multi-touch off only the first finger down is reported.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);

  // Device acceleration in g, device axes (x right, y up, z out of the screen).
  static Vec3 acceleration();
  static DeviceOrientation deviceOrientation();

  // ---- entry points for the window backend and tests
  static void SetKey(KeyCode key, bool down);
  // The device's back key is Escape.
  static void SetBackKey(bool down) { SetKey(KeyCode::Escape, down); }
  static void SetJoystickButton(int index, bool down);
  static void SetMouseButton(int index, bool down);
  static void SetMousePosition(const Vec2& position);
  // The on-screen joystick's value for an axis (clamped to [-1, 1]).
  static void SetVirtualAxis(const std::string& name, float value);
  // A game controller's stick or trigger value for an axis (clamped to [-1, 1]).
  static void SetControllerAxis(const std::string& name, float value);
  static void SetButton(const std::string& name, bool down);
  // Makes a key also hold a named button (R for "ResetLevel" on the desktop).
  static void BindKey(KeyCode key, const std::string& button);
  // The player's key bindings: exactly these keys hold the button, or move the axis
  // ("Vertical", "Horizontal", "Jump") towards +1 and -1.
  static void SetButtonKeys(const std::string& button, const std::vector<KeyCode>& keys);
  static void SetAxisKeys(const std::string& axis, const std::vector<KeyCode>& positive,
                          const std::vector<KeyCode>& negative);
  static void TouchDown(int fingerId, const Vec2& position);
  static void TouchMove(int fingerId, const Vec2& position);
  static void TouchUp(int fingerId, const Vec2& position);
  static void TouchCancel(int fingerId);
  static void SetAcceleration(const Vec3& g);
  static void SetDeviceOrientation(DeviceOrientation orientation);
  // Lets go of every key, button, axis and touch (focus lost).
  static void ReleaseAll();
};

}  // namespace engine
