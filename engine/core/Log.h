#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Error };

// The game's log: every line goes to stderr and to flume.log in the user folder.
void Log(const std::string& line);
void LogError(const std::string& line);

// Tests listen to log lines through this; pass nullptr to stop listening.
using LogListener = std::function<void(LogLevel, const std::string&)>;
void SetLogListener(LogListener listener);
// Off by default in tests that expect errors; on for the game.
void SetLogToStderr(bool on);
// Opens (appending) the log file; called by the executable once the user folder is known.
void SetLogFile(const std::string& path);

}  // namespace engine
