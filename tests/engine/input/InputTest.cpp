/*
 * Injects keys, buttons, axes and touches, steps frames and checks what the getters report. Such
 * writes are collected between frames and become visible together at the next Frames call, so
 * tests write, step once and then read. Down and up edges last for one such step. Acceleration,
 * orientation and new axis keys are read back without a step. Input is reached through static
 * calls, so what one loop case leaves held is still held in the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vec2;

class InputTest : public testsupport::EngineTest {};

// One frame's view of a key or button. In a quick tap held is false while pressed and released are
// both true, so the three are checked separately.
struct Frame {
  bool held, pressed, released;
};

// Fills the struct by position, so the calls must stay in the order held, pressed, released.
Frame KeyFrame(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }
Frame ButtonFrame(const std::string& b) {
  return {Input::GetButton(b), Input::GetButtonDown(b), Input::GetButtonUp(b)};
}

void ExpectFrame(Frame got, Frame want, const std::string& where) {
  EXPECT_EQ(got.held, want.held) << where << " held";
  EXPECT_EQ(got.pressed, want.pressed) << where << " pressed";
  EXPECT_EQ(got.released, want.released) << where << " released";
}

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
  Input::SetKey(KeyCode::W, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "injected state is seen from the next frame";
  Frames(1);
  ExpectFrame(KeyFrame(KeyCode::W), {true, true, false}, "frame 1");
  Frames(1);
  ExpectFrame(KeyFrame(KeyCode::W), {true, false, false}, "frame 2");
  Input::SetKey(KeyCode::W, false);
  Frames(1);
  ExpectFrame(KeyFrame(KeyCode::W), {false, false, true}, "frame 3");
  Frames(1);
  ExpectFrame(KeyFrame(KeyCode::W), {false, false, false}, "frame 4");
}

TEST_F(InputTest, TapBetweenTwoFramesIsPressedAndReleasedInOneFrame) {
  Input::SetKey(KeyCode::R, true);
  Input::SetKey(KeyCode::R, false);
  Frames(1);
  // Both edges survive although the key is already up again, so a tap shorter than a frame is not
  // lost.
  ExpectFrame(KeyFrame(KeyCode::R), {false, true, true}, "tap");
  EXPECT_TRUE(Input::anyKeyDown());
  Frames(1);
  ExpectFrame(KeyFrame(KeyCode::R), {false, false, false}, "after tap");
}

TEST_F(InputTest, NamedButtonsHaveTheSameEdges) {
  // The on-screen buttons of both vehicles; any name works.
  for (const std::string name : {"Accelerate", "Brake", "Reverse", "Left", "Right", "ResetLevel",
                                 "ResetToCheckpoint", "SomethingNew"}) {
    Input::SetButton(name, true);
    Frames(1);
    ExpectFrame(ButtonFrame(name), {true, true, false}, name + " down");
    Frames(1);
    ExpectFrame(ButtonFrame(name), {true, false, false}, name + " held");
    Input::SetButton(name, false);
    Frames(1);
    ExpectFrame(ButtonFrame(name), {false, false, true}, name + " up");
  }
}

TEST_F(InputTest, BoundKeyHoldsTheButtonToo) {
  // The button counts as held while either source holds it: no new press when the second joins, no
  // release when the first lets go, and one release once both are up.
  Input::BindKey(KeyCode::R, "ResetLevel");
  Input::SetKey(KeyCode::R, true);
  Frames(1);
  ExpectFrame(ButtonFrame("ResetLevel"), {true, true, false}, "key down");
  // Pressing the on-screen button while the key is held is no second press.
  Input::SetButton("ResetLevel", true);
  Frames(1);
  ExpectFrame(ButtonFrame("ResetLevel"), {true, false, false}, "both held");
  Input::SetKey(KeyCode::R, false);
  Frames(1);
  ExpectFrame(ButtonFrame("ResetLevel"), {true, false, false}, "button still held");
  Input::SetButton("ResetLevel", false);
  Frames(1);
  ExpectFrame(ButtonFrame("ResetLevel"), {false, false, true}, "both up");
}

TEST_F(InputTest, RawKeyboardAxes) {
  struct Case {
    std::vector<KeyCode> keys;
    float vertical, horizontal;
  };
  // Opposite keys cancel to 0, two keys for the same direction still give 1 and not 2, and Q
  // belongs to neither axis.
  const std::vector<Case> cases = {
      {{KeyCode::W}, 1, 0},
      {{KeyCode::UpArrow}, 1, 0},
      {{KeyCode::S}, -1, 0},
      {{KeyCode::DownArrow}, -1, 0},
      {{KeyCode::D}, 0, 1},
      {{KeyCode::RightArrow}, 0, 1},
      {{KeyCode::A}, 0, -1},
      {{KeyCode::LeftArrow}, 0, -1},
      {{KeyCode::W, KeyCode::S}, 0, 0},
      {{KeyCode::W, KeyCode::UpArrow, KeyCode::A}, 1, -1},
      {{KeyCode::Q}, 0, 0},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.keys) Input::SetKey(k, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
    // Keys stay down until released, so each case clears them and steps a frame before the next
    // one.
    Input::ReleaseAll();
    Frames(1);
  }
}

TEST_F(InputTest, KeyboardAxisEasesInAndOut) {
  Input::SetKey(KeyCode::W, true);
  Frames(12);  // 0.1 s at 3 units per second
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-4f);
  Frames(48);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  Input::SetKey(KeyCode::W, false);
  Frames(12);
  // Release eases back at the same speed: 1 - 3 * 0.1 = 0.7.
  EXPECT_NEAR(Input::GetAxis("Vertical"), 0.7f, 1e-4f);
  // Reversing snaps through zero instead of easing back first.
  Input::SetKey(KeyCode::S, true);
  Frames(1);
  // From 0.7 the axis drops to 0 and then moves one frame, 3 / 120 = 0.025, towards -1.
  EXPECT_NEAR(Input::GetAxis("Vertical"), -0.025f, 1e-4f);
}

TEST_F(InputTest, StrongestSourceWinsAndValuesClamp) {
  struct Case {
    bool keyA;  // keyboard Horizontal -1
    float joystick, controller, want;
  };
  // The value furthest from zero wins whatever its sign, and the result is held to -1..1: -0.8
  // beats 0.5, and -7 beats 0.3 and reads -1.
  const std::vector<Case> cases = {
      {false, 0.5f, 0.0f, 0.5f}, {false, 0.5f, -0.8f, -0.8f}, {true, 0.5f, 0.0f, -1.0f},
      {false, 2.5f, 0.0f, 1.0f}, {false, -7.0f, 0.3f, -1.0f}, {false, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Input::SetKey(KeyCode::A, c.keyA);
    Input::SetVirtualAxis("Horizontal", c.joystick);
    Input::SetControllerAxis("Horizontal", c.controller);
    Frames(1);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), c.want)
        << c.keyA << " " << c.joystick << " " << c.controller;
  }
}

TEST_F(InputTest, VirtualAxisIsNotEased) {
  Input::SetVirtualAxis("Vertical", 0.6f);
  Frames(1);
  // A key would have reached only 0.025 after one frame; a virtual axis arrives at its full value.
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.6f);
}

TEST_F(InputTest, AFrameReadsOneSnapshotUntilItsKeysChange) {
  // Writes between two frames show from the next frame on, however often the frame
  // reads; an axis given new keys reads them at once.
  Input::SetVirtualAxis("Vertical", 0.25f);
  Input::SetButton("Fire", true);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.25f);
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  Input::SetVirtualAxis("Vertical", -0.5f);
  Input::SetButton("Fire", false);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.25f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.25f);
  EXPECT_TRUE(Input::GetButton("Fire"));
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.5f);
  EXPECT_TRUE(Input::GetButtonUp("Fire"));
  Input::SetKey(KeyCode::Q, true);
  Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
  // The first list holds the positive keys. Q is already down in this frame's snapshot, so the
  // axis reads 1 without another step, even though it was read as 0 just before.
  Input::SetAxisKeys("Horizontal", {KeyCode::Q}, {});
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(InputTest, AButtonReadBeforeItExistedIsReadOnceItDoes) {
  // Reading a name not yet set gives false and must not fix that answer: the later write to the
  // same name has to be found.
  EXPECT_FALSE(Input::GetButton("Boost"));
  Input::SetButton("Boost", true);
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Boost"));
  EXPECT_FALSE(Input::GetButton("Brake"));
  Input::SetButtonKeys("Brake", {KeyCode::B});
  Input::SetKey(KeyCode::B, true);
  Frames(1);
  EXPECT_TRUE(Input::GetButtonDown("Brake"));
}

TEST_F(InputTest, UnknownAxisLogsOnceAndReadsZero) {
  EXPECT_EQ(Input::GetAxis("Turbo"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Turbo"), 0.0f);
  EXPECT_TRUE(LoggedError("no axis named 'Turbo'"));
  // Two reads, one error line: code that reads an axis every frame would otherwise flood the log.
  EXPECT_EQ(errorLines_.size(), 1u);
}

TEST_F(InputTest, NaNAxisValueFallsBackToZero) {
  Input::SetVirtualAxis("Vertical", std::nanf(""));
  Frames(1);
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
  EXPECT_TRUE(LoggedError("NaN"));
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
  Input::TouchDown(3, {100, 200});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // GetTouch takes an index into the current touches, not a finger id: finger 3 sits at index 0.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::TouchMove(3, {110, 195});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, -5));
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(110, 195));
  Input::TouchUp(3, {110, 195});
  Frames(1);
  // A lifted finger is still listed for one frame as Ended, then disappears.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, QuickTapShowsBeganThenEnded) {
  Input::TouchDown(0, {5, 5});
  Input::TouchUp(0, {5, 5});
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  // A key tap shows both edges in one frame, but a touch has a single phase, so the tap is spread
  // over two frames.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, CancelledTouchAndMultiTouchFlag) {
  Input::TouchDown(0, {1, 1});
  Input::TouchDown(1, {2, 2});
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 2);
  // Switching multi-touch off hides the second finger but does not forget it: switched on again,
  // it is there to report Cancelled.
  Input::SetMultiTouchEnabled(false);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  Input::SetMultiTouchEnabled(true);
  Input::TouchCancel(1);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Cancelled);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, OutOfRangeTouchLogsAndReturnsAnEndedTouch) {
  // No finger is down, so index 2 does not exist; the reply is a stand-alone touch that has ended
  // and carries finger id -1.
  const engine::Touch t = Input::GetTouch(2);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_TRUE(LoggedError("GetTouch: index 2 is out of range"));
}

TEST_F(InputTest, BackKeyIsEscape) {
  Input::SetBackKey(true);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, JoystickAndMouseButtonsAreKeys) {
  Input::SetJoystickButton(2, true);
  Input::SetMouseButton(0, true);
  Frames(1);
  EXPECT_TRUE(Input::GetJoystickButton(2));
  EXPECT_TRUE(Input::GetJoystickButtonDown(2));
  EXPECT_TRUE(Input::GetKey(KeyCode::JoystickButton2));
  EXPECT_FALSE(Input::GetJoystickButton(1));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetJoystickButton(25));
  EXPECT_TRUE(LoggedError("joystick button 25 does not exist"));
}

TEST_F(InputTest, AccelerometerAndOrientation) {
  Input::SetAcceleration({0.08f, -0.2f, -0.9f});
  Input::SetDeviceOrientation(engine::DeviceOrientation::LandscapeRight);
  EXPECT_FLOAT_EQ(Input::acceleration().x, 0.08f);
  EXPECT_EQ(Input::deviceOrientation(), engine::DeviceOrientation::LandscapeRight);
}

TEST_F(InputTest, SceneUnloadLetsGoOfOnScreenControlsButNotKeys) {
  engine_->RegisterScene(1, "race", [] {});
  Input::SetButton("Accelerate", true);
  Input::SetVirtualAxis("Vertical", 1.0f);
  Input::SetKey(KeyCode::D, true);
  Frames(1);
  // The button shows a normal up edge after the scene change, so code that waits for a release
  // sees one. D is a key and stays held, hence Horizontal still reads 1.
  engine_->LoadScene(1);
  Frames(1);
  EXPECT_FALSE(Input::GetButton("Accelerate"));
  EXPECT_TRUE(Input::GetButtonUp("Accelerate"));
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(InputTest, KeyNames) {
  EXPECT_EQ(engine::KeyCodeName(KeyCode::W), "W");
  EXPECT_EQ(engine::KeyCodeName(KeyCode::Alpha7), "Alpha7");
  EXPECT_EQ(engine::KeyCodeName(KeyCode::F11), "F11");
  EXPECT_EQ(engine::KeyCodeName(KeyCode::LeftAlt), "LeftAlt");
  EXPECT_EQ(engine::KeyCodeName(KeyCode::DownArrow), "DownArrow");
  EXPECT_EQ(engine::KeyCodeName(KeyCode::JoystickButton19), "JoystickButton19");
}

}  // namespace
