#pragma once

#include <string>

namespace game {

// The game's name and version as shown in logs and --help.
const std::string& GameTitle();
const std::string& GameVersion();

}  // namespace game
