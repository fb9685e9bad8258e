/*
 * Walks the key binding screen inside the loaded menu: a row waits for a key, takes or refuses it,
 * and the new keys are stored only when saved. The tests follow the path from settings to
 * controls, feed raw key presses through the input layer, and read the result from the row texts,
 * the notice and the stored preferences. Leaving by saving, discarding or Escape is covered as
 * well.
 */
#include "game/menus/ControlsScreen.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuNavigation.h"
#include "tests/game/menus/MenuSceneFixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using game::ControlAction;

class ControlsScreenTest : public testsupport::MenuSceneTest {
 protected:
  game::ControlsScreen* OpenControls() {
    mm = LoadMenu();
    mm->ShowSettings();
    Frames(2);
    mm->ShowControls();
    Frames(1);
    return mm->controlsPanel->GetComponent<game::ControlsScreen>();
  }
  // Press and release each get a frame of their own, so the screen sees the key go down and come
  // up again before the next check.
  void Tap(KeyCode key) {
    Input::SetKey(key, true);
    Frames(1);
    Input::SetKey(key, false);
    Frames(1);
  }
  // The action's enum value is the index of its row, so the texts must stay in the order of the
  // enum.
  std::string KeysShown(game::ControlsScreen* s, ControlAction a) const {
    return s->keyTexts[static_cast<std::size_t>(a)]->text;
  }
  std::string Notice(game::ControlsScreen* s) const { return s->notice->text; }
  game::MainMenuController* mm = nullptr;
};

TEST_F(ControlsScreenTest, ARowTakesTheNextKeyAndSaveStoresAndAppliesIt) {
  game::ControlsScreen* screen = OpenControls();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(On(mm->controlsPanel));
  EXPECT_FALSE(screen->settingsWindow->ActiveSelf()) << "the screen stands in for the window";
  EXPECT_EQ(KeysShown(screen, ControlAction::Throttle), "W / UP");
  screen->BeginCapture(static_cast<int>(ControlAction::Throttle));
  Frames(1);
  EXPECT_EQ(KeysShown(screen, ControlAction::Throttle), "PRESS A KEY");
  Tap(KeyCode::I);
  // Only the first key of the row is replaced; the second, UP, stays, and the stored string holds
  // just the first.
  EXPECT_EQ(KeysShown(screen, ControlAction::Throttle), "I / UP");
  EXPECT_FALSE(engine::Prefs::HasKey("KeysTHROTTLE")) << "stored only on SAVE";
  screen->Save();
  EXPECT_EQ(engine::Prefs::GetString("KeysTHROTTLE"), "I");
  EXPECT_FALSE(On(mm->controlsPanel));
  EXPECT_TRUE(screen->settingsWindow->ActiveSelf());
  // Holding the new key must move the axis at once, which shows that saving applies the binding as
  // well as storing it.
  Input::SetKey(KeyCode::I, true);
  Frames(1);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
  Input::SetKey(KeyCode::I, false);
}

TEST_F(ControlsScreenTest, AKeyInUseIsRefusedWithANoticeNamingItsAction) {
  game::ControlsScreen* screen = OpenControls();
  screen->BeginCapture(static_cast<int>(ControlAction::Jump));
  Frames(1);
  Tap(KeyCode::D);
  // D is the first key of another row. The refusal leaves both rows as they were instead of taking
  // the key away from its owner.
  EXPECT_EQ(Notice(screen), "D is already used by FLIP FORWARD");
  EXPECT_EQ(KeysShown(screen, ControlAction::Jump), "SPACE");
  EXPECT_EQ(KeysShown(screen, ControlAction::FlipForward), "D / RIGHT");
}

TEST_F(ControlsScreenTest, TheFullScreenKeyIsRefusedWithANotice) {
  game::ControlsScreen* screen = OpenControls();
  screen->BeginCapture(static_cast<int>(ControlAction::Throttle));
  Frames(1);
  Tap(KeyCode::F11);
  EXPECT_EQ(Notice(screen), "F11 switches full screen; pick another key");
  EXPECT_EQ(KeysShown(screen, ControlAction::Throttle), "W / UP");
}

TEST_F(ControlsScreenTest, EscapeCancelsTheWaitAndTheMenuKeysRestMeanwhile) {
  game::ControlsScreen* screen = OpenControls();
  screen->BeginCapture(static_cast<int>(ControlAction::Reverse));
  Frames(1);
  EXPECT_TRUE(game::ControlsScreen::MenuKeysHeld());
  // The tap runs two frames, so the screen must neither treat this Escape as a key to bind nor go
  // back with it on the following frame.
  Tap(KeyCode::Escape);
  EXPECT_FALSE(screen->capturing());
  EXPECT_TRUE(On(mm->controlsPanel)) << "the Escape that cancelled did not also go back";
  EXPECT_EQ(KeysShown(screen, ControlAction::Reverse), "S / DOWN");
  Tap(KeyCode::Escape);
  EXPECT_FALSE(On(mm->controlsPanel)) << "a second Escape leaves the screen";
  EXPECT_TRUE(On(mm->settingsPanel)) << "back on the settings";
}

TEST_F(ControlsScreenTest, ResetToDefaultsAndDiscard) {
  // Stored before the menu loads, so that the screen has to read it when it opens.
  engine::Prefs::SetString("KeysTHROTTLE", "I");
  game::ControlsScreen* screen = OpenControls();
  EXPECT_EQ(KeysShown(screen, ControlAction::Throttle), "I / UP") << "the stored keys show";
  screen->ResetToDefaults();
  EXPECT_EQ(KeysShown(screen, ControlAction::Throttle), "W / UP");
  // The reset changed only what the rows show. Discarding drops that, and it takes a reset
  // followed by a save to overwrite the stored key.
  screen->Discard();
  EXPECT_EQ(engine::Prefs::GetString("KeysTHROTTLE"), "I") << "discarded: the stored keys stay";
  mm->ShowControls();
  screen->ResetToDefaults();
  screen->Save();
  EXPECT_EQ(engine::Prefs::GetString("KeysTHROTTLE"), "W");
}

}  // namespace
