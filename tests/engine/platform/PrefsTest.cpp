/*
 * Checks the key-value store behind Prefs through the files it leaves in the user folder:
 * prefs.json, its backup prefs.json.bak and the copies of broken files put aside. Many tests
 * change values or write the file by hand, then call Prefs::Reload to play the next start of the
 * program, so what they read afterwards must have come from disk. The atomic write hook counts
 * writes by file name, or refuses them to stand for a crash before the rename. The last test
 * follows the environment variables that choose the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Prefs;

class PrefsTest : public testsupport::EngineTest {
 protected:
  // Goes past Prefs and the atomic writer, so it can leave broken text and is not counted by
  // CountWrites. The temporary stream closes at the end of the statement, so the file is complete
  // before the next Reload.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(UserFile(name)) << text;
  }
  // Counts atomic writes by file name from now on.
  void CountWrites() {
    writes_.clear();
    engine::SetAtomicWriteHookForTests([this](const std::string& target) {
      ++writes_[std::filesystem::path(target).filename().string()];
      return true;
    });
  }
  // The counting hook holds a pointer to this fixture, so it has to go before the fixture does.
  void TearDown() override {
    engine::SetAtomicWriteHookForTests(nullptr);
    testsupport::EngineTest::TearDown();
  }
  // Reading a name that had no write adds it with a count of 0, so tests can expect 0 without
  // looking it up first.
  std::map<std::string, int> writes_;
};

TEST_F(PrefsTest, ValuesPersistAcrossReloadsAndEveryChangeIsWritten) {
  Prefs::SetInt("LevelsUnlocked", 4);
  Prefs::SetString("M_time", "2019-06-12 18:32:00");
  Prefs::SetFloat("volume", 0.5f);
  EXPECT_TRUE(engine::FileExists(UserFile("prefs.json")));
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 4);
  EXPECT_EQ(Prefs::GetString("M_time"), "2019-06-12 18:32:00");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
  EXPECT_TRUE(Prefs::HasKey("M_time"));
  Prefs::DeleteKey("M_time");
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("M_time"));
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 4);
}

TEST_F(PrefsTest, AKeyReadOverAndOverSeesEveryChangeToIt) {
  // Each step changes the store (or not) and then reads the same key: the read answers
  // what the store holds now.
  const std::string key = "YAxisInvertMultiplierForTheTest";
  struct Step {
    std::function<void()> change;
    int wantInt;
    const char* wantString;
    bool has;
  };
  // The steps build on each other. A float of 2.5 reads as the int 2, a text read as an int gives
  // the fallback 7, and a number read as text gives the fallback "none".
  const std::vector<Step> steps = {
      {[] {}, 7, "none", false},
      {[&] { Prefs::SetInt(key, -1); }, -1, "none", true},
      {[] {}, -1, "none", true},
      {[&] { Prefs::SetFloat(key, 2.5f); }, 2, "none", true},
      {[&] { Prefs::SetString(key, "text"); }, 7, "text", true},
      {[] { Prefs::SetInt("AnotherKey", 3); }, 7, "text", true},
      {[&] { Prefs::DeleteKey(key); }, 7, "none", false},
      {[&] { Prefs::SetInt(key, 5); }, 5, "none", true},
      {[] { Prefs::Reload(); }, 5, "none", true},
      {[] { Prefs::DeleteAll(); }, 7, "none", false},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].change();
    // The second read would show an answer that the first one remembered wrongly.
    for (int again = 0; again < 2; ++again) {
      EXPECT_EQ(Prefs::GetInt(key, 7), steps[i].wantInt) << "step " << i;
      EXPECT_EQ(Prefs::GetString(key, "none"), steps[i].wantString) << "step " << i;
      EXPECT_EQ(Prefs::HasKey(key), steps[i].has) << "step " << i;
    }
  }
}

TEST_F(PrefsTest, FileIsAFlatJsonObject) {
  Prefs::SetInt("CurrentLevel", 3);
  Prefs::SetString("name", "Ada");
  auto text = engine::ReadFile(UserFile("prefs.json"));
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\"CurrentLevel\": 3"), std::string::npos);
  EXPECT_NE(text->find("\"name\": \"Ada\""), std::string::npos);
}

TEST_F(PrefsTest, BrokenFileIsKeptAsideAndTheBackupRestoresTheCounters) {
  Write("prefs.json", R"({"LevelsUnlocked": 12, "ChallangeLevelsUnlocked": 3})");
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 12);  // good load refreshes the backup
  ASSERT_TRUE(engine::FileExists(UserFile("prefs.json.bak")));

  Write("prefs.json", "{\"LevelsUnlocked\": 1");  // cut short by a crash
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 12);
  EXPECT_EQ(Prefs::GetInt("ChallangeLevelsUnlocked"), 3);
  ASSERT_EQ(CorruptCopies("prefs.json").size(), 1u);
  EXPECT_EQ(engine::ReadFile(UserFile(CorruptCopies("prefs.json")[0])), "{\"LevelsUnlocked\": 1");
  EXPECT_TRUE(LoggedError("prefs.json"));
  // The restored store is on disk again.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 12);
}

TEST_F(PrefsTest, BrokenFileWithoutBackupStartsEmptyAndKeepsWorking) {
  // Not JSON, an array instead of an object, a value that is itself an array, and a number above
  // 2147483647, the largest 32-bit int. One bad value makes the whole file count as broken.
  const char* broken[] = {"not json", "[1,2]", R"({"a": [1]})", R"({"a": 99999999999})"};
  std::size_t copies = 0;
  for (const char* text : broken) {
    // The good reload at the end of a round can leave a backup, which would restore values where
    // this test wants an empty start.
    std::filesystem::remove(UserFile("prefs.json.bak"));
    Write("prefs.json", text);
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("a")) << text;
    EXPECT_EQ(CorruptCopies("prefs.json").size(), ++copies) << text;
    Prefs::SetInt("a", 1);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("a"), 1) << text;
    Prefs::DeleteAll();
  }
}

// The power goes out at the n-th rename of the store's recovery (nothing after it
// happens); the next start still has the counters.
TEST_F(PrefsTest, AKillAtAnyRenameOfTheRecoveryKeepsTheCounters) {
  // Round kill lets kill - 1 writes through and refuses the rest. If the recovery takes two,
  // rounds 1 and 2 stop it at the first and the second, and round 3 refuses none and ends the
  // loop.
  for (int kill = 1;; ++kill) {
    std::filesystem::remove_all(userFolder_);
    std::filesystem::create_directories(userFolder_);
    Write("prefs.json", R"({"LevelsUnlocked": 12})");
    Prefs::Reload();
    ASSERT_EQ(Prefs::GetInt("LevelsUnlocked"), 12);  // leaves the good copy
    Write("prefs.json", "{\"LevelsUnlocked\": 1");
    int renames = 0;
    engine::SetAtomicWriteHookForTests([&](const std::string&) { return ++renames < kill; });
    Prefs::Reload();
    // Reading a value makes sure the load has happened while the hook is still set.
    Prefs::GetInt("LevelsUnlocked");
    engine::SetAtomicWriteHookForTests(nullptr);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 12) << "kill at rename " << kill;
    if (renames < kill) break;
    // Bounds the loop in case the recovery keeps asking for more writes.
    ASSERT_LT(kill, 10);
  }
}

TEST_F(PrefsTest, CrashBeforeTheRenameLeavesTheOldFile) {
  Prefs::SetInt("LevelsUnlocked", 5);
  engine::SetAtomicWriteHookForTests([](const std::string&) { return false; });
  // Memory now holds 6 and the disk 5; the reload below goes by the disk.
  Prefs::SetInt("LevelsUnlocked", 6);
  engine::SetAtomicWriteHookForTests(nullptr);
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 5);
}

TEST_F(PrefsTest, ChangesInABatchAreWrittenOnceAndASetThatChangesNothingWritesNothing) {
  CountWrites();
  {
    const Prefs::Batch outer;
    Prefs::SetInt("LevelsUnlocked", 1);
    {
      const Prefs::Batch inner;
      Prefs::SetString("M_time", "now");
    }
    Prefs::SetFloat("volume", 0.5f);
    // The inner batch has already closed here, so this also shows that the write waits for the
    // outermost one.
    EXPECT_EQ(writes_["prefs.json"], 0) << "nothing is written inside the batch";
  }
  EXPECT_EQ(writes_["prefs.json"], 1);
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetString("M_time"), "now");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.5f);

  struct Case {
    const char* what;
    std::function<void()> act;
    int writes;
  };
  // The order matters: the first two cases rely on the values the batch left. Save writes even
  // though nothing has changed.
  const std::vector<Case> cases = {
      {"same int", [] { Prefs::SetInt("LevelsUnlocked", 1); }, 0},
      {"same text", [] { Prefs::SetString("M_time", "now"); }, 0},
      {"missing key deleted", [] { Prefs::DeleteKey("nothing"); }, 0},
      {"empty batch", [] { const Prefs::Batch b; }, 0},
      {"new int", [] { Prefs::SetInt("LevelsUnlocked", 2); }, 1},
      {"asked to save", [] { Prefs::Save(); }, 1},
  };
  for (const Case& c : cases) {
    CountWrites();
    c.act();
    EXPECT_EQ(writes_["prefs.json"], c.writes) << c.what;
  }
}

TEST_F(PrefsTest, AFailedWriteIsTriedAgainByTheNextSet) {
  Prefs::SetInt("LevelsUnlocked", 5);
  engine::SetAtomicWriteHookForTests([](const std::string&) { return false; });
  Prefs::SetInt("LevelsUnlocked", 6);
  CountWrites();
  // Memory already holds 6, but the refused write is still owed, so setting the same value does
  // write this time.
  Prefs::SetInt("LevelsUnlocked", 6);
  EXPECT_EQ(writes_["prefs.json"], 1);
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 6);
}

TEST_F(PrefsTest, TheBackupIsWrittenOnlyWhenItDiffers) {
  Write("prefs.json", R"({"LevelsUnlocked": 12})");
  CountWrites();
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 12);
  EXPECT_EQ(writes_["prefs.json.bak"], 1) << "the first good load makes the copy";
  for (int start = 0; start < 2; ++start) {
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 12);
  }
  EXPECT_EQ(writes_["prefs.json.bak"], 1) << "an unchanged store keeps its copy";
  // Loading a good store does not write the main file, and the fixture's own Write is not seen by
  // the hook.
  EXPECT_EQ(writes_["prefs.json"], 0);
  Prefs::SetInt("LevelsUnlocked", 13);
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 13);
  EXPECT_EQ(writes_["prefs.json.bak"], 2);
  EXPECT_EQ(engine::ReadFile(UserFile("prefs.json.bak")), engine::ReadFile(UserFile("prefs.json")));
}

TEST_F(PrefsTest, UserFolderComesFromTheEnvironment) {
  EXPECT_EQ(std::filesystem::path(engine::Paths::UserFolder()), userFolder_);
  EXPECT_EQ(std::filesystem::path(engine::Paths::DataPath()), userFolder_ / "data");
  EXPECT_EQ(std::filesystem::path(engine::Paths::TemporaryCachePath()), userFolder_ / "cache");
  EXPECT_TRUE(std::filesystem::is_directory(userFolder_ / "data"));

  ::unsetenv("FLUME_DATA_DIR");
  ::setenv("XDG_DATA_HOME", (userFolder_ / "xdg").c_str(), 1);
  // FLUME_DATA_DIR wins while it is set; after it comes XDG_DATA_HOME, then .local/share under
  // HOME. The answer follows changes to the environment made while the program runs.
  EXPECT_EQ(std::filesystem::path(engine::Paths::UserFolder()),
            userFolder_ / "xdg" / "flume-rider");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", (userFolder_ / "home").c_str(), 1);
  EXPECT_EQ(std::filesystem::path(engine::Paths::UserFolder()),
            userFolder_ / "home" / ".local" / "share" / "flume-rider");
  ::setenv("FLUME_DATA_DIR", userFolder_.c_str(), 1);
}

}  // namespace
