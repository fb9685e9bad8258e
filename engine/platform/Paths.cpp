/*
 * Works out the user folder afresh on each call, the override first and then the environment, and
 * creates it before returning its path. The data and cache folders build on it, so asking for
 * either creates the user folder too. A folder that cannot be created is logged and its path still
 * returned.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& Override() {
  static std::string folder;
  return folder;
}

std::string Ensure(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) LogError("Cannot create folder " + folder + ": " + ec.message());
  return folder;
}

// A variable set to an empty text counts as unset; with none set, the current directory serves.
std::string FromEnvironment() {
  if (const char* dir = std::getenv("FLUME_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return (fs::path(xdg) / "flume-rider").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "flume-rider").string();
  return (fs::current_path() / "flume-rider-data").string();
}
}  // namespace

std::string Paths::UserFolder() {
  return Ensure(Override().empty() ? FromEnvironment() : Override());
}

std::string Paths::DataPath() { return Ensure((fs::path(UserFolder()) / "data").string()); }

std::string Paths::TemporaryCachePath() {
  return Ensure((fs::path(UserFolder()) / "cache").string());
}

void Paths::SetUserFolderOverride(const std::string& folder) { Override() = folder; }

}  // namespace engine
