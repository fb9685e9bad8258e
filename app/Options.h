#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What the command line asked for.
struct Options {
  bool help = false;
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
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  bool sizeGiven = false;  // --width or --height was given
  std::vector<std::string> positional;
};

// Parses argv; on a bad option returns false with a message for the user.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
std::string HelpText();

}  // namespace app
