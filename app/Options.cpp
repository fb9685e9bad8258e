/*
 * Turns the command line into Options and produces the help text, both from one table. Each row
 * pairs an option's spelling and help with a setter that checks the text and stores it.
 * ParseOptions applies the rows in the order the words come, and judges combinations only after
 * the last word, so the order of options does not affect which pairs are refused. HelpText lays
 * out the same rows, so a new row is both parsed and listed without further code.
 */
#include "app/Options.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "game/Game.h"
#include "game/LevelSets.h"

namespace app {

namespace {

// The whole text has to be the number: from_chars stops at the first character it can't use, so
// "12x" leaves ptr short of end and is refused. Empty text, a leading space or plus sign, and a
// value too large for int fail as well.
bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Follows ParseInt's whole-text rule, but from_chars also reads "inf" and "nan" as doubles, so a
// caller that needs a finite number has to test for it, as Seconds does.
bool ParseDouble(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// What a row sets, from the text that followed the option (empty for a flag).
OptionRow::Setter Flag(bool Options::*field) {
  // The field pointer is captured by value because the setter lives on in the table long after
  // this call has returned. The same holds for the other setter makers.
  return [field](Options& o, const std::string&) {
    o.*field = true;
    return true;
  };
}

// A whole number from `min` to `max` into an int or an optional<int>.
template <typename Field>
OptionRow::Setter Whole(Field Options::*field, int min, int max = INT_MAX) {
  return [=](Options& o, const std::string& v) {
    // Parsing goes into a local first, so a refused value leaves the field as it was. Both bounds
    // are inclusive: --quality, with 0 and 2, takes "2" and refuses "3".
    int n = 0;
    if (!ParseInt(v, n) || n < min || n > max) return false;
    o.*field = n;
    return true;
  };
}

// A window side; remembers that the size came from the command line.
OptionRow::Setter Size(int Options::*field) {
  return [=](Options& o, const std::string& v) {
    // Builds a Whole setter and calls it at once, to reuse its check with a minimum of 64. The
    // flag is set only after the value is accepted, and it is set even when the size given equals
    // the default.
    if (!Whole(field, 64)(o, v)) return false;
    o.sizeGiven = true;
    return true;
  };
}

// Seconds of game time; `above` refuses 0 itself. "nan" and "inf" are no time.
OptionRow::Setter Seconds(std::optional<double> Options::*field, bool above) {
  return [=](Options& o, const std::string& v) {
    double s = 0.0;
    // The finiteness test is needed because infinity would pass both comparisons with zero, and so
    // would NaN, for which every such comparison is false. With `above` unset, 0 is accepted, as
    // for --exit-after; --max-seconds sets it and refuses 0.
    if (!ParseDouble(v, s) || !std::isfinite(s) || s < 0.0 || (above && s <= 0.0)) return false;
    o.*field = s;
    return true;
  };
}

OptionRow::Setter Text(std::optional<std::string> Options::*field) {
  // Takes any text, even an empty one; whether the path can be used shows only when the file is
  // opened.
  return [field](Options& o, const std::string& v) {
    o.*field = v;
    return true;
  };
}

}  // namespace

// The rows are built on the first call and stay unchanged for the rest of the process, so
// ParseOptions can keep pointers to them. An empty argument column marks a flag that takes no
// following word. The `needs` text completes the sentence "--x needs ...", and a newline in the
// help text starts a continuation line in the listing.
const std::vector<OptionRow>& OptionTable() {
  using S = OptionRow::Scope;
  static const std::vector<OptionRow> rows = {
      {"--help", "-h", "", "", "show this text and exit", S::Any, Flag(&Options::help)},
      {"--version", "", "", "", "print the game's name and version and exit", S::Any,
       Flag(&Options::version)},
      {"--verbose", "", "", "", "show every log line on the console, down to the debug chatter",
       S::Any, Flag(&Options::verbose)},
      {"--headless", "", "", "", "run without a window", S::Any, Flag(&Options::headless)},
      {"--frames", "", "N", "a whole number of frames",
       "with --headless: run the first scene for N frames (1/120 s each), then exit", S::Any,
       Whole(&Options::frames, 0)},
      {"--scene", "", "N", "a scene build index",
       "open the scene with build index N instead of the first one\n"
       "(0 menu, 1 career race, 2 challenge and third-set race, 3 bonus race,\n"
       "4 stunt park); with --autoplay only 4, which rides the stunt park",
       S::Any, Whole(&Options::scene, 0)},
      {"--level", "", "N", "a level number (at least 1)",
       "the race's level number (default 1): opens that race directly, as the\n"
       "level selection would, or with --autoplay races it",
       S::Any, Whole(&Options::level, 1)},
      {"--mode", "", "M", "career, challenge, third or bonus",
       "the level set: career (default), challenge, third or bonus; without\n"
       "--scene it picks the scene (career 1, challenge and third 2, bonus 3)",
       S::Any,
       [](Options& o, const std::string& v) {
         // These names must match the ones the code that picks a level set looks for, since the
         // mode is stored as text.
         if (v != "career" && v != "challenge" && v != "third" && v != "bonus") return false;
         o.mode = v;
         return true;
       }},
      {"--quality", "", "Q", "a quality level 0, 1 or 2",
       "draw at quality 0 (low), 1 (medium) or 2 (high) instead of the\n"
       "settings' level",
       S::Any, Whole(&Options::quality, 0, 2)},
      {"--no-ui", "", "", "", "draw the 3D frame without the screens (benchmarks)", S::Window,
       Flag(&Options::noUi)},
      {"--autoplay", "", "", "",
       "let the autopilot race one level and print how it went (outcome,\n"
       "race time, coins, flips, score, slides, zones, stars, coins paid, the\n"
       "vehicle and rider); with a display it races in the window at real\n"
       "speed, with --headless (or no display) without one; exits 0 whatever\n"
       "the outcome",
       S::Any, Flag(&Options::autoplay)},
      {"--seed", "", "S", "a whole number from 0 to 4294967295",
       "with --autoplay: seed for the course's random gaps and heights", S::Autoplay,
       [](Options& o, const std::string& v) {
         // Parsed straight into 32 unsigned bits, since ParseInt would refuse the upper half of
         // the range. from_chars takes no minus sign for an unsigned type, so "-1" is refused, and
         // 4294967296 is out of range.
         std::uint32_t seed = 0;
         const char* end = v.data() + v.size();
         auto [ptr, ec] = std::from_chars(v.data(), end, seed);
         if (ec != std::errc() || ptr != end) return false;
         o.seed = seed;
         return true;
       }},
      {"--max-seconds", "", "T", "a finite number of seconds above 0",
       "with --autoplay: give up after T seconds of game time (default 300)", S::Autoplay,
       Seconds(&Options::maxSeconds, true)},
      {"--json", "", "", "", "with --autoplay: end with one line of JSON holding the same values",
       S::Autoplay, Flag(&Options::json)},
      {"--repeat", "", "N", "a number of races (at least 1)",
       "with --autoplay: race N levels in one process, level after level from\n"
       "--level (wrapping), through the menu, every third race a restart of the\n"
       "one before; one JSON line per race with the resident memory, then a\n"
       "summary line; exits 1 if a race could not run",
       S::Autoplay, Whole(&Options::repeat, 1)},
      {"--width", "", "W", "a width in pixels (at least 64)",
       "window width in pixels (default 1280)", S::Any, Size(&Options::width)},
      {"--height", "", "H", "a height in pixels (at least 64)",
       "window height in pixels (default 720)", S::Any, Size(&Options::height)},
      {"--fullscreen", "", "", "", "start in full screen", S::Window, Flag(&Options::fullscreen)},
      {"--exit-after", "", "S", "a finite number of seconds",
       "run S seconds of game time, then exit 0 (with --headless: S seconds of\n"
       "1/120 s frames)",
       S::Any, Seconds(&Options::exitAfter, false)},
      {"--screenshot", "", "PATH", "a file name for the PNG",
       "save the last frame as a PNG at PATH and exit 0; the game runs in\n"
       "steps of 1/60 s for --exit-after seconds (default 1)",
       S::Window, Text(&Options::screenshot)},
      {"--replay", "", "PATH", "the path of a ghost file",
       "play the ghost file at PATH (a best run kept in the user folder's\n"
       "ghosts/) on its course in the window; Escape or CLOSE ends it",
       S::Window, Text(&Options::replay)},
      {"--bench-frames", "", "N", "a number of frames (at least 1)",
       "render N frames of the scene as fast as possible and print the median\n"
       "and 99th-percentile frame times in milliseconds (after --exit-after\n"
       "seconds of the game, if given)",
       S::Window, Whole(&Options::benchFrames, 1)},
  };
  return rows;
}

// On failure `error` holds one message and `out` may already carry the options before the bad one,
// so the caller should not use it. An option given twice keeps the later value: "--level 2 --level
// 5" races level 5.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
  const std::vector<OptionRow>& table = OptionTable();
  std::string windowOnly, autoplayOnly;  // the first such option given
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const OptionRow* row = nullptr;
    for (const OptionRow& r : table)
      if (arg == r.name || (!r.alias.empty() && arg == r.alias)) row = &r;
    if (!row) {
      // The empty check comes first so that an empty word is reported as unexpected instead of
      // having its first character examined.
      error = !arg.empty() && arg[0] == '-' ? "unknown option '" + arg + "' (see --help)"
                                            : "unexpected word '" + arg + "' (see --help)";
      return false;
    }
    std::string value;
    if (!row->argument.empty()) {
      if (i + 1 >= argc) {
        error = arg + " needs " + std::string(row->needs);
        return false;
      }
      // The next word is taken as the value even if it starts with a dash, and the setter decides.
      // So "--seed -1" is reported as a bad value for --seed, not as an unknown option.
      value = argv[++i];
    }
    if (!row->set(out, value)) {
      error =
          std::string(row->name) + " needs " + std::string(row->needs) + ", not '" + value + "'";
      return false;
    }
    // Only noted here, because the --headless or --autoplay that settles the matter may still
    // follow. The first such option is kept to be named in the message.
    if (row->scope == OptionRow::Scope::Window && windowOnly.empty()) windowOnly = row->name;
    if (row->scope == OptionRow::Scope::Autoplay && autoplayOnly.empty()) autoplayOnly = row->name;
  }
  // Asking for --frames counts as running without a window, even with 0 frames, because the test
  // is whether the option was given.
  if ((out.headless || out.frames) && !windowOnly.empty()) {
    error = windowOnly + " needs the window; it cannot be used with --headless or --frames";
    return false;
  }
  // An unset mode compares unequal to "bonus", so this concerns only an explicit --mode bonus.
  // Leaving out --scene is fine, as the mode then picks the scene.
  if (out.mode == "bonus" && out.scene && *out.scene != 3) {
    error = "--mode bonus races on scene 3, not scene " + std::to_string(*out.scene);
    return false;
  }
  if (!out.autoplay && !autoplayOnly.empty()) {
    error = autoplayOnly + " needs --autoplay";
    return false;
  }
  // The autopilot opens the race scene of the chosen set, or rides the stunt park.
  const bool parkRide = out.scene && *out.scene == game::kStuntParkScene;
  // When both options were given, the message names --frames.
  if (out.autoplay && (out.frames || (out.scene && !parkRide))) {
    error = std::string(out.frames ? "--frames" : "--scene") +
            " cannot be used with --autoplay, which opens the race scene of the chosen set"
            " (or, with --scene 4, the stunt park)";
    return false;
  }
  if (parkRide && out.autoplay && (out.level || out.mode || out.repeat)) {
    error = std::string(out.level ? "--level" : (out.mode ? "--mode" : "--repeat")) +
            " does not apply to the stunt park, which is no level of a set";
    return false;
  }
  if (out.frames && out.exitAfter) {
    error = "--frames and --exit-after both say when to stop; give one of them";
    return false;
  }
  // With a window, --exit-after stays allowed beside --autoplay, because --screenshot uses it to
  // choose the frame to save.
  if (out.headless && out.autoplay && out.exitAfter) {
    error =
        "--exit-after does not apply to a headless race, which ends with its outcome"
        " (use --max-seconds)";
    return false;
  }
  if (out.screenshot && out.benchFrames) {
    error = "--screenshot and --bench-frames cannot be used together";
    return false;
  }
  // A replay opens the course its file names.
  if (out.replay && (out.autoplay || out.scene || out.level || out.mode || out.benchFrames)) {
    // Names the first clashing option in this fixed order, not in the order typed. --headless and
    // --frames need no mention, since --replay is a window option and was refused with them above.
    error = "--replay plays the course its file names; it cannot be used with " +
            std::string(out.autoplay ? "--autoplay"
                        : out.scene  ? "--scene"
                        : out.level  ? "--level"
                        : out.mode   ? "--mode"
                                     : "--bench-frames");
    return false;
  }
  return true;
}

namespace {

// "  --frames N           text", continuation lines under the text.
std::string OptionLines() {
  constexpr std::size_t kTextColumn = 23;
  std::string out;
  for (const OptionRow& r : OptionTable()) {
    std::string label = "  ";
    if (!r.alias.empty()) label += std::string(r.alias) + ", ";
    label += r.name;
    if (!r.argument.empty()) label += " " + std::string(r.argument);
    // Pads the label so that the help starts at column 23: "  --frames N" is 12 characters long
    // and gets 11 spaces. A label that already reaches the column still gets one space, so it
    // never runs into its text.
    label.append(label.size() < kTextColumn ? kTextColumn - label.size() : 1, ' ');
    std::string_view help = r.help;
    // `first` makes the loop run once even for an empty help text, so the option's label is still
    // printed.
    for (bool first = true; !help.empty() || first; first = false) {
      const std::size_t cut = help.find('\n');
      out += (first ? label : std::string(kTextColumn, ' '));
      out += help.substr(0, cut);
      out += '\n';
      // Moves past the newline, or empties the view after the last line, which ends the loop. A
      // newline at the very end of a help text therefore adds no blank line.
      help = cut == std::string_view::npos ? std::string_view() : help.substr(cut + 1);
    }
  }
  return out;
}

}  // namespace

std::string HelpText() {
  // Only the option list is generated. The usage, controls and files sections are fixed text and
  // have to be updated by hand when the behaviour they describe changes.
  return game::GameTitle() + " " + game::GameVersion() +
         R"( - an arcade water-park racer

Usage: flume [OPTIONS]

With no options the game opens its window on the first scene and runs until closed.
F11 or Alt+Enter switches full screen.

Controls: W/S or Up/Down throttle and reverse, A/D or Left/Right flip, hold R to restart,
Escape back/pause; the mouse or a finger on the on-screen buttons; a game controller's left
stick, triggers (right throttle, left reverse) and buttons.

Options:
)" + OptionLines() +
         R"(
A race screenshot: flume --scene 1 --level 1 --screenshot race.png --exit-after 3

Files: progress and settings live in $FLUME_DATA_DIR, else $XDG_DATA_HOME/flume-rider,
else ~/.local/share/flume-rider. The log, flume.log, is kept there too: every line at
every level with its time; the console shows warnings and errors (all with --verbose).
)";
}

}  // namespace app
