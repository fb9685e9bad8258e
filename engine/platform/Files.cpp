/*
 * Reads whole files and replaces them by writing a temporary file, flushing it and renaming it
 * over the target. Direct writes and background copies both pass through WriteNow, which counts
 * failures. Background copies wait in one queue served by a single thread, and the public helpers
 * first wait for a queued copy to the path they are given, so callers see files as if each copy
 * had been written at once. The last part names, sorts and prunes the copies kept of unreadable
 * files.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Empty until a test sets it, so callers check it before calling: calling an empty std::function
// throws.
AtomicWriteHook& Hook() {
  static AtomicWriteHook hook;
  return hook;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // One call may take only part of the data: if 4 of 10 bytes go out, the next round writes the
    // remaining 6 from offset 4. An interrupted call wrote nothing and is simply repeated.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Returns once no background copy to `path` is waiting or under way.
void AwaitWritesTo(const std::string& path);

void SyncFolder(const fs::path& folder) {
  // A bare file name has an empty parent path, which means the current folder. The folder itself
  // is flushed because a rename is recorded there, not in the file.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool FileExists(const std::string& path) {
  AwaitWritesTo(path);
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadFile(const std::string& path) {
  AwaitWritesTo(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file gives an empty string, not nullopt: copying no characters marks `ss` as failed,
  // while only `in` is checked.
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {

constexpr const char* kTemporaryMark = ".tmp-";
constexpr std::size_t kCorruptCopiesKept = 5;

// Unique per process and per write, so two writers never share (or remove) one
// temporary file.
fs::path TemporaryNameFor(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  // The first write of "a.json" by process 4242 goes to "a.json.tmp-4242-1". Staying in the
  // target's folder keeps both names on one file system, which rename needs.
  return target.string() + kTemporaryMark + std::to_string(::getpid()) + "-" +
         std::to_string(++counter);
}

bool WriteAtomicOnce(const std::string& path, const std::string& contents) {
  const fs::path target(path);
  const fs::path temp = TemporaryNameFor(target);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Cannot write " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
  // Saved at once, because close and the building of the log text may change errno.
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    LogError("Cannot write " + temp.string() + ": " + std::strerror(savedErrno));
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  // Unlike the failure branches around it, this one leaves the temporary file behind, as a crash
  // would. WriteNow still counts the write as failed.
  if (Hook() && !Hook()(path)) return false;
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    LogError("Cannot replace " + path + ": " + std::strerror(errno));
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

// Atomic because the copy thread adds to it as well as direct callers. A failed RenameFile is not
// counted.
std::atomic<std::uint64_t> g_failedWrites{0};

bool WriteNow(const std::string& path, const std::string& contents) {
  const bool ok = WriteAtomicOnce(path, contents);
  if (!ok) ++g_failedWrites;
  return ok;
}

// Backup copies written on a thread of their own, one at a time, in the order given. A
// copy stays in the queue, and so is waited for, until it is written.
class CopyWriter {
 public:
  void Add(std::string path, std::string contents) {
    const std::lock_guard lock(mutex_);
    if (!started_) Start();
    // The braces evaluate left to right, so the key is made before `path` is moved from.
    jobs_.push_back({Key(path), std::move(path), std::move(contents)});
    pending_ = jobs_.size();
    changed_.notify_all();
  }
  void AwaitPath(const std::string& path) {
    // Read without the lock, so file helpers cost almost nothing while no copy is queued.
    if (pending_ == 0) return;
    const std::string key = Key(path);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
      return std::none_of(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == key; });
    });
  }
  void AwaitAll() {
    if (pending_ == 0) return;
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty(); });
  }

 private:
  struct Job {
    std::string key, path, contents;
  };
  // Makes "saves/./a" and "saves/a" one key. It works on the text alone: links are not followed,
  // and a relative path does not match its absolute form.
  static std::string Key(const std::string& path) {
    return fs::path(path).lexically_normal().string();
  }
  // Called with mutex_ held, and only for the first copy, so a program that queues none never has
  // the thread.
  void Start() {
    started_ = true;
    // What a write touches is made before the wait at exit is set up, so it is still
    // there while that wait lets the last copies finish.
    Hook();
    (void)ConsoleLevel();
    std::atexit([] { Writer().AwaitAll(); });
    std::thread([this] { Run(); }).detach();
  }
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return !jobs_.empty(); });
      const std::string path = jobs_.front().path;
      // The contents can be moved out, but the key must stay in the queued job, since AwaitPath
      // compares it until the job is popped.
      const std::string contents = std::move(jobs_.front().contents);
      lock.unlock();
      // Written unlocked, so Add does not wait for the disk. This must not be WriteFileAtomic:
      // that would wait for this very job to leave the queue, and never return.
      WriteNow(path, contents);
      lock.lock();
      jobs_.pop_front();
      pending_ = jobs_.size();
      changed_.notify_all();
    }
  }

 public:
  // Never freed: the thread may still wait on it while the program exits.
  static CopyWriter& Writer() {
    static auto* writer = new CopyWriter();
    return *writer;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  // Follows jobs_.size(); changed only under mutex_.
  std::atomic<std::size_t> pending_{0};
  bool started_ = false;
};

std::atomic<bool> g_background{false};

void AwaitWritesTo(const std::string& path) { CopyWriter::Writer().AwaitPath(path); }

}  // namespace

std::uint64_t FailedAtomicWrites() { return g_failedWrites; }

void ResetFailedAtomicWritesForTests() { g_failedWrites = 0; }

bool WriteFileAtomic(const std::string& path, const std::string& contents) {
  // Without this wait an older queued copy could land after this write and replace the newer
  // contents.
  AwaitWritesTo(path);
  return WriteNow(path, contents);
}

void KeepBackupCopy(const std::string& backup, const std::string& contents) {
  // ReadFile waits for a copy already queued to this path, so the comparison is with the latest
  // contents. A backup that cannot be read is written anew.
  if (auto old = ReadFile(backup); old && *old == contents) return;
  if (g_background)
    CopyWriter::Writer().Add(backup, contents);
  else
    WriteNow(backup, contents);
}

void SetBackgroundWrites(bool on) { g_background = on; }

void FinishBackgroundWrites() { CopyWriter::Writer().AwaitAll(); }

std::optional<DateTime> LastWriteTime(const std::string& path) {
  AwaitWritesTo(path);
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  const std::time_t t = std::chrono::system_clock::to_time_t(
      std::chrono::time_point_cast<std::chrono::system_clock::duration>(
          std::chrono::file_clock::to_sys(written)));
  std::tm local{};
  if (!::localtime_r(&t, &local)) return std::nullopt;
  // tm counts years from 1900 and months from 0: 126 and 11 mean December 2026.
  return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec);
}

bool CopyFileOver(const std::string& from, const std::string& to) {
  auto data = ReadFile(from);
  // Tests whether the read worked, not whether it found bytes: an empty source is copied, an
  // unreadable one leaves the target alone.
  return data && WriteFileAtomic(to, *data);
}

bool RenameFile(const std::string& from, const std::string& to) {
  // A copy still queued to `from` would recreate it after the move, and one to `to` would
  // overwrite the moved file.
  AwaitWritesTo(from);
  AwaitWritesTo(to);
  if (Hook() && !Hook()(to)) return false;
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) LogError("Cannot rename " + from + " to " + to + ": " + ec.message());
  return !ec;
}

namespace {

std::string CorruptPrefix(const std::string& path) {
  return fs::path(path).filename().string() + ".corrupt-";
}

// The number after a copy's time stamp: none is 1, "-2" is 2.
int CopyNumber(const std::string& afterStamp) {
  return afterStamp.size() > 1 ? std::atoi(afterStamp.c_str() + 1) : 1;
}

// "<path>.corrupt-20261225-093000", or with "-2", "-3"... after the copies already
// made that second, so a name is never given twice, even after the oldest was removed.
fs::path FreeCorruptName(const std::string& path) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  DateTime::Now().Parts(year, month, day, hour, minute, second);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", year, month, day, hour, minute,
                second);
  const std::string base = path + ".corrupt-" + stamp;
  const std::string leaf = fs::path(base).filename().string();
  int highest = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(path).parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(leaf, 0) == 0) highest = std::max(highest, CopyNumber(name.substr(leaf.size())));
  }
  // One above the highest number found, not the first gap: if only "-3" is left for this second,
  // the next is "-4".
  return highest == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(highest + 1));
}

// The time stamp, then the number after it: the order the copies were made in.
bool OlderCopy(const std::string& a, const std::string& b) {
  constexpr std::size_t kStamp = 15;  // YYYYMMDD-HHMMSS
  const std::string sa = a.substr(0, kStamp), sb = b.substr(0, kStamp);
  if (sa != sb) return sa < sb;
  // Compared as numbers, since as text "-10" would sort before "-2".
  return CopyNumber(a.substr(kStamp)) < CopyNumber(b.substr(kStamp));
}

// Only files are counted and removed: a folder moved aside stays for the player.
void PruneCorruptCopies(const std::string& path) {
  const fs::path folder = fs::path(path).parent_path();
  const std::string prefix = CorruptPrefix(path);
  std::vector<std::string> stamps;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
    stamps.push_back(name.substr(prefix.size()));
  }
  if (stamps.size() <= kCorruptCopiesKept) return;
  std::sort(stamps.begin(), stamps.end(), OlderCopy);
  // With seven copies, indexes 0 and 1 go and the newest five stay.
  for (std::size_t i = 0; i + kCorruptCopiesKept < stamps.size(); ++i)
    fs::remove(folder / (prefix + stamps[i]), ec);
}

}  // namespace

std::string KeepCorruptCopy(const std::string& path, const std::string& contents) {
  const fs::path name = FreeCorruptName(path);
  // Pruning comes only after a successful write, so a failed one costs no older copy.
  if (!WriteFileAtomic(name.string(), contents)) return "";
  PruneCorruptCopies(path);
  return name.filename().string();
}

std::string MoveAsideAsCorrupt(const std::string& path) {
  const fs::path name = FreeCorruptName(path);
  return RenameFile(path, name.string()) ? name.filename().string() : "";
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
  FinishBackgroundWrites();  // a copy being written is no leftover
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find(kTemporaryMark) == std::string::npos || !entry.is_regular_file(ec)) continue;
    std::error_code removeError;
    if (fs::remove(entry.path(), removeError))
      LogInfo("Removed " + entry.path().string() + ", left by a write that did not finish");
  }
}

void SetAtomicWriteHookForTests(AtomicWriteHook hook) { Hook() = std::move(hook); }

}  // namespace engine
