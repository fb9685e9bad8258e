#pragma once

#include <string>

namespace engine {

// Where the game keeps its files: one user folder holding the save file, the
// preference store, the analytics log, the notification schedule and the log.
class Paths {
 public:
  // $FLUME_DATA_DIR, else $XDG_DATA_HOME/flume-rider, else ~/.local/share/flume-rider.
  // Created on first use.
  static std::string UserFolder();
  // The persistent-data folder: the user folder itself.
  static std::string PersistentDataPath() { return UserFolder(); }
  // The application's data folder, <user folder>/data.
  static std::string DataPath();
  // The temporary-cache folder, <user folder>/cache.
  static std::string TemporaryCachePath();
  // Tests may point the game somewhere else without touching the environment; "" clears.
  static void SetUserFolderOverride(const std::string& folder);
};

}  // namespace engine
