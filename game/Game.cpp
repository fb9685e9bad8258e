/*
 * Each string is built on its first call and lives until exit.
 */
#include "game/Game.h"

namespace game {

const std::string& GameTitle() {
  static const std::string title = "Flume Rider";
  return title;
}

const std::string& GameVersion() {
  static const std::string version = "0.1.0";
  return version;
}

}  // namespace game
