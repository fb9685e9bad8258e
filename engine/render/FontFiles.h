#pragma once

#include <string>
#include <vector>

namespace engine {

// The folders fonts are looked for in, most personal first: $XDG_DATA_HOME/fonts
// (or ~/.local/share/fonts), ~/.fonts, then <dir>/fonts for every entry of
// $XDG_DATA_DIRS (by default /usr/local/share and /usr/share).
std::vector<std::string> FontSearchFolders();

// The file of a font by its name ("DejaVuSans" finds DejaVuSans.ttf anywhere below the
// search folders), or "" when none is installed. Results are remembered.
std::string FindFontFile(const std::string& fontName);

}  // namespace engine
