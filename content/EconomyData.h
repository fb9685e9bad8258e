#pragma once

#include <memory>
#include <string>

#include "game/progress/GameEconomy.h"

namespace content {

// The folder of designer data: $FLUME_CONTENT_DIR when set, else content/data
// next to the executable (<exe dir>/../content/data or <exe dir>/content/data),
// else the installed data (<exe dir>/../share/flume-rider/data), else the source
// tree's folder the build was made from.
std::string ContentDataFolder();

// Reads the economy asset from a JSON file into out. Every catalogue field is
// required and typed; progress fields may be left out (false or 0). On a fault
// returns false, leaves out untouched, and error names the file and the entry.
bool LoadGameEconomy(const std::string& path, game::GameEconomy& out, std::string& error);

// Reads <data folder>/economy.json into the run's one economy asset (once).
bool LoadEconomyAsset(std::string& error);
// The run's economy asset; null until LoadEconomyAsset succeeded.
std::shared_ptr<game::GameEconomy> EconomyAsset();

}  // namespace content
