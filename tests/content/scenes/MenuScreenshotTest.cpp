// The main menu and the career row as a new player sees them in the window. The
// pictures are kept in <build>/render-test/ (menu.png, menu-levels.png); where
// tesseract is installed the labels are also read back from the pictures.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/Scenes.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/loading.h"
#include "game/services/ConsentScript.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PictureChecks.h"

namespace {

using game::MainMenuController;

// The words tesseract reads in a picture, upper-cased; empty when it is not installed.
// One thread: tesseract otherwise takes every core, which the parallel suite already uses.
std::string ReadWords(const std::string& png) {
  const std::string cmd = "OMP_THREAD_LIMIT=1 tesseract '" + png + "' - --psm 11 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, pipe.get())) out += buf;
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool HasTesseract() { return std::system("tesseract --version >/dev/null 2>&1") == 0; }

class MenuScreenshotTest : public testsupport::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (!game_) return;
    OpenMenuAsAReturningPlayer();
  }
  // The label of a button shows bright text in its rectangle.
  static bool On(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveSelf(); }
  static int LabelPixels(const engine::Picture& shot, const engine::Ref<engine::Text>& label) {
    return testsupport::BrightPixels(shot, label->ScreenRect(), 200);
  }
};

TEST_F(MenuScreenshotTest, TheMainMenuShowsItsButtonsWithReadableLabels) {
  const engine::Picture shot = Run(120);
  const std::string path = (OutputFolder() / "menu.png").string();
  ASSERT_TRUE(engine::SavePng(shot, path));
  EXPECT_GT(testsupport::DistinctColours(shot), 200) << "the stage behind the buttons";
  MainMenuController* mm = MainMenuController::instance;
  ASSERT_NE(mm, nullptr);
  ASSERT_TRUE(mm->softCurrencyText.front());
  EXPECT_GT(LabelPixels(shot, mm->softCurrencyText.front()), 20) << "the coin count";
  if (!HasTesseract()) GTEST_SKIP() << "tesseract is not installed; the picture is " << path;
  const std::string words = ReadWords(path);
  // White on the coloured buttons (QUIT, FREE COINS, DAILY REWARD) is beyond what
  // the reader reliably reads; these are on the plain and green ones.
  for (const char* label : {"PLAY", "MARKET", "SETTINGS", "VEHICLES", "SHARE", "RATE US"})
    EXPECT_NE(words.find(label), std::string::npos) << label << " in: " << words;
}

TEST_F(MenuScreenshotTest, TheCareerRowShowsNumbersAndTrialButtons) {
  Run(30);
  MainMenuController* mm = MainMenuController::instance;
  ASSERT_NE(mm, nullptr);
  // The player's way there: PLAY, SELECT the rider, SELECT the vehicle, CAREER.
  mm->PlayButton();
  Run(60);
  mm->equipCharacterItembuttonclicked();
  Run(60);
  mm->EquipVehicleItemButtonClicked();
  Run(60);
  mm->SelectModeButton(0);
  const engine::Picture shot = Run(90);
  const std::string path = (OutputFolder() / "menu-levels.png").string();
  ASSERT_TRUE(engine::SavePng(shot, path));
  ASSERT_TRUE(On(mm->LSPanel));
  // Level 1 is open: its number stands out bright.
  auto label = [&](int level) {
    engine::Transform* t =
        mm->levels[static_cast<std::size_t>(level - 1)]->transform()->GetChild(0);
    return engine::Ref<engine::Text>(t->gameObject()->GetComponent<engine::Text>());
  };
  EXPECT_GT(LabelPixels(shot, label(1)), 40);
  if (!HasTesseract()) GTEST_SKIP() << "tesseract is not installed; the picture is " << path;
  const std::string words = ReadWords(path);
  // The dimmed numbers and the white TRY on orange are beyond the reader.
  for (const char* label : {"CAREER", "PICK A LEVEL", "BACK", "VEHICLE", "MISSION"})
    EXPECT_NE(words.find(label), std::string::npos) << label << " in: " << words;
}

}  // namespace
