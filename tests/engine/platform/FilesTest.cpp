/*
 * Checks backup copies and atomic writes that may be done in the background. The fixture turns
 * background writing on for one test and drains it afterwards. The tests queue large copies with
 * KeepBackupCopy, then read, rename or overwrite the same path at once, or call
 * FinishBackgroundWrites before they look. A process-wide hook is given the target path of a write
 * and counts it, or refuses it by returning false. The last test leaves background writing off and
 * expects the copy to be made inside the call.
 */
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/EngineFixture.h"

namespace {

class BackgroundCopyTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SetBackgroundWrites(true);
  }
  // The queue is emptied first, while the test's hook and the engine are still in place; the
  // shared state is put back after that.
  void TearDown() override {
    engine::FinishBackgroundWrites();
    engine::SetBackgroundWrites(false);
    engine::SetAtomicWriteHookForTests(nullptr);
    EngineTest::TearDown();
  }
  // Big enough that a copy is still on its way when the next call comes.
  static std::string Contents(int i) {
    // The number at the end tells apart contents that share a letter: 0 and 26 both give 'a', but
    // end in 0 and 26.
    return std::string(200000, 'a' + i % 26) + std::to_string(i);
  }
};

TEST_F(BackgroundCopyTest, ACopyIsThereForWhoeverLooksRightAfter) {
  // The path goes round in threes and the check in fours, so the first 12 rounds pair each path
  // with each check.
  for (int i = 0; i < 20; ++i) {
    const std::string path = UserFile("copy" + std::to_string(i % 3) + ".bak");
    engine::KeepBackupCopy(path, Contents(i));
    switch (i % 4) {
      case 0:
        EXPECT_TRUE(engine::ReadFile(path) == Contents(i)) << i;
        break;
      case 1:
        EXPECT_TRUE(engine::FileExists(path)) << i;
        EXPECT_TRUE(engine::ReadFile(path) == Contents(i)) << i;
        break;
      case 2:  // a write of its own comes after the copy, not before
        ASSERT_TRUE(engine::WriteFileAtomic(path, "mine"));
        EXPECT_EQ(engine::ReadFile(path), "mine") << i;
        break;
      default:
        EXPECT_TRUE(engine::RenameFile(path, path + ".moved"));
        EXPECT_TRUE(engine::ReadFile(path + ".moved") == Contents(i)) << i;
    }
  }
  EXPECT_EQ(engine::FailedAtomicWrites(), 0u);
}

TEST_F(BackgroundCopyTest, CopiesLandInTheOrderGivenAndTheSameBytesAreNotWrittenAgain) {
  const std::string a = UserFile("a.bak"), b = UserFile("b.bak");
  int writes = 0;
  engine::SetAtomicWriteHookForTests([&writes](const std::string&) {
    ++writes;
    return true;
  });
  for (int i = 0; i < 10; ++i) {
    engine::KeepBackupCopy(a, Contents(i));
    engine::KeepBackupCopy(b, Contents(100 - i));
  }
  // The hook adds to a plain int, so the count is read after the queue is drained, when nothing is
  // adding to it.
  engine::FinishBackgroundWrites();
  EXPECT_EQ(writes, 20);
  EXPECT_TRUE(engine::ReadFile(a) == Contents(9));
  EXPECT_TRUE(engine::ReadFile(b) == Contents(91));
  engine::KeepBackupCopy(a, Contents(9));
  engine::FinishBackgroundWrites();
  EXPECT_EQ(writes, 20);
}

TEST_F(BackgroundCopyTest, ACopyThatCannotBeWrittenIsCountedAndLogged) {
  const std::string path = UserFile("blocked.bak");
  engine::SetAtomicWriteHookForTests([path](const std::string& target) { return target != path; });
  engine::KeepBackupCopy(path, Contents(1));
  engine::KeepBackupCopy(UserFile("fine.bak"), Contents(2));
  engine::FinishBackgroundWrites();
  EXPECT_EQ(engine::FailedAtomicWrites(), 1u);
  EXPECT_FALSE(engine::FileExists(path));
  EXPECT_TRUE(engine::ReadFile(UserFile("fine.bak")) == Contents(2));
}

TEST_F(BackgroundCopyTest, AProgramThatExitsRightAfterWaitsForItsCopies) {
  // A fresh process (the test program run again up to here), so its copies are the
  // first its writer sees; it runs this test's start again, so the folder is named here.
  const std::filesystem::path folder =
      std::filesystem::path(::testing::TempDir()) / "flume-copies-at-exit";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto file = [&folder](int i) { return (folder / ("copy" + std::to_string(i))).string(); };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // std::exit runs neither TearDown nor the destructors of locals in the child, so nothing in this
  // test drains the queue; the eight files must be finished on the way out.
  EXPECT_EXIT(
      {
        for (int i = 0; i < 8; ++i) engine::KeepBackupCopy(file(i), Contents(i));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(engine::ReadFile(file(i)) == Contents(i)) << i;
  std::filesystem::remove_all(folder);
}

TEST(BackgroundCopyOffTest, WithoutBackgroundWritesTheCopyIsMadeAtOnce) {
  const std::string path = ::testing::TempDir() + "flume-copy-off.bak";
  int writes = 0;
  engine::SetAtomicWriteHookForTests([&writes](const std::string&) {
    ++writes;
    return true;
  });
  engine::KeepBackupCopy(path, "now");
  EXPECT_EQ(writes, 1);  // written before the call returned
  // No fixture clears the hook here, and it holds a reference to the local counter.
  engine::SetAtomicWriteHookForTests(nullptr);
  std::remove(path.c_str());
}

}  // namespace
