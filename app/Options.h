#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for.
struct Options {
  bool help = false;
  bool headless = false;
  std::optional<int> frames;  // headless: run this many frames, then exit
  std::vector<std::string> positional;
};

// Parses argv; on a bad option returns false with a message for the user.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string HelpText();

}  // namespace app
