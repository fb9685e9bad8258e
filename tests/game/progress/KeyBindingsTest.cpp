/*
 * Checks how control keys are rebound, stored, loaded and turned into input. A set of bindings
 * starts from the defaults, is edited with Bind, and then goes either through Store and Load by
 * way of the prefs, or through Apply into the engine's input. The input tests press keys frame by
 * frame and read the axes and buttons, the last of them with the vertical axis inverted.
 */
#include "game/progress/KeyBindings.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/rider/InvertAxis.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using game::ControlAction;
using game::KeyBindings;
using A = ControlAction;

class KeyBindingsTest : public testsupport::EngineTest {
 protected:
  // Holds a key for one frame; the reads of that frame see it.
  void Hold(KeyCode key) {
    Input::SetKey(key, true);
    Frames(1);
  }
  // Has to follow each Hold before the next key is tried, or the old key would still count towards
  // the axis or button being read.
  void Release(KeyCode key) {
    Input::SetKey(key, false);
    Frames(1);
  }
};

TEST_F(KeyBindingsTest, DefaultsAreTheKeysTheGameAlwaysHad) {
  struct Case {
    ControlAction action;
    const char* label;
    const char* keys;
  };
  const Case cases[] = {
      {A::Throttle, "THROTTLE", "W / UP"},
      {A::Reverse, "REVERSE", "S / DOWN"},
      {A::FlipBack, "FLIP BACK", "A / LEFT"},
      {A::FlipForward, "FLIP FORWARD", "D / RIGHT"},
      {A::Jump, "JUMP", "SPACE"},
      {A::Pause, "PAUSE", "P / ESCAPE"},
      {A::Restart, "RESTART", "R"},
  };
  const KeyBindings b = KeyBindings::Defaults();
  for (const Case& c : cases) {
    EXPECT_STREQ(KeyBindings::Label(c.action), c.label);
    EXPECT_EQ(KeyBindings::KeysText(b.Keys(c.action)), c.keys) << c.label;
  }
  // Relies on the prefs holding no key entries when the test starts.
  EXPECT_EQ(KeyBindings::Load(), b) << "nothing stored reads as the defaults";
}

TEST_F(KeyBindingsTest, BindingsAreStoredAndReadBack) {
  KeyBindings b = KeyBindings::Defaults();
  // None of these keys belongs to a default binding and none appears twice, so the order of
  // binding cannot cause a clash.
  const std::pair<ControlAction, KeyCode> chosen[] = {
      {A::Throttle, KeyCode::I},       {A::Reverse, KeyCode::K},       {A::FlipBack, KeyCode::J},
      {A::FlipForward, KeyCode::L},    {A::Jump, KeyCode::RightShift}, {A::Pause, KeyCode::F1},
      {A::Restart, KeyCode::Backspace}};
  // An empty result means the key was taken; otherwise Bind returns the action that holds it.
  for (const auto& [action, key] : chosen) EXPECT_FALSE(b.Bind(action, key));
  b.Store();
  // The entry name is "Keys" plus the label without its spaces, so "FLIP FORWARD" is stored under
  // "KeysFLIPFORWARD". The value is the name of the first key.
  EXPECT_EQ(engine::Prefs::GetString("KeysTHROTTLE"), "I");
  EXPECT_EQ(engine::Prefs::GetString("KeysFLIPFORWARD"), "L");
  // Reloading between Store and Load makes the comparison rest on what the prefs kept.
  engine::Prefs::Reload();
  const KeyBindings back = KeyBindings::Load();
  EXPECT_EQ(back, b);
  for (const auto& [action, key] : chosen) EXPECT_EQ(back.FirstKey(action), key);
  // Bind replaces the first key alone: W gives way to I, while UP remains as the second key.
  EXPECT_EQ(KeyBindings::KeysText(back.Keys(A::Throttle)), "I / UP") << "the arrow stays";
}

TEST_F(KeyBindingsTest, AKeyAnotherActionHoldsIsRefusedNamingThatAction) {
  struct Case {
    ControlAction action;
    KeyCode key;
    std::optional<ControlAction> holder;  // none: the key is taken
  };
  const Case cases[] = {
      {A::Jump, KeyCode::W, A::Throttle},            // another action's first key
      {A::FlipBack, KeyCode::UpArrow, A::Throttle},  // another action's second key
      {A::Restart, KeyCode::Escape, A::Pause},
      {A::Throttle, KeyCode::UpArrow, std::nullopt},  // its own second key
      {A::Throttle, KeyCode::W, std::nullopt},        // its own key again
      {A::Reverse, KeyCode::I, std::nullopt},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh defaults, so a key taken in one case cannot block the next.
    KeyBindings b = KeyBindings::Defaults();
    const KeyBindings before = b;
    const auto refused = b.Bind(c.action, c.key);
    EXPECT_EQ(refused, c.holder) << KeyBindings::Label(c.action) << " "
                                 << engine::KeyCodeName(c.key);
    if (c.holder) {
      EXPECT_EQ(b, before) << "a refused key changes nothing";
    } else {
      // Also holds when THROTTLE is given its own second key, UP: the key still belongs to
      // THROTTLE afterwards.
      EXPECT_EQ(b.UserOf(c.key), c.action);
    }
  }
}

TEST_F(KeyBindingsTest, StoredKeysThatAreNoKeysOrClashKeepTheDefaults) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> stored;
    ControlAction action;
    const char* keys;
  };
  // A rejected entry falls back to that action's default key and leaves the other actions alone.
  // Clashes are judged against where the other actions end up, not against their defaults: with
  // FLIP FORWARD stored as K, D is free and THROTTLE reads "D / UP", although FLIP FORWARD comes
  // later in the list.
  const Case cases[] = {
      {{{"KeysTHROTTLE", "Banana"}}, A::Throttle, "W / UP"},
      {{{"KeysTHROTTLE", "Mouse0"}}, A::Throttle, "W / UP"},
      {{{"KeysJUMP", ""}}, A::Jump, "SPACE"},
      {{{"KeysTHROTTLE", "F11"}}, A::Throttle, "W / UP"},  // the full-screen key
      // Two actions on one key: the later one gives it up.
      {{{"KeysTHROTTLE", "I"}, {"KeysREVERSE", "I"}}, A::Reverse, "S / DOWN"},
      {{{"KeysTHROTTLE", "I"}, {"KeysREVERSE", "I"}}, A::Throttle, "I / UP"},
      // Another action's second key is never given up.
      {{{"KeysTHROTTLE", "LeftArrow"}}, A::Throttle, "W / UP"},
      // A player who moved FLIP FORWARD off D may put THROTTLE on it.
      {{{"KeysTHROTTLE", "D"}, {"KeysFLIPFORWARD", "K"}}, A::Throttle, "D / UP"},
  };
  for (const Case& c : cases) {
    // Entries left from the previous case would be loaded too and could clash with this one.
    engine::Prefs::DeleteAll();
    for (const auto& [key, value] : c.stored) engine::Prefs::SetString(key, value);
    errorLines_.clear();
    EXPECT_EQ(KeyBindings::KeysText(KeyBindings::Load().Keys(c.action)), c.keys)
        << c.stored.front().second;
  }
  engine::Prefs::DeleteAll();
  engine::Prefs::SetString("KeysTHROTTLE", "Banana");
  // Cleared so that the match below can only come from the Load that follows.
  errorLines_.clear();
  KeyBindings::Load();
  EXPECT_TRUE(LoggedError("KeysTHROTTLE \"Banana\" is no key")) << "a warning names the entry";
}

TEST_F(KeyBindingsTest, AppliedBindingsDriveTheAxesAndTheNamedButtons) {
  KeyBindings b = KeyBindings::Defaults();
  b.Bind(A::Throttle, KeyCode::I);
  b.Bind(A::FlipBack, KeyCode::J);
  b.Bind(A::Restart, KeyCode::K);
  // Bind changes only this object; Apply has to run before the first key press for the input to
  // follow it.
  b.Apply();
  struct Case {
    KeyCode key;
    const char* axis;
    float value;
  };
  const Case cases[] = {
      {KeyCode::I, "Vertical", 1.0f},    {KeyCode::UpArrow, "Vertical", 1.0f},
      {KeyCode::W, "Vertical", 0.0f},    {KeyCode::S, "Vertical", -1.0f},
      {KeyCode::J, "Horizontal", -1.0f}, {KeyCode::A, "Horizontal", 0.0f},
      {KeyCode::Space, "Jump", 1.0f},
  };
  for (const Case& c : cases) {
    Hold(c.key);
    EXPECT_EQ(Input::GetAxisRaw(c.axis), c.value) << engine::KeyCodeName(c.key);
    Release(c.key);
  }
  Hold(KeyCode::I);
  EXPECT_TRUE(Input::GetButton("Accelerate")) << "the motorcycle's throttle follows";
  Release(KeyCode::I);
  Hold(KeyCode::K);
  EXPECT_TRUE(Input::GetButton("ResetLevel"));
  // K must be up before R is tried, or it would keep the button pressed and hide whether R still
  // works.
  Release(KeyCode::K);
  Hold(KeyCode::R);
  EXPECT_FALSE(Input::GetButton("ResetLevel")) << "R no longer restarts";
  Release(KeyCode::R);
}

}  // namespace

namespace {

TEST_F(KeyBindingsTest, InvertTurnsAReboundThrottleKeyOverToo) {
  KeyBindings b = KeyBindings::Defaults();
  b.Bind(A::Throttle, KeyCode::I);
  b.Bind(A::Reverse, KeyCode::K);
  b.Apply();
  struct Case {
    int multiplier;
    KeyCode key;
    float vehicle;
  };
  const Case cases[] = {{1, KeyCode::I, 1.0f},
                        {-1, KeyCode::I, -1.0f},
                        {-1, KeyCode::K, 1.0f},
                        {-1, KeyCode::UpArrow, -1.0f}};
  for (const Case& c : cases) {
    // Changed between key presses without another Apply, so the setting must take effect on
    // bindings that are already in use.
    engine::Prefs::SetInt("YAxisInvertMultiplier", c.multiplier);
    Hold(c.key);
    EXPECT_EQ(game::VehicleVerticalAxisRaw(), c.vehicle)
        << engine::KeyCodeName(c.key) << " with " << c.multiplier;
    Release(c.key);
  }
}

}  // namespace
