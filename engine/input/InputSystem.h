#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

// Holds what the backend injected and turns it into the frame's snapshot at the
// start of every frame, so a press is seen as "down" in exactly one frame even
// when the key went down and up again between two frames. Game code reads it
// through Input.
class InputSystem final : public System {
 public:
  InputSystem();
  // It keeps pointers into its own maps.
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;
  // First of all systems: everything else in the frame reads the snapshot.
  int Priority() const override { return -1000; }
  void OnInput() override;
  // The old scene's on-screen controls are gone: let go of their buttons and axes.
  void OnSceneUnloaded() override;

  // A held/pressed/released triple as one frame sees it.
  struct Edge {
    bool held = false;
    bool pressed = false;
    bool released = false;
  };

  // ---- snapshot reads
  const Edge& Key(KeyCode key) const { return keys_[Index(key)].frame; }
  bool AnyKey() const;
  bool AnyKeyDown() const;
  KeyCode FirstKeyboardKeyDown() const;
  float Axis(const std::string& name, bool raw);
  Edge Button(const std::string& name) const;
  const std::vector<Touch>& Touches() const { return frameTouches_; }
  Vec2 MousePosition() const { return mousePosition_; }
  Vec3 Acceleration() const { return acceleration_; }
  DeviceOrientation Orientation() const { return orientation_; }
  bool multiTouch = true;

  // ---- injection
  void InjectKey(KeyCode key, bool down);
  void InjectVirtualAxis(const std::string& name, float value);
  void InjectControllerAxis(const std::string& name, float value);
  void InjectButton(const std::string& name, bool down);
  void Bind(KeyCode key, const std::string& button);
  void SetButtonKeys(const std::string& button, const std::vector<KeyCode>& keys);
  void SetAxisKeys(const std::string& axis, const std::vector<KeyCode>& positive,
                   const std::vector<KeyCode>& negative);
  void InjectTouch(int fingerId, const Vec2& position, int event);
  void InjectMousePosition(const Vec2& p) { mousePosition_ = p; }
  void InjectAcceleration(const Vec3& g) { acceleration_ = g; }
  void InjectOrientation(DeviceOrientation o) { orientation_ = o; }
  void ReleaseAll();

  enum TouchEvent { kTouchDown, kTouchMove, kTouchUp, kTouchCancel };

  // Axis and button names ordered by length first: the few names a game reads every frame
  // are mostly told apart by their lengths, without comparing characters. Nothing here
  // depends on the order the names are kept in.
  struct NameOrder {
    bool operator()(const std::string& a, const std::string& b) const {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
  };
  template <class Value>
  using NameMap = std::map<std::string, Value, NameOrder>;

 private:
  struct Source {
    bool down = false;    // as injected
    bool tapped = false;  // went down since the last snapshot
    Edge frame;           // the snapshot
  };
  struct KeyboardAxis {
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    float value = 0.0f;  // eased keyboard value
  };
  struct TouchRecord {
    int fingerId = -1;
    Vec2 position{0.0f};
    Vec2 lastFramePosition{0.0f};
    bool began = false;  // not yet reported as Began
    bool ended = false;  // lifted; reported as Ended once Began was seen
    bool cancelled = false;
  };

  static std::size_t Index(KeyCode key);
  static Edge Step(const Edge& previous, bool heldNow, bool tapped);
  void StepKeys();
  float KeyboardRaw(const KeyboardAxis& axis) const;
  struct AxisSlots {
    std::string name;
    const KeyboardAxis* keyboard = nullptr;
    const float* virtualValue = nullptr;     // in frameVirtualAxes_
    const float* controllerValue = nullptr;  // in frameControllerAxes_
  };
  const AxisSlots& SlotsOf(const std::string& name);
  // The button of that name, made if there is none (buttons are never dropped).
  Source& ButtonNamed(const std::string& name);
  void EaseKeyboardAxes(float dt);
  void SnapshotTouches();
  static float Clamp(const char* what, const std::string& name, float value);

  std::array<Source, kKeyCodeCount> keys_{};
  // Every key up, untapped and its snapshot all false.
  bool keysAtRest_ = true;
  // Every button's snapshot is at rest and none is held or tapped since.
  bool buttonsAtRest_ = true;
  NameMap<Source> buttons_;
  std::multimap<KeyCode, std::string> keyBindings_;
  NameMap<KeyboardAxis> keyboardAxes_;
  NameMap<float> virtualAxes_;
  NameMap<float> controllerAxes_;
  NameMap<float> frameVirtualAxes_;
  NameMap<float> frameControllerAxes_;
  std::set<std::string> reportedUnknownAxes_;
  // The axes read so far, while the maps keep their names (cleared when they do not).
  std::vector<AxisSlots> axisSlots_;
  // The buttons read so far and where each is kept (none: no such button yet).
  struct ButtonSlot {
    std::string name;
    const Source* source = nullptr;
  };
  mutable std::vector<ButtonSlot> buttonSlots_;
  std::vector<TouchRecord> touchRecords_;
  std::vector<Touch> frameTouches_;
  Vec2 mousePosition_{0.0f};
  Vec3 acceleration_{0.0f, 0.0f, -1.0f};
  DeviceOrientation orientation_ = DeviceOrientation::LandscapeLeft;
};

}  // namespace engine
