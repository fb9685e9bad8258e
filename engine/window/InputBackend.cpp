/*
 * Translates SDL events into calls on Input and the UI event system. Attach starts the device
 * subsystems and registers HandleEvent with the loop; HandleEvent picks a handler by event type,
 * which converts codes, coordinates or axis values and passes them on. Mouse and fingers share one
 * path as touches and UI pointers, told apart by id: -1 for the mouse, 0 upwards for fingers. What
 * is pressed is remembered between events, so a loss of focus can release it. The loop has to
 * outlive an attached backend, whose destructor unhooks from it.
 */
#include "engine/window/InputBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/window/PlatformLoop.h"

namespace engine {

namespace {

KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

// Goes by the key's meaning in the current layout, not its place on the keyboard. The range tests
// need both enumerations to be consecutive there: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2,
// so nothing may be inserted within those KeyCode runs.
KeyCode KeyFor(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return Offset(KeyCode::A, k - SDLK_a);
  if (k >= SDLK_0 && k <= SDLK_9) return Offset(KeyCode::Alpha0, k - SDLK_0);
  if (k >= SDLK_F1 && k <= SDLK_F12) return Offset(KeyCode::F1, k - SDLK_F1);
  switch (k) {
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Escape;  // a phone's back key
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_MINUS:
      return KeyCode::Minus;
    case SDLK_EQUALS:
      return KeyCode::Equals;
    case SDLK_COMMA:
      return KeyCode::Comma;
    case SDLK_PERIOD:
      return KeyCode::Period;
    case SDLK_SLASH:
      return KeyCode::Slash;
    default:
      return KeyCode::None;
  }
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right; the game 0 left, 1 right, 2 middle.
int MouseIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

// The named on-screen buttons a controller button also holds.
const char* NamedButtonFor(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "Accelerate";
    case SDL_CONTROLLER_BUTTON_B:
      return "Brake";
    case SDL_CONTROLLER_BUTTON_X:
      return "Reverse";
    case SDL_CONTROLLER_BUTTON_Y:
      return "ResetToCheckpoint";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "ResetLevel";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "Right";
    default:
      return nullptr;
  }
}

// Gives -1..1 with the dead zone cut out. Raw 16384 is about 0.5 and becomes (0.5 - 0.15) / 0.85,
// about 0.41; just past the dead zone the result starts near 0 instead of jumping to 0.15.
float StickValue(Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 falls slightly below -1, hence the clamp.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::abs(v) < InputBackend::kDeadZone) return 0.0f;
  // Rescale past the dead zone so the stick still reaches full travel smoothly.
  const float sign = v < 0.0f ? -1.0f : 1.0f;
  return sign * (std::abs(v) - InputBackend::kDeadZone) / (1.0f - InputBackend::kDeadZone);
}

}  // namespace

// Keeps SDL's types out of the header. HandleEvent also works without Attach: loop then stays null
// and the destructor has no handler to remove.
struct InputBackend::Impl {
  struct Pad {
    SDL_GameController* controller = nullptr;
    // The last value of each axis, since an event carries one axis while PadAxis needs the
    // triggers and the stick together.
    float leftX = 0.0f, leftY = 0.0f, leftTrigger = 0.0f, rightTrigger = 0.0f;
  };
  PlatformLoop* loop = nullptr;
  int handlerId = 0;
  // The subsystems Attach itself started; those already running are not recorded and so are not
  // shut down here.
  Uint32 startedSubsystems = 0;
  // Keyed by instance id. The controller may be null: PadAxis creates an entry for an id that was
  // never opened, as with synthetic events.
  std::map<SDL_JoystickID, Pad> pads;
  SDL_Sensor* accelerometer = nullptr;
  std::map<SDL_FingerID, int> fingers;  // SDL finger -> the game's small finger id
  Vec2 mouse{0.0f};
  bool mouseDown = false;

  ~Impl() {
    // The handler goes first, so no event reaches devices that are being closed; the subsystems go
    // last because the open handles depend on them.
    if (loop) loop->RemoveEventHandler(handlerId);
    for (auto& [id, pad] : pads)
      if (pad.controller) SDL_GameControllerClose(pad.controller);
    if (accelerometer) SDL_SensorClose(accelerometer);
    if (startedSubsystems) SDL_QuitSubSystem(startedSubsystems);
  }

  // Window pixels (origin top-left) to the game's screen pixels (drawable size, origin
  // lower-left, y up).
  static Vec2 ToScreen(Uint32 windowId, float x, float y) {
    // The scale stays 1 when the window is unknown or a size is zero. A 1280x720 window with a
    // 2560x1440 drawable scales by 2, so with a Screen height of 1440 the point (100, 50) becomes
    // (200, 1340).
    float sx = 1.0f, sy = 1.0f;
    if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
      int ww = 0, wh = 0, dw = 0, dh = 0;
      SDL_GetWindowSize(w, &ww, &wh);
      SDL_GL_GetDrawableSize(w, &dw, &dh);
      if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
        sx = static_cast<float>(dw) / static_cast<float>(ww);
        sy = static_cast<float>(dh) / static_cast<float>(wh);
      }
    }
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
  }

  // SDL gives finger positions as fractions of the window, y down. On a 1280x720 screen (0.25,
  // 0.25) becomes (320, 540).
  static Vec2 FingerToScreen(float nx, float ny) {
    return {nx * static_cast<float>(Screen::width()),
            (1.0f - ny) * static_cast<float>(Screen::height())};
  }

  void Key(const SDL_KeyboardEvent& k, bool down) {
    if (k.repeat) return;
    const KeyCode key = KeyFor(k.keysym.sym);
    if (key == KeyCode::None) return;
    // Escape and a phone's back key bypass SetKey and share the back key with the controller's
    // Start button.
    if (key == KeyCode::Escape)
      Input::SetBackKey(down);
    else
      Input::SetKey(key, down);
  }

  void MouseMove(const SDL_MouseMotionEvent& m) {
    if (m.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry it already
    mouse = ToScreen(m.windowID, static_cast<float>(m.x), static_cast<float>(m.y));
    Input::SetMousePosition(mouse);
    UiEventSystem::Get().PointerMove(kMousePointer, mouse);
    if (mouseDown) Input::TouchMove(kMousePointer, mouse);
  }

  void MouseButton(const SDL_MouseButtonEvent& b, bool down) {
    if (b.which == SDL_TOUCH_MOUSEID) return;
    const int index = MouseIndex(b.button);
    if (index < 0) return;
    mouse = ToScreen(b.windowID, static_cast<float>(b.x), static_cast<float>(b.y));
    Input::SetMousePosition(mouse);
    Input::SetMouseButton(index, down);
    // A release that arrives after Window has already let go on focus loss stops here, as does a
    // repeated press.
    if (index != 0 || down == mouseDown) return;
    // The left button is also a finger, so touch-only controls work with the mouse.
    mouseDown = down;
    if (down) {
      Input::TouchDown(kMousePointer, mouse);
      UiEventSystem::Get().PointerDown(kMousePointer, mouse);
    } else {
      Input::TouchUp(kMousePointer, mouse);
      UiEventSystem::Get().PointerUp(kMousePointer, mouse);
    }
  }

  // Finds the small id of an SDL finger, or assigns one when create is set. Unknown fingers yield
  // -2, clear of the mouse's -1. If 0 and 1 are down and 0 lifts, the next finger gets 0.
  int FingerId(SDL_FingerID f, bool create) {
    if (auto it = fingers.find(f); it != fingers.end()) return it->second;
    if (!create) return -2;
    int id = 0;
    // The lowest free id, as phones number fingers.
    while (std::any_of(fingers.begin(), fingers.end(), [id](auto& kv) { return kv.second == id; }))
      ++id;
    fingers[f] = id;
    return id;
  }

  void Finger(const SDL_TouchFingerEvent& t) {
    if (t.touchId == SDL_MOUSE_TOUCHID) return;  // SDL's copy of the mouse
    const Vec2 p = FingerToScreen(t.x, t.y);
    // Only a press may create an id. Once a focus loss has cleared the map, moves and the release
    // of a finger still on the glass get -2 and are dropped.
    const int id = FingerId(t.fingerId, t.type == SDL_FINGERDOWN);
    if (id < 0) return;
    if (t.type == SDL_FINGERDOWN) {
      Input::TouchDown(id, p);
      UiEventSystem::Get().PointerDown(id, p);
    } else if (t.type == SDL_FINGERMOTION) {
      Input::TouchMove(id, p);
      UiEventSystem::Get().PointerMove(id, p);
    } else {
      Input::TouchUp(id, p);
      UiEventSystem::Get().PointerUp(id, p);
      fingers.erase(t.fingerId);
    }
  }

  // The added event carries a device index, which can shift as pads come and go. The pad is stored
  // under its instance id, which axis and removal events carry.
  void PadAdded(int deviceIndex) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
      LogError(std::string("Input: cannot open game controller: ") + SDL_GetError());
      return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    // SDL counts opens of the same pad, so closing the second handle leaves the stored one valid.
    if (pads.count(id) && pads[id].controller) {
      SDL_GameControllerClose(gc);  // already open (SDL announces present pads again)
      return;
    }
    pads[id].controller = gc;
    const char* name = SDL_GameControllerName(gc);
    Log(std::string("Input: game controller ") + (name ? name : "?") + " connected");
  }

  void PadRemoved(SDL_JoystickID id) {
    auto it = pads.find(id);
    if (it == pads.end()) return;
    if (it->second.controller) SDL_GameControllerClose(it->second.controller);
    pads.erase(it);
    Input::SetControllerAxis("Horizontal", 0.0f);
    Input::SetControllerAxis("Vertical", 0.0f);
    // Going through PadButton releases the back key and the named buttons too, which would
    // otherwise stay held.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) PadButton(static_cast<Uint8>(b), false);
    Log("Input: game controller disconnected");
  }

  void PadAxis(const SDL_ControllerAxisEvent& a) {
    Pad& pad = pads[a.which];
    const float v = StickValue(a.value);
    switch (a.axis) {
      case SDL_CONTROLLER_AXIS_LEFTX:
        pad.leftX = v;
        break;
      case SDL_CONTROLLER_AXIS_LEFTY:
        pad.leftY = v;
        break;
      case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        pad.leftTrigger = std::max(0.0f, v);
        break;
      case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        pad.rightTrigger = std::max(0.0f, v);
        break;
      default:
        return;
    }
    // The right trigger is the throttle, the left one reverse; the stick also drives
    // (pushed away from the player is forward, SDL counts that as negative).
    const float triggers = pad.rightTrigger - pad.leftTrigger;
    const float stick = -pad.leftY;
    // The stronger input wins and a tie goes to the triggers: with the right trigger at 0.6 and
    // the stick at 0.8 forward, Vertical is 0.8. Both triggers fully pressed cancel to 0.
    Input::SetControllerAxis("Vertical", std::abs(triggers) >= std::abs(stick) ? triggers : stick);
    Input::SetControllerAxis("Horizontal", pad.leftX);
  }

  static void PadButton(Uint8 button, bool down) {
    if (button < kJoystickButtonCount) Input::SetJoystickButton(button, down);
    if (button == SDL_CONTROLLER_BUTTON_START) Input::SetBackKey(down);
    if (const char* name = NamedButtonFor(button)) Input::SetButton(name, down);
  }

  void Sensor(const SDL_SensorEvent& s) {
    // Only accelerometers are opened, so every update is one: m/s^2 to g.
    Input::SetAcceleration(Vec3(s.data[0], s.data[1], s.data[2]) / SDL_STANDARD_GRAVITY);
  }

  void Window(const SDL_WindowEvent& w) {
    if (w.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
    // Nothing held survives losing the window: let go of the on-screen controls too.
    if (mouseDown) UiEventSystem::Get().PointerUp(kMousePointer, mouse);
    mouseDown = false;
    // The fingers' last positions are not kept, so their releases are sent at (0, 0), the
    // lower-left corner.
    for (auto& [sdlId, id] : fingers) UiEventSystem::Get().PointerUp(id, Vec2(0.0f));
    fingers.clear();
    Input::ReleaseAll();
  }

  void OpenAccelerometer() {
    // Stops at the first accelerometer that opens; a failed open leaves the pointer null and the
    // search goes on.
    for (int i = 0; i < SDL_NumSensors() && !accelerometer; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
    if (accelerometer) Log("Input: accelerometer found");
  }
};

InputBackend::InputBackend() : impl_(std::make_unique<Impl>()) {}
InputBackend::~InputBackend() = default;

void InputBackend::Attach(PlatformLoop& loop) {
  // A second Attach is ignored, as handlerId has room for one registration.
  if (impl_->loop) return;
  for (Uint32 sub : {SDL_INIT_GAMECONTROLLER, SDL_INIT_SENSOR}) {
    if (SDL_WasInit(sub)) continue;
    if (SDL_InitSubSystem(sub) == 0)
      impl_->startedSubsystems |= sub;
    else
      Log(std::string("Input: ") + (sub == SDL_INIT_SENSOR ? "sensors" : "game controllers") +
          " unavailable: " + SDL_GetError());
  }
  // Pads already plugged in arrive as device-added events on the first pump.
  impl_->OpenAccelerometer();
  impl_->loop = &loop;
  // Capturing this works because the backend can be neither copied nor moved and its destructor
  // removes the handler.
  impl_->handlerId = loop.AddEventHandler([this](const void* e) { HandleEvent(e); });
}

void InputBackend::HandleEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  Impl& in = *impl_;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      in.Key(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      in.MouseMove(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      in.MouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      in.Finger(e.tfinger);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      in.PadAdded(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      in.PadRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      in.PadAxis(e.caxis);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Impl::PadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_SENSORUPDATE:
      in.Sensor(e.sensor);
      break;
    case SDL_WINDOWEVENT:
      in.Window(e.window);
      break;
    default:
      break;
  }
}

// Leaves out entries that PadAxis made without a controller.
int InputBackend::openControllers() const {
  return static_cast<int>(std::count_if(impl_->pads.begin(), impl_->pads.end(),
                                        [](auto& kv) { return kv.second.controller != nullptr; }));
}

bool InputBackend::accelerometerOpen() const { return impl_->accelerometer != nullptr; }

}  // namespace engine
