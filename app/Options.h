#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What the command line asked for.
struct Options {
  bool help = false;
  bool version = false;  // print "Flume Rider <version>" and exit
  bool verbose = false;  // the console shows every log line, debug ones too
  bool headless = false;
  std::optional<int> frames;              // headless: run this many frames, then exit
  std::optional<int> scene;               // build index to open instead of the first scene
  std::optional<std::string> screenshot;  // save the last frame here as a PNG
  std::optional<double> exitAfter;        // seconds of game time, then exit
  std::optional<int> benchFrames;         // render this many frames and print frame times
  std::optional<int> level;               // 1-based level number of the race to open
  std::optional<std::string> mode;        // career, challenge, third or bonus
  std::optional<int> quality;             // 0..2 instead of the settings' quality level
  bool noUi = false;                      // draw the 3D frame only (benchmarks)
  // Headless autopilot: one race of a level of a set, then exit.
  bool autoplay = false;
  std::optional<std::uint32_t> seed;  // seeds the course's random gaps and heights
  std::optional<double> maxSeconds;   // game-time limit of the race (default 300)
  bool json = false;                  // end the summary with one line of JSON
  std::optional<int> repeat;          // soak: this many races in one process
  std::optional<std::string> replay;  // a ghost file to play in the window
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;  // --width or --height was given
};

// One command-line option: a new option is one more row in OptionTable().
struct OptionRow {
  // Sets the option from the text after it (empty for a flag); false when that text
  // is not what the option takes.
  using Setter = std::function<bool(Options&, const std::string& value)>;
  // Options that make sense only with a window, or only for the autopilot's race.
  enum class Scope { Any, Window, Autoplay };

  std::string_view name;      // "--frames"
  std::string_view alias;     // "-h", or empty
  std::string_view argument;  // what --help shows after the name ("N"); empty for a flag
  std::string_view needs;     // the argument in error messages ("a whole number of frames")
  std::string_view help;      // --help's text; lines after the first are continuations
  Scope scope = Scope::Any;
  Setter set;
};

// Every option, in the order --help lists them.
const std::vector<OptionRow>& OptionTable();

// Parses argv; on a bad option returns false with a message for the user.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string HelpText();

}  // namespace app
