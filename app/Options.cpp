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

bool ParseSeconds(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= 0.0;
}

bool KnownMode(const std::string& m) {
  return m == "career" || m == "challenge" || m == "third" || m == "bonus";
}

bool ParseSeed(const std::string& text, std::uint32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Options that only make sense with a window.
std::string WindowOnlyOption(const Options& o) {
  if (o.screenshot) return "--screenshot";
  if (o.benchFrames) return "--bench-frames";
  if (o.fullscreen) return "--fullscreen";
  if (o.noUi) return "--no-ui";
  return "";
}
// Options that only make sense for the autopilot's race.
std::string AutoplayOnlyOption(const Options& o) {
  if (o.seed) return "--seed";
  if (o.maxSeconds) return "--max-seconds";
  if (o.json) return "--json";
  return "";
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
    // A whole number of at least `min` for the current option.
    auto number = [&](const char* what, int min, int& dest) {
      auto v = value(what);
      if (!v) return false;
      if (!ParseInt(*v, dest) || dest < min) {
        error = arg + " needs " + what + ", not '" + *v + "'";
        return false;
      }
      return true;
    };
    int n = 0;
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--frames") {
      if (!number("a whole number of frames", 0, n)) return false;
      out.frames = n;
    } else if (arg == "--scene") {
      if (!number("a scene build index", 0, n)) return false;
      out.scene = n;
    } else if (arg == "--bench-frames") {
      if (!number("a number of frames (at least 1)", 1, n)) return false;
      out.benchFrames = n;
    } else if (arg == "--level") {
      if (!number("a level number (at least 1)", 1, n)) return false;
      out.level = n;
    } else if (arg == "--mode") {
      auto v = value("career, challenge, third or bonus");
      if (!v) return false;
      if (!KnownMode(*v)) {
        error = "--mode needs career, challenge, third or bonus, not '" + *v + "'";
        return false;
      }
      out.mode = *v;
    } else if (arg == "--quality") {
      if (!number("a quality level 0, 1 or 2", 0, n)) return false;
      if (n > 2) {
        error = "--quality needs a quality level 0, 1 or 2, not '" + std::to_string(n) + "'";
        return false;
      }
      out.quality = n;
    } else if (arg == "--no-ui") {
      out.noUi = true;
    } else if (arg == "--width") {
      if (!number("a width in pixels (at least 64)", 64, out.width)) return false;
      out.sizeGiven = true;
    } else if (arg == "--height") {
      if (!number("a height in pixels (at least 64)", 64, out.height)) return false;
      out.sizeGiven = true;
    } else if (arg == "--autoplay") {
      out.autoplay = true;
      out.headless = true;
    } else if (arg == "--seed") {
      auto v = value("a whole number");
      if (!v) return false;
      std::uint32_t seed = 0;
      if (!ParseSeed(*v, seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + *v + "'";
        return false;
      }
      out.seed = seed;
    } else if (arg == "--max-seconds") {
      auto v = value("a number of seconds");
      if (!v) return false;
      double s = 0.0;
      if (!ParseSeconds(*v, s) || s <= 0.0) {
        error = "--max-seconds needs a number of seconds above 0, not '" + *v + "'";
        return false;
      }
      out.maxSeconds = s;
    } else if (arg == "--json") {
      out.json = true;
    } else if (arg == "--fullscreen") {
      out.fullscreen = true;
    } else if (arg == "--screenshot") {
      auto v = value("a file name for the PNG");
      if (!v) return false;
      out.screenshot = *v;
    } else if (arg == "--exit-after") {
      auto v = value("a number of seconds");
      if (!v) return false;
      double s = 0.0;
      if (!ParseSeconds(*v, s)) {
        error = "--exit-after needs a number of seconds, not '" + *v + "'";
        return false;
      }
      out.exitAfter = s;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option '" + arg + "' (see --help)";
      return false;
    } else {
      out.positional.push_back(arg);
    }
  }
  if (out.headless || out.frames) {
    if (const std::string o = WindowOnlyOption(out); !o.empty()) {
      error = o + " needs the window; it cannot be used with --headless or --frames";
      return false;
    }
  }
  if (out.mode == "bonus" && out.scene && *out.scene != 3) {
    error = "--mode bonus races on scene 3, not scene " + std::to_string(*out.scene);
    return false;
  }
  if (!out.autoplay) {
    if (const std::string o = AutoplayOnlyOption(out); !o.empty()) {
      error = o + " needs --autoplay";
      return false;
    }
  }
  if (out.autoplay && (out.frames || out.scene)) {
    error = std::string(out.frames ? "--frames" : "--scene") +
            " cannot be used with --autoplay, which opens the race scene of the chosen set";
    return false;
  }
  if (out.screenshot && out.benchFrames) {
    error = "--screenshot and --bench-frames cannot be used together";
    return false;
  }
  return true;
}

std::string HelpText() {
  return game::GameTitle() + " " + game::GameVersion() +
         R"( - an arcade water-park racer

Usage: flume [OPTIONS]

With no options the game opens its window on the first scene and runs until closed.
F11 or Alt+Enter switches full screen.

Controls: W/S or Up/Down throttle and reverse, A/D or Left/Right flip, Escape back/pause;
the mouse or a finger on the on-screen buttons; a game controller's left stick, triggers
(right throttle, left reverse) and buttons.

Options:
  -h, --help           show this text and exit
  --headless           run without a window
  --frames N           with --headless: run the first scene for N frames (1/120 s each), then exit
  --scene N            open the scene with build index N instead of the first one
                       (0 menu, 1 career race, 2 challenge and third-set race, 3 bonus race)
  --level N            the race's level number (default 1): opens that race directly, as the
                       level selection would, or with --autoplay races it
  --mode M             the level set: career (default), challenge, third or bonus; without
                       --scene it picks the scene (career 1, challenge and third 2, bonus 3)
  --quality Q          draw at quality 0 (low), 1 (medium) or 2 (high) instead of the
                       settings' level
  --no-ui              draw the 3D frame without the screens (benchmarks)
  --autoplay           with no window, let the autopilot race one level and print how it
                       went (outcome, race time, coins, flips, score, stars, coins paid);
                       exits 0 whatever the outcome
  --seed S             with --autoplay: seed for the course's random gaps and heights
  --max-seconds T      with --autoplay: give up after T seconds of game time (default 300)
  --json               with --autoplay: end with one line of JSON holding the same values
  --width W            window width in pixels (default 1280)
  --height H           window height in pixels (default 720)
  --fullscreen         start in full screen
  --exit-after S       run S seconds of game time, then exit 0
  --screenshot PATH    save the last frame as a PNG at PATH and exit 0; the game runs in
                       steps of 1/60 s for --exit-after seconds (default 1)
  --bench-frames N     render N frames of the scene as fast as possible and print the median
                       and 99th-percentile frame times in milliseconds

A race screenshot: flume --scene 1 --level 1 --screenshot race.png --exit-after 3

Files: progress and settings live in $FLUME_DATA_DIR, else $XDG_DATA_HOME/flume-rider,
else ~/.local/share/flume-rider.
)";
}

}  // namespace app
