/*
 * Turns each analytics event into one JSON object and appends it as a line to a file. Both event
 * methods build their object and hand it to Append, which opens the file anew on each call, so no
 * stream is shared. The dependency check runs on a worker thread held in check_, and it is the
 * step that creates the parent folder.
 */
#include "game/services/LocalAnalyticsLog.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"

namespace game {

LocalAnalyticsLog::LocalAnalyticsLog(std::string path) : path_(std::move(path)) {}

std::string LocalAnalyticsLog::FilePath() const {
  if (!path_.empty()) return path_;
  return (std::filesystem::path(engine::Paths::UserFolder()) / "analytics.jsonl").string();
}

void LocalAnalyticsLog::LogEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue) {
  nlohmann::json line = {{"time", engine::DateTime::Now().ToString()},
                         {"kind", "event"},
                         {"name", name},
                         {"parameter", parameterName},
                         {"value", parameterValue}};
  Append(line.dump());
}

void LocalAnalyticsLog::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                    const AppEventParameters& parameters) {
  nlohmann::json params = nlohmann::json::object();
  // Visiting stores each value with the type it holds, so a number does not turn into text.
  for (const auto& [key, value] : parameters)
    std::visit([&](const auto& v) { params[key] = v; }, value);
  nlohmann::json line = {{"time", engine::DateTime::Now().ToString()},
                         {"kind", "app_event"},
                         {"name", name},
                         {"parameters", params}};
  // Without a value the key is still written, as null, so app events have the same fields.
  line["valueToSum"] = valueToSum ? nlohmann::json(*valueToSum) : nlohmann::json(nullptr);
  Append(line.dump());
}

LocalAnalyticsLog::~LocalAnalyticsLog() {
  if (check_.valid()) check_.wait();
}

void LocalAnalyticsLog::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // One check at a time: a second call blocks until the first has finished.
  if (check_.valid()) check_.wait();
  // The path is resolved here, on the main thread; the worker only touches the file.
  const std::string path = FilePath();
  // The callback runs on the worker thread, so it must not assume the main thread.
  check_ = std::async(std::launch::async, [path, done = std::move(done)] {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Opening for append tests the access without truncating the log; a folder that could not be
    // created shows up here too.
    const bool writable = static_cast<bool>(std::ofstream(path, std::ios::app));
    if (done)
      done(writable ? DependencyStatus::Available : DependencyStatus::UnavailablePermission);
  });
}

void LocalAnalyticsLog::SetLogLevelDebug() { debug_ = true; }

void LocalAnalyticsLog::Append(const std::string& line) {
  const std::string path = FilePath();
  std::ofstream out(path, std::ios::app);
  if (!out) {
    engine::LogError("Analytics: cannot append to " + path);
    return;
  }
  out << line << '\n';
  if (debug_) engine::Log("Analytics: " + line);
}

}  // namespace game
