/*
 * Resolves a font name to the path of a .ttf file by walking the user's and the system's font
 * folders in order of preference. A lookup that misses the cache builds the folder list from the
 * environment, walks each folder in turn and stops at the first match. The answer goes into a map
 * that all callers share under one mutex.
 */
#include "engine/render/FontFiles.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  // getenv gives null for an unset variable, and a std::string must not be built from null. Unset
  // and empty therefore look the same to the callers.
  return v ? v : "";
}

// A recursive walk that never throws: unreadable folders are skipped.
std::string FindBelow(const std::filesystem::path& folder, const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return "";
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  for (std::filesystem::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path().string();
  }
  return "";
}

}  // namespace

std::vector<std::string> FontSearchFolders() {
  std::vector<std::string> folders;
  const std::string home = Env("HOME");
  const std::string dataHome = Env("XDG_DATA_HOME");
  if (!dataHome.empty())
    folders.push_back(dataHome + "/fonts");
  else if (!home.empty())
    folders.push_back(home + "/.local/share/fonts");
  if (!home.empty()) folders.push_back(home + "/.fonts");
  std::string dataDirs = Env("XDG_DATA_DIRS");
  if (dataDirs.empty()) dataDirs = "/usr/local/share:/usr/share";
  std::stringstream list(dataDirs);
  // Empty entries are dropped: "/a::/b" gives /a/fonts and /b/fonts, while an empty one would have
  // added /fonts.
  for (std::string dir; std::getline(list, dir, ':');)
    if (!dir.empty()) folders.push_back(dir + "/fonts");
  return folders;
}

std::string FindFontFile(const std::string& fontName) {
  static std::mutex mutex;
  static std::map<std::string, std::string> found;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto it = found.find(fontName); it != found.end()) return it->second;
  std::string path;
  for (const std::string& folder : FontSearchFolders()) {
    path = FindBelow(folder, fontName + ".ttf");
    if (!path.empty()) break;
  }
  // A miss is stored as well, as an empty path, so repeated lookups of an absent font do not walk
  // the disk again.
  found[fontName] = path;
  return path;
}

}  // namespace engine
