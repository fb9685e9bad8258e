#include "app/Options.h"

#include <charconv>

#include "game/Game.h"

namespace app {

namespace {
bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        error = arg + " needs " + what;
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--frames") {
      auto v = value("a number of frames");
      if (!v) return false;
      int n = 0;
      if (!ParseInt(*v, n) || n < 0) {
        error = "--frames needs a whole number of frames, not '" + *v + "'";
        return false;
      }
      out.frames = n;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option '" + arg + "' (see --help)";
      return false;
    } else {
      out.positional.push_back(arg);
    }
  }
  return true;
}

std::string HelpText() {
  return game::GameTitle() + " " + game::GameVersion() +
         R"( - an arcade water-park racer

Usage: flume [OPTIONS]

Options:
  -h, --help         show this text and exit
  --headless         run without a window
  --frames N         with --headless: run the first scene for N frames (1/120 s each), then exit

Files: progress and settings live in $FLUME_DATA_DIR, else $XDG_DATA_HOME/flume-rider,
else ~/.local/share/flume-rider.
)";
}

}  // namespace app
