#pragma once

#include <string>

namespace engine {

// One running copy per user folder: an exclusive lock on "flume.lock" in it, held
// until the process ends (the system drops it then, however the process ends, so a
// killed copy never leaves the folder locked).
class InstanceLock {
 public:
  enum class Result { Taken, HeldElsewhere, Failed };
  static constexpr const char* kFileName = "flume.lock";

  // Takes the lock for the rest of the process. HeldElsewhere when another process
  // holds it; Failed (with the reason) when the lock file cannot be opened, as in a
  // read-only folder. Taking it again in the same process is Taken.
  static Result Take(const std::string& folder, std::string& why);
  // Gives it back (tests).
  static void Release();
};

}  // namespace engine
