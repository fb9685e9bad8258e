#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Debug is the components' chatter; info what the game is doing (files it reads and
// writes); warning a fault the game works around; error one it cannot.
enum class LogLevel { Debug, Info, Warning, Error };

// The game's log. Every line goes to flume.log in the user folder with a time stamp;
// the console shows the lines at or above the console level (warnings by default).
// Log() is debug level: most lines are component chatter that only a developer reads.
void Log(const std::string& line);
void LogDebug(const std::string& line);
void LogInfo(const std::string& line);
void LogWarning(const std::string& line);
void LogError(const std::string& line);
void LogAt(LogLevel level, const std::string& line);

// "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);

// Tests listen to log lines through this; pass nullptr to stop listening.
using LogListener = std::function<void(LogLevel, const std::string&)>;
void SetLogListener(LogListener listener);
// Off by default in tests that expect errors; on for the game.
void SetLogToStderr(bool on);
// The lowest level the console shows: Warning normally, Debug with --verbose.
void SetConsoleLevel(LogLevel lowest);
LogLevel ConsoleLevel();

// A log bigger than this at start moves to "<name>.1", so the log never grows unbounded.
inline constexpr std::uintmax_t kLogRotateBytes = 1024 * 1024;
// Opens (appending) the log file; called by the executable once the user folder is
// known. A file already over rotateOver bytes first replaces "<path>.1". Empty closes it.
void SetLogFile(const std::string& path, std::uintmax_t rotateOver = kLogRotateBytes);

}  // namespace engine
