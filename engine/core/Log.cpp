/*
 * Funnels each log call through Write, which can pass a line to three places: the console, the log
 * file and a listener. One shared state holds these targets, and its mutex covers both writing and
 * changing them, so lines from different threads do not mix. The console filters by level; the
 * file and the listener get every line. Nothing goes to a file until SetLogFile has opened one.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  // Recursive because Write calls the listener with the lock held: a listener that logs enters
  // Write again on the same thread.
  std::recursive_mutex mutex;  // the audio thread and service callbacks may log too
  LogListener listener;
  bool toStderr = true;
  LogLevel consoleLevel = LogLevel::Warning;
  std::ofstream file;
};
LogState& State() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState s;
  return s;
}

// Local wall-clock time to the millisecond: "2026-12-25 10:50:01.123".
std::string TimeStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  // The remainder is the part strftime cannot print: a count ending in 801123 leaves 123.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  char text[40];
  // Returns the length without the terminator, 19 for this format, so the milliseconds are written
  // from text + 19 over the old end.
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms));
  return text;
}

// The console marks only the lines a player should notice.
const char* ConsolePrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
    default:
      return "";
  }
}

void Write(LogLevel level, const std::string& line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Levels compare in enum order: with the console at Warning, Error passes and Info does not.
  if (s.toStderr && level >= s.consoleLevel) std::cerr << ConsolePrefix(level) << line << '\n';
  if (s.file.is_open()) {
    s.file << TimeStamp() << " [" << LogLevelName(level) << "] " << line << '\n';
    // Flushed line by line, so the last lines before a crash are already out of the stream's
    // buffer.
    s.file.flush();
  }
  if (s.listener) s.listener(level, line);
}

// Keeps one old copy: "<path>.1" is replaced by the big log.
void RotateIfBig(const std::string& path, std::uintmax_t rotateOver) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  // A missing file reports an error here, which simply means there is nothing to move. A file of
  // exactly rotateOver bytes stays too.
  if (ec || size <= rotateOver) return;
  fs::rename(path, path + ".1", ec);
  // A failed move is not fatal: SetLogFile goes on to append to the big file.
  if (ec)
    std::cerr << "[warning] cannot move the log " << path << " aside: " << ec.message() << '\n';
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  // Reached only by a value cast from outside the enum.
  return "?";
}

void LogAt(LogLevel level, const std::string& line) { Write(level, line); }
void Log(const std::string& line) { Write(LogLevel::Debug, line); }
void LogDebug(const std::string& line) { Write(LogLevel::Debug, line); }
void LogInfo(const std::string& line) { Write(LogLevel::Info, line); }
void LogWarning(const std::string& line) { Write(LogLevel::Warning, line); }
void LogError(const std::string& line) { Write(LogLevel::Error, line); }

void SetLogListener(LogListener listener) {
  std::lock_guard lock(State().mutex);
  State().listener = std::move(listener);
}

void SetLogToStderr(bool on) {
  std::lock_guard lock(State().mutex);
  State().toStderr = on;
}

void SetConsoleLevel(LogLevel lowest) {
  std::lock_guard lock(State().mutex);
  State().consoleLevel = lowest;
}

LogLevel ConsoleLevel() {
  std::lock_guard lock(State().mutex);
  return State().consoleLevel;
}

void SetLogFile(const std::string& path, std::uintmax_t rotateOver) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Closed before the move, since an open stream would keep writing to the renamed file.
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return;
  RotateIfBig(path, rotateOver);
  s.file.open(path, std::ios::app);
  if (!s.file) std::cerr << "[warning] cannot open the log file " << path << '\n';
}

}  // namespace engine
