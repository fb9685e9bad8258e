// SDL events as the window would deliver them, fed straight to the backend: what the
// game reads through Input and the UI event system afterwards.
#include "engine/window/InputBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/engine/ui/UiScene.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Vec2;

constexpr int kScreenW = 1280;
constexpr int kScreenH = 720;

class InputBackendTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The expected positions below count from the bottom of a window of this height, and finger
    // positions are fractions of this size.
    engine::Screen::ReportSize(kScreenW, kScreenH);
  }

  // Bypasses SDL's event queue. The UI event system hears of a pointer event within this call, so
  // clicks are checked right away; what Input reports is checked after a frame has run.
  void Send(const SDL_Event& e) { backend_.HandleEvent(&e); }

  // Only the key code is filled in, not the scan code, so the tests cover keys by their meaning
  // and not by their place on the keyboard.
  void Key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    Send(e);
  }
  // Window coordinates: origin top-left, y down, as SDL reports them.
  void MouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    Send(e);
  }
  void MouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Send(e);
  }
  // nx and ny are fractions of the window with y down, as SDL reports touches: 0.9 across is 0.9 x
  // 1280 = 1152. All fingers share one touch device and differ only by `id`.
  void Finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    Send(e);
  }
  // Stick values run from -32768 to 32767. No event announces the controller beforehand, so the
  // backend has to take its input without one.
  void PadAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 3;
    e.caxis.axis = axis;
    e.caxis.value = value;
    Send(e);
  }
  void PadButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 3;
    e.cbutton.button = button;
    Send(e);
  }

  // The test framework makes a new fixture for each test, so held keys and finger numbers do not
  // carry over from one test to the next.
  engine::InputBackend backend_;
};

TEST_F(InputBackendTest, DrivingKeysMoveTheAxes) {
  struct Case {
    SDL_Keycode key;
    const char* axis;
    float value;
  };
  const Case cases[] = {{SDLK_w, "Vertical", 1},    {SDLK_UP, "Vertical", 1},
                        {SDLK_s, "Vertical", -1},   {SDLK_DOWN, "Vertical", -1},
                        {SDLK_d, "Horizontal", 1},  {SDLK_RIGHT, "Horizontal", 1},
                        {SDLK_a, "Horizontal", -1}, {SDLK_LEFT, "Horizontal", -1}};
  for (const Case& c : cases) {
    Key(c.key, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw(c.axis), c.value) << SDL_GetKeyName(c.key);
    // Each key is released and checked before the next case; a key left down would add to the axis
    // or cancel the next one.
    Key(c.key, false);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.0f) << SDL_GetKeyName(c.key);
  }
}

TEST_F(InputBackendTest, KeysReachInputAndRepeatsAreNotNewPresses) {
  Key(SDLK_r, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
  // SDL sends further key-down events while a key is held. Taken as new presses, they would fire
  // one-shot actions again and again.
  Key(SDLK_r, true, /*repeat=*/true);
  Frames(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::R));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
  // One release and two presses arrive before the same frame, and none of them may be lost.
  Key(SDLK_r, false);
  Key(SDLK_5, true);
  Key(SDLK_F2, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::R));
  EXPECT_TRUE(Input::GetKey(KeyCode::Alpha5));
  EXPECT_TRUE(Input::GetKey(KeyCode::F2));
}

TEST_F(InputBackendTest, EscapeAndThePhoneBackKeyAreTheBackKey) {
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Key(k, true);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << SDL_GetKeyName(k);
    Key(k, false);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  }
}

TEST_F(InputBackendTest, MouseClickPressesTheButtonUnderItWithYFlipped) {
  engine::GameObject* canvas = uitest::MakeCanvas(kScreenW, kScreenH);
  // A button in the lower-left corner of the UI: 100..300 x 50..150 with y up.
  engine::GameObject* box = uitest::MakeBox("Play", canvas, {100, 50}, {200, 100});
  auto* button = box->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // The same screen height but measured from the top: the top of the window misses.
  MouseButton(200, 100, true);
  MouseButton(200, 100, false);
  EXPECT_EQ(clicks, 0) << "y = 100 from the top is y = 620 from the bottom: no button";

  // Window y 620 is 720 - 620 = 100 from the bottom, which lies inside the button's 50..150.
  MouseMove(200, kScreenH - 100);
  MouseButton(200, kScreenH - 100, true);
  EXPECT_TRUE(engine::UiEventSystem::Get().IsPointerDown(engine::InputBackend::kMousePointer));
  MouseButton(200, kScreenH - 100, false);
  EXPECT_EQ(clicks, 1);
  Frames(1);
  EXPECT_EQ(Input::mousePosition(), Vec2(200.0f, 100.0f));
}

TEST_F(InputBackendTest, TheLeftMouseButtonIsAlsoATouch) {
  MouseButton(640, 600, true);
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, engine::InputBackend::kMousePointer);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
  // Touch positions have y up as well: 720 - 600 = 120.
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(640.0f, 120.0f));
  MouseMove(700, 500);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
  // x goes from 640 to 700. y goes from 600 to 500 in the window, which is upwards, so the change
  // is +100 and not -100.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(60.0f, 100.0f));
  MouseButton(700, 500, false);
  Frames(1);
  // An ended touch is still listed for one frame, so the game can see the end; the frame after
  // that it is gone.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);

  MouseButton(10, 10, true, SDL_BUTTON_RIGHT);
  Frames(1);
  // Input numbers the right button 1, with the left as 0.
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_EQ(Input::touchCount(), 0) << "only the left button touches";
}

TEST_F(InputBackendTest, FingersAreTouchesAndUiPointers) {
  engine::GameObject* canvas = uitest::MakeCanvas(kScreenW, kScreenH);
  // The button fills x 1000..1280 and y 0..200, so the first finger, at (1152, 72) with y up,
  // lands on it.
  engine::GameObject* box = uitest::MakeBox("Gas", canvas, {1000, 0}, {280, 200});
  auto* button = box->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });

  // Two fingers with SDL's large ids; the game numbers them 0 and 1.
  Finger(SDL_FINGERDOWN, 90001, 0.9f, 0.9f);  // lower right: on the button
  Finger(SDL_FINGERDOWN, 90002, 0.1f, 0.1f);  // upper left
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_NEAR(Input::GetTouch(0).position.x, 0.9f * kScreenW, 0.01f);
  EXPECT_NEAR(Input::GetTouch(0).position.y, 0.1f * kScreenH, 0.01f) << "y flipped";
  EXPECT_NEAR(Input::GetTouch(1).position.y, 0.9f * kScreenH, 0.01f);
  // The UI knows the fingers by the same small numbers that the touches carry, not by SDL's ids.
  EXPECT_TRUE(engine::UiEventSystem::Get().IsPointerDown(0));
  EXPECT_TRUE(engine::UiEventSystem::Get().IsPointerDown(1));

  Finger(SDL_FINGERUP, 90001, 0.9f, 0.9f);
  // The click fires on the release although the second finger is still down; each pointer is
  // followed on its own.
  EXPECT_EQ(clicks, 1);
  Finger(SDL_FINGERMOTION, 90002, 0.2f, 0.1f);
  Frames(1);
  // The lifted finger keeps its place in the list for this frame, so the moving one is still
  // second.
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, engine::TouchPhase::Moved);
  // A new finger takes the free number 0 again.
  Finger(SDL_FINGERDOWN, 90003, 0.5f, 0.5f);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  // The place in the list and the finger number now differ: the finger that stayed down has moved
  // up to place 0 with number 1, and the new finger comes second with number 0.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputBackendTest, SdlsMouseCopiesOfFingersAreNotCountedTwice) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  // SDL marks the mouse events it makes up from touches with this id. The finger already arrives
  // as a touch of its own, so taking these too would count it twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  Send(e);
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputBackendTest, ControllerStickAndTriggersDriveTheAxes) {
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // SDL counts the stick's y downwards, so pushing it away gives the lowest value, which has to
  // come out as +1.
  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: forward
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  // 2000 of 32767 is about 0.06, and the axis must read exactly 0 for it.
  PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000);  // resting off centre: inside the dead zone
  // The stick goes back to rest so that the triggers alone drive the vertical axis in the steps
  // below.
  PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);  // reverse
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
  // The left trigger is still held from the step before, as an axis keeps its value until the next
  // event: +1 and -1 add up to 0.
  PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);  // both triggers cancel
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
  PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
}

TEST_F(InputBackendTest, ControllerButtonsAreJoystickAndNamedButtons) {
  struct Case {
    Uint8 button;
    const char* named;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, "Accelerate"},
                        {SDL_CONTROLLER_BUTTON_B, "Brake"},
                        {SDL_CONTROLLER_BUTTON_X, "Reverse"},
                        {SDL_CONTROLLER_BUTTON_BACK, "ResetLevel"}};
  for (const Case& c : cases) {
    PadButton(c.button, true);
    Frames(1);
    // The joystick button number is SDL's own button number, passed on unchanged; the named button
    // is checked for the same press.
    EXPECT_TRUE(Input::GetJoystickButtonDown(c.button)) << c.named;
    EXPECT_TRUE(Input::GetButtonDown(c.named));
    PadButton(c.button, false);
    Frames(1);
    EXPECT_FALSE(Input::GetButton(c.named));
  }
  PadButton(SDL_CONTROLLER_BUTTON_START, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "start is the back key";
}

TEST_F(InputBackendTest, AccelerometerUpdatesAreInG) {
  SDL_Event e{};
  e.type = SDL_SENSORUPDATE;
  e.sensor.data[0] = 0.0f;
  // SDL reports acceleration in metres per second squared, so one standard gravity has to come out
  // as 1. The signs are kept.
  e.sensor.data[1] = -SDL_STANDARD_GRAVITY;
  e.sensor.data[2] = SDL_STANDARD_GRAVITY * 0.5f;
  Send(e);
  Frames(1);
  EXPECT_NEAR(Input::acceleration().y, -1.0f, 1e-5f);
  EXPECT_NEAR(Input::acceleration().z, 0.5f, 1e-5f);
}

TEST_F(InputBackendTest, LosingFocusLetsGoOfEverything) {
  Key(SDLK_w, true);
  MouseButton(100, 100, true);
  Frames(1);
  // Makes sure the key really was held; otherwise the zero below would prove nothing.
  ASSERT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // No key-up or button-up is sent. They may never reach a window that has lost the focus, so the
  // backend has to release everything itself, or the car would drive on.
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Send(e);
  Frames(2);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The UI's press is dropped as well, not just the buttons and keys that Input reports.
  EXPECT_FALSE(engine::UiEventSystem::Get().IsPointerDown(engine::InputBackend::kMousePointer));
}

}  // namespace
