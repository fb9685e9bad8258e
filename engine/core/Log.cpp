#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine {

namespace {
struct LogState {
  LogListener listener;
  bool toStderr = true;
  std::ofstream file;
};
LogState& State() {
  static LogState s;
  return s;
}

void Write(LogLevel level, const std::string& line) {
  LogState& s = State();
  const char* prefix = level == LogLevel::Error ? "[error] " : "";
  if (s.toStderr) std::cerr << prefix << line << '\n';
  if (s.file.is_open()) {
    s.file << prefix << line << '\n';
    s.file.flush();
  }
  if (s.listener) s.listener(level, line);
}
}  // namespace

void Log(const std::string& line) { Write(LogLevel::Info, line); }
void LogError(const std::string& line) { Write(LogLevel::Error, line); }
void SetLogListener(LogListener listener) { State().listener = std::move(listener); }
void SetLogToStderr(bool on) { State().toStderr = on; }

void SetLogFile(const std::string& path) {
  LogState& s = State();
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return;
  s.file.open(path, std::ios::app);
  if (!s.file) std::cerr << "[error] cannot open log file " << path << '\n';
}

}  // namespace engine
