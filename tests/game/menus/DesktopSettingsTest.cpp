/*
 * Checks the settings window of a loaded menu scene: when a change takes effect, when it is
 * stored, and what discarding brings back. A volume slider is heard while it moves, but the Prefs
 * keys and the window mode wait for SaveSettings, and DiscardSettings returns to the stored
 * values. The usual path is LoadMenu, ShowSettings, a change through a slider or toggle, then save
 * or discard. The results are read from the controller's fields, from the engine's audio or screen
 * state, and from Prefs.
 */
#include "game/menus/DesktopSettings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/game/menus/MenuSceneFixture.h"

namespace {

using engine::AudioGroup;

class DesktopSettingsTest : public testsupport::MenuSceneTest {
 protected:
  // Reads the group volume from the audio system itself, on a scale of 0 to 1, so a slider at 40
  // must arrive here as 0.4.
  float Heard(AudioGroup g) { return engine_->GetSystem<engine::AudioSystem>().groupVolume(g); }
};

TEST_F(DesktopSettingsTest, ASliderIsHeardAtOnceAndStoredOnSave) {
  game::MainMenuController* mm = LoadMenu();
  mm->ShowSettings();
  mm->musicVolumeSlider->SetValue(40.0f);
  EXPECT_EQ(mm->musicVolume, 40);
  EXPECT_EQ(mm->musicVolumeText->text, "40");
  EXPECT_FLOAT_EQ(Heard(AudioGroup::Music), 0.4f) << "heard while the slider moves";
  mm->DiscardSettings();
  EXPECT_FLOAT_EQ(Heard(AudioGroup::Music), 1.0f) << "discarded: the stored volume again";
  // No key at all: moving the slider previewed the volume without writing it.
  EXPECT_FALSE(engine::Prefs::HasKey("MusicVolume"));

  // Gives the closing window time to finish its slide before it is opened again.
  Seconds(1.0f);
  mm->ShowSettings();
  mm->musicVolumeSlider->SetValue(40.0f);
  mm->soundVolumeSlider->SetValue(70.0f);
  mm->SaveSettings();
  EXPECT_EQ(engine::Prefs::GetInt("MusicVolume"), 40);
  EXPECT_EQ(engine::Prefs::GetInt("SoundVolume"), 70);
  EXPECT_FLOAT_EQ(Heard(AudioGroup::Sound), 0.7f);
}

TEST_F(DesktopSettingsTest, VolumesAreClampedToZeroToHundred) {
  game::MainMenuController* mm = LoadMenu();
  struct Case {
    float given;
    int volume;
  };
  // NaN fails every comparison, so it needs a defined result of its own, here 0. 33.6 becomes 34,
  // which shows rounding rather than truncation.
  const Case cases[] = {{150.0f, 100}, {-5.0f, 0}, {std::nanf(""), 0}, {33.6f, 34}, {0.0f, 0}};
  for (const Case& c : cases) {
    mm->SetSoundVolume(c.given);
    EXPECT_EQ(mm->soundVolume, c.volume) << c.given;
  }
  struct Stored {
    int stored, read;
  };
  for (const Stored& s : {Stored{250, 100}, Stored{-3, 0}, Stored{55, 55}}) {
    engine::Prefs::SetInt("MusicVolume", s.stored);
    EXPECT_EQ(game::DesktopSettings::StoredMusicVolume(), s.read) << s.stored;
  }
  engine::Prefs::SetInt("MusicVolume", 250);
  // The menu is opened with 250 already stored, so the clamp to 100 and the error line must come
  // from reading the key at load.
  mm = LoadMenu();
  EXPECT_EQ(mm->musicVolume, 100);
  EXPECT_TRUE(LoggedError("MusicVolume 250 is outside 0..100"));
}

TEST_F(DesktopSettingsTest, MusicOffIsSilentWhateverTheSlider) {
  game::MainMenuController* mm = LoadMenu();
  ASSERT_TRUE(mm->musicAudioSource);
  mm->ShowSettings();
  mm->musicVolumeSlider->SetValue(100.0f);
  mm->ToggleMusicSetting(false);
  mm->SaveSettings();
  // Off disables the source itself, so a slider at 100 cannot make it audible.
  EXPECT_FALSE(mm->musicAudioSource->IsEnabled());
  EXPECT_EQ(mm->musicAudioSource->group, AudioGroup::Music);
}

TEST_F(DesktopSettingsTest, TogglesShowOnOrOffAndTheChosenQualityIsMarked) {
  game::MainMenuController* mm = LoadMenu();
  mm->ShowSettings();
  mm->ToggleInvertYAxisSetting(true);
  mm->ToggleFullScreenSetting(false);
  mm->SelectGraphicsSetting(2);
  EXPECT_TRUE(On(mm->invertYAxisToggle)) << "the ON face covers the button";
  EXPECT_FALSE(On(mm->fullScreenToggle)) << "the button's own OFF shows";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(On(mm->graphicsLevelButtons[static_cast<std::size_t>(i)]), i == 2);
}

}  // namespace

namespace {

TEST_F(DesktopSettingsTest, FullScreenChangesTheWindowOnSaveOnly) {
  std::vector<bool> asked;
  // The listener holds a reference to the local vector, so it has to be removed before the test
  // returns.
  engine::Screen::SetResolutionListener([&](int, int, bool full) { asked.push_back(full); });
  game::MainMenuController* mm = LoadMenu();
  mm->ShowSettings();
  mm->ToggleFullScreenSetting();
  EXPECT_TRUE(On(mm->fullScreenToggle));
  mm->DiscardSettings();
  EXPECT_TRUE(asked.empty()) << "discarded: the window stays as it is";
  EXPECT_FALSE(mm->fullScreen);
  Seconds(1.0f);
  mm->ShowSettings();
  mm->ToggleFullScreenSetting();
  mm->SaveSettings();
  // Comparing the whole vector also fails on a second request or on one for windowed mode.
  EXPECT_EQ(asked, std::vector<bool>{true});
  EXPECT_TRUE(engine::Screen::fullScreen());
  EXPECT_EQ(engine::Prefs::GetInt("FullScreen"), 1);
  engine::Screen::SetResolutionListener(nullptr);
}

}  // namespace
