#include "engine/platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
int& HeldDescriptor() {
  static int fd = -1;
  return fd;
}
}  // namespace

InstanceLock::Result InstanceLock::Take(const std::string& folder, std::string& why) {
  if (HeldDescriptor() >= 0) return Result::Taken;
  const std::string path = (std::filesystem::path(folder) / kFileName).string();
  // Opening an existing lock file changes nothing in it: a copy that finds the lock
  // held leaves the folder as it was.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return Result::HeldElsewhere;
    why = "cannot lock " + path + ": " + std::strerror(error);
    return Result::Failed;
  }
  HeldDescriptor() = fd;
  return Result::Taken;
}

void InstanceLock::Release() {
  if (HeldDescriptor() < 0) return;
  ::close(HeldDescriptor());
  HeldDescriptor() = -1;
}

}  // namespace engine
