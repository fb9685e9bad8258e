/*
 * Checks that only one copy of the game at a time works on a user folder. One test holds the lock
 * in the test process itself and starts the executable against it, comparing the folder before and
 * after. The other starts two real copies and kills the first, to show that the lock goes with its
 * process and the saved progress stays whole. Snapshot and the count of start lines in the log
 * reveal any write by the copy that is turned away.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "app/StartChecks.h"
#include "engine/platform/Files.h"
#include "engine/platform/InstanceLock.h"
#include "tests/support/EngineFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the built executable (without a display: a message box could not show) and
// returns what it printed and its exit code.
std::pair<std::string, int> RunFlume(const std::string& args) {
  const std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen " +
                          std::string(FLUME_BINARY_DIR) + "/flume " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = p ? ::pclose(p) : -1;
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Every file under the folder with its bytes and its time of writing.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const fs::path& folder) {
  // Keyed by path, so comparing two snapshots finds added, removed and changed files, and also a
  // file rewritten with the same bytes, by its time.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    files[e.path().string()] = {engine::ReadFile(e.path().string()).value_or(""),
                                e.last_write_time()};
  }
  return files;
}

class UserFolderLockTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    engine::InstanceLock::Release();
    // The guard matters: kill with a pid of -1 would signal every process this user may signal.
    // The waitpid after it collects the child, so it has ended before the base class tears down.
    if (first_ > 0) {
      ::kill(first_, SIGKILL);
      ::waitpid(first_, nullptr, 0);
    }
    EngineTest::TearDown();
  }
  pid_t first_ = -1;
};

TEST_F(UserFolderLockTest, ASecondCopySaysSoAndTouchesNoFile) {
  ASSERT_EQ(RunFlume("--headless --frames 3").second, 0);
  const auto before = Snapshot(userFolder_);
  // Makes sure the snapshot holds a real save, since comparing empty folders would prove nothing.
  ASSERT_TRUE(before.count((userFolder_ / "GameSave01.dat").string()));
  std::string why;
  ASSERT_EQ(engine::InstanceLock::Take(userFolder_.string(), why),
            engine::InstanceLock::Result::Taken)
      << why;
  for (const char* args : {"--headless --frames 3", "--headless --autoplay --level 1",
                           "--exit-after 1", "tool generate-track"}) {
    auto [out, code] = RunFlume(args);
    EXPECT_EQ(code, 1) << args << "\n" << out;
    EXPECT_NE(out.find(app::kAlreadyRunning), std::string::npos) << args << "\n" << out;
    EXPECT_EQ(Snapshot(userFolder_), before) << args;
  }
  engine::InstanceLock::Release();
  EXPECT_EQ(RunFlume("--headless --frames 3").second, 0);
}

// Two copies of the game itself on one folder: the second is turned away while the
// first runs; once the first is killed, the folder is free and the progress whole.
TEST_F(UserFolderLockTest, TwoCopiesOnOneFolder) {
  ASSERT_EQ(RunFlume("--headless --autoplay --level 1").second, 0);
  const std::string save = engine::ReadFile(UserFile("GameSave01.dat")).value_or("");
  ASSERT_FALSE(save.empty());

  const std::string exe = std::string(FLUME_BINARY_DIR) + "/flume";
  // posix_spawn needs the list to end with a null pointer. The huge frame count keeps this copy
  // running until it is killed.
  char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>("--headless"),
                  const_cast<char*>("--frames"), const_cast<char*>("100000000"), nullptr};
  posix_spawn_file_actions_t quiet;
  ::posix_spawn_file_actions_init(&quiet);
  ::posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const int spawned = ::posix_spawn(&first_, exe.c_str(), &quiet, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&quiet);
  ASSERT_EQ(spawned, 0);
  // The first copy writes its log once it holds the folder.
  const auto startsLogged = [this] {
    const std::string log = engine::ReadFile(UserFile("flume.log")).value_or("");
    std::size_t n = 0;
    for (std::size_t at = log.find(" starting\n"); at != std::string::npos;
         at = log.find(" starting\n", at + 1))
      ++n;
    return n;
  };
  // Waits up to 600 x 100 ms, one minute. Two lines are expected: one from the finished autopilot
  // run above and one from the copy just spawned.
  for (int i = 0; i < 600 && startsLogged() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(startsLogged(), 2u);

  auto [out, code] = RunFlume("--headless --frames 3");
  EXPECT_EQ(code, 1) << out;
  EXPECT_NE(out.find(app::kAlreadyRunning), std::string::npos) << out;
  // With WNOHANG, 0 means the child is still running, so the refusal above came from a live owner.
  EXPECT_EQ(::waitpid(first_, nullptr, WNOHANG), 0) << "the first copy ended too early";
  EXPECT_EQ(startsLogged(), 2u);  // the second wrote no log line

  ::kill(first_, SIGKILL);
  ::waitpid(first_, nullptr, 0);
  // The pid has been collected and may be given to another process, so TearDown must not signal
  // it.
  first_ = -1;
  auto [again, againCode] = RunFlume("--headless --frames 3");
  EXPECT_EQ(againCode, 0) << again;
  EXPECT_EQ(again.find("cannot be read"), std::string::npos) << again;
  // A missing file reads as an empty optional, which does not equal save either.
  EXPECT_EQ(engine::ReadFile(UserFile("GameSave01.dat")), save);
}

}  // namespace
