#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
AtomicWriteHook& Hook() {
  static AtomicWriteHook hook;
  return hook;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

namespace {

bool WriteAtomicOnce(const std::string& path, const std::string& contents) {
  const fs::path target(path);
  const fs::path temp = target.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Cannot write " + temp.string() + ": " + std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(fd, contents) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  ::close(fd);
  if (!written) {
    LogError("Cannot write " + temp.string() + ": " + std::strerror(savedErrno));
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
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

std::uint64_t g_failedWrites = 0;

}  // namespace

std::uint64_t FailedAtomicWrites() { return g_failedWrites; }

bool WriteFileAtomic(const std::string& path, const std::string& contents) {
  const bool ok = WriteAtomicOnce(path, contents);
  if (!ok) ++g_failedWrites;
  return ok;
}

bool CopyFileOver(const std::string& from, const std::string& to) {
  auto data = ReadFile(from);
  return data && WriteFileAtomic(to, *data);
}

bool RenameFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) LogError("Cannot rename " + from + " to " + to + ": " + ec.message());
  return !ec;
}

void SetAtomicWriteHookForTests(AtomicWriteHook hook) { Hook() = std::move(hook); }

}  // namespace engine
