#include "game/progress/SaveProblemNotice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/LevelSets.h"
#include "game/progress/EconomyManager.h"
#include "game/progress/SavedStateLine.h"
#include "game/services/AppExitScript.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class SaveProblemNoticeTest : public testsupport::EngineTest {
 protected:
  // Writes of these files fail before their rename, as they would on a full disk or
  // in a read-only folder (also for root).
  void BlockWrites(const std::string& file) {
    blocked_.insert(UserFile(file));
    engine::SetAtomicWriteHookForTests(
        [this](const std::string& target) { return blocked_.count(target) == 0; });
  }
  void UnblockWrites(const std::string& file) { blocked_.erase(UserFile(file)); }
  void TearDown() override {
    engine::SetAtomicWriteHookForTests(nullptr);
    EngineTest::TearDown();
  }

  std::set<std::string> blocked_;
};

TEST_F(SaveProblemNoticeTest, AFailedWriteShowsTheNoticeInEverySceneAndTheNextChangeSavesAll) {
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kMenuScene);
  Frames(1);
  game::SaveProblemNotice* notice = game::SaveProblemNotice::instance;
  game::EconomyManager* manager = game::EconomyManager::instance;
  ASSERT_NE(notice, nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(notice->Showing());
  ASSERT_NE(notice->panel->GetComponentInChildren<engine::Text>(true), nullptr);
  EXPECT_EQ(notice->panel->GetComponentInChildren<engine::Text>(true)->text,
            "progress could not be saved");
  notice->showSeconds = 0.25f;

  const std::string save = UserFile("GameSave01.dat");
  const auto good = engine::ReadFile(save);
  ASSERT_TRUE(good);
  BlockWrites("GameSave01.dat");
  manager->Game_Eco->userstats.User_Coins(1234);
  Frames(1);
  EXPECT_TRUE(notice->Showing());
  EXPECT_EQ(engine::ReadFile(save), good);  // the old file is whole

  // The game goes on into a race; the same notice is still up there, then goes.
  engine_->LoadScene(game::kCareerRaceScene);
  Frames(1);
  EXPECT_EQ(game::SaveProblemNotice::instance.get(), notice);
  EXPECT_EQ(engine_->FindObjectsOfType<game::SaveProblemNotice>().size(), 1u);
  EXPECT_TRUE(notice->Showing());
  Frames(40);
  EXPECT_FALSE(notice->Showing());

  // A failed write of the preference store shows it as well.
  BlockWrites("prefs.json");
  engine::Prefs::SetInt("noticeTest", 1);
  Frames(1);
  EXPECT_TRUE(notice->Showing());
  UnblockWrites("prefs.json");

  // Once the disk takes writes again, the next change saves what the failed one lost.
  UnblockWrites("GameSave01.dat");
  manager->Game_Eco->userstats.User_Gems(5);
  const std::string text = engine::ReadFile(save).value_or("");
  EXPECT_NE(text.find("<Coins value=\"1234\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<Gems value=\"5\" />"), std::string::npos) << text;
}

// A start that had to mend the save says so on the menu, for longer than a failed
// write, and the line names the copy kept of what could not be read.
TEST_F(SaveProblemNoticeTest, TheMenuTellsWhatTheLoadDidAboutADamagedSave) {
  struct Case {
    const char* what;
    bool goodBackup;
    const char* starts;
  };
  const Case cases[] = {
      {"good backup", true, "Your progress file was damaged; restored from the backup"},
      {"no backup", false,
       "Your progress could not be read; a copy is kept as GameSave01.dat.corrupt-"},
  };
  for (const Case& c : cases) {
    fs::remove_all(userFolder_);
    fs::create_directories(userFolder_);
    for (int start = 0; start < 2; ++start) {  // the second start keeps the good copy
      StartOver();
      engine::Prefs::Reload();
      content::RegisterScenes(*engine_);
      engine_->LoadScene(game::kMenuScene);
      Frames(1);
      EXPECT_FALSE(game::SaveProblemNotice::instance->Showing()) << c.what;
    }

    StartOver();
    engine::Prefs::Reload();
    ASSERT_TRUE(engine::WriteFileAtomic(UserFile("GameSave01.dat"), "<root><UserSta"));
    if (!c.goodBackup) fs::remove(UserFile("GameSave01.dat.bak"));
    content::RegisterScenes(*engine_);
    engine_->LoadScene(game::kMenuScene);
    Frames(1);
    game::SaveProblemNotice* notice = game::SaveProblemNotice::instance;
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->Showing()) << c.what;
    EXPECT_EQ(notice->Text().rfind(c.starts, 0), 0u) << c.what << ": " << notice->Text();
    Frames(16, 0.5f);
    EXPECT_TRUE(notice->Showing()) << c.what;  // still up after eight seconds
    Frames(8, 0.5f);
    EXPECT_FALSE(notice->Showing()) << c.what;
  }
}

// A damaged preference store (settings, unlock counters, consent) is named on the
// menu too; with a damaged save as well, the two lines take turns.
TEST_F(SaveProblemNoticeTest, TheMenuTellsWhatTheLoadDidAboutDamagedSettings) {
  struct Case {
    const char* what;
    bool goodBackup;
    bool saveDamaged;
    std::vector<std::string> lines;  // the beginnings, in the order they show
  };
  const Case cases[] = {
      {"good backup", true, false, {"Your settings file was damaged; restored from its backup"}},
      {"no backup",
       false,
       false,
       {"Your settings could not be read and start anew; a copy is kept as prefs.json.corrupt-"}},
      {"save damaged too",
       true,
       true,
       {"Your progress file was damaged; restored from the backup",
        "Your settings file was damaged; restored from its backup"}},
  };
  for (const Case& c : cases) {
    fs::remove_all(userFolder_);
    fs::create_directories(userFolder_);
    for (int start = 0; start < 2; ++start) {  // the second start keeps the good copies
      StartOver();
      engine::Prefs::Reload();
      content::RegisterScenes(*engine_);
      engine_->LoadScene(game::kMenuScene);
      Frames(1);
    }
    StartOver();
    ASSERT_TRUE(engine::WriteFileAtomic(UserFile("prefs.json"), "{\"Music\": \"Tr"));
    if (!c.goodBackup) fs::remove(UserFile("prefs.json.bak"));
    if (c.saveDamaged) {
      ASSERT_TRUE(engine::WriteFileAtomic(UserFile("GameSave01.dat"), "<root><UserSta"));
    }
    engine::Prefs::Reload();
    content::RegisterScenes(*engine_);
    engine_->LoadScene(game::kMenuScene);
    Frames(1);
    game::SaveProblemNotice* notice = game::SaveProblemNotice::instance;
    ASSERT_NE(notice, nullptr);
    for (const std::string& line : c.lines) {
      EXPECT_TRUE(notice->Showing()) << c.what << ": " << line;
      EXPECT_EQ(notice->Text().rfind(line, 0), 0u) << c.what << ": " << notice->Text();
      Frames(21, 0.5f);  // past the ten seconds of a load's line
    }
    EXPECT_FALSE(notice->Showing()) << c.what;
  }
}

// A write that failed at start, before the menu's notice existed (the backup of the
// save in a read-only folder), is told on the first screen all the same.
TEST_F(SaveProblemNoticeTest, AWriteThatFailedBeforeTheMenuShowsOnIt) {
  BlockWrites("GameSave01.dat.bak");
  ASSERT_FALSE(engine::WriteFileAtomic(UserFile("GameSave01.dat.bak"), "<root />"));
  UnblockWrites("GameSave01.dat.bak");
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kMenuScene);
  Frames(1);
  game::SaveProblemNotice* notice = game::SaveProblemNotice::instance;
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->Showing());
  EXPECT_EQ(notice->Text(), game::SaveProblemNotice::kText);
}

// The quit prompt says the progress is saved only when it is on disk.
TEST_F(SaveProblemNoticeTest, TheQuitPromptSaysProgressIsSavedOnlyWhenItIs) {
  content::RegisterScenes(*engine_);
  engine_->LoadScene(game::kMenuScene);
  Frames(1);
  game::AppExitScript* prompt = game::AppExitScript::instance;
  game::EconomyManager* manager = game::EconomyManager::instance;
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(manager, nullptr);
  auto hint = [prompt] {
    engine::Transform* t = prompt->PanelBg->transform()->Find("Card/Hint");
    return t ? t->gameObject()->GetComponent<engine::Text>()->text : std::string("none");
  };
  struct Case {
    const char* what;
    const char* blocked;  // the file whose writes fail, or none
    std::function<void()> change;
    const char* line;
  };
  const Case cases[] = {
      {"nothing changed", nullptr, [] {}, game::SavedStateLine::kSaved},
      {"coins not written", "GameSave01.dat",
       [manager] { manager->Game_Eco->userstats.User_Coins(77); }, game::SavedStateLine::kNotSaved},
      {"written at the next change", nullptr,
       [manager] { manager->Game_Eco->userstats.User_Gems(3); }, game::SavedStateLine::kSaved},
      {"a setting not written", "prefs.json", [] { engine::Prefs::SetInt("Music", 0); },
       game::SavedStateLine::kNotSaved},
  };
  for (const Case& c : cases) {
    if (c.blocked) BlockWrites(c.blocked);
    c.change();
    blocked_.clear();
    prompt->EscapePressed();
    Frames(1);
    ASSERT_TRUE(prompt->PanelBg->ActiveInHierarchy()) << c.what;
    EXPECT_EQ(hint(), c.line) << c.what;
    prompt->Btn_No();
    Frames(120);
  }
}

}  // namespace
