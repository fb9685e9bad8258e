/*
 * Holds channels and notifications in memory and mirrors them to a JSON file. Each changing call
 * first runs EnsureLoaded, which reloads when the resolved path differs from loadedFrom_, then
 * edits the lists and saves the whole document. Loading is lenient: missing or wrongly typed text
 * and numbers become defaults, and a notification is dropped only if it is no object or its fire
 * time does not parse.
 */
#include "game/services/NotificationSchedule.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace game {

namespace {

using nlohmann::json;

const char* ImportanceName(NotificationImportance i) {
  switch (i) {
    case NotificationImportance::Low:
      return "Low";
    case NotificationImportance::Default:
      return "Default";
    case NotificationImportance::High:
      return "High";
  }
  // Reached only for a value outside the enumerators, such as one made by a cast.
  return "Default";
}

// Reverses ImportanceName; unknown or missing text becomes Default.
NotificationImportance ImportanceFrom(const std::string& name) {
  if (name == "Low") return NotificationImportance::Low;
  if (name == "High") return NotificationImportance::High;
  return NotificationImportance::Default;
}

// "24:00:00" for a day: hours may pass 24, as the repeat interval is written.
std::string Interval(long long seconds) {
  char buf[32];
  // For 90061 seconds this gives "25:01:01": 25 whole hours, 61 seconds left over for 1 minute,
  // and 1 second.
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", seconds / 3600, seconds % 3600 / 60,
                seconds % 60);
  return buf;
}

json ToJson(const Notification& n) {
  // Loading takes the repeat from repeatSeconds alone; repeatInterval is the same value in
  // readable form, so the two must be written together.
  return {{"channel", n.channel},
          {"title", n.title},
          {"text", n.text},
          {"fireTime", n.fireTime.ToString()},
          {"repeatInterval", Interval(n.repeatIntervalSeconds)},
          {"repeatSeconds", n.repeatIntervalSeconds},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon}};
}

// A value of the wrong type (a number for a text, null) reads as a missing one:
// the file may have been edited by hand or by another tool.
std::string TextOf(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

long long WholeOf(const json& j, const char* key) {
  const auto it = j.find(key);
  // Only whole numbers count: 86400 is taken, while 86400.5 or a quoted "86400" reads as 0, which
  // means no repeat.
  return it != j.end() && it->is_number_integer() ? it->get<long long>() : 0;
}

json ListOf(const json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_array() ? *it : json::array();
}

bool FromJson(const json& j, Notification& n) {
  if (!j.is_object()) return false;
  n.channel = TextOf(j, "channel");
  n.title = TextOf(j, "title");
  n.text = TextOf(j, "text");
  n.repeatIntervalSeconds = WholeOf(j, "repeatSeconds");
  n.smallIcon = TextOf(j, "smallIcon");
  n.largeIcon = TextOf(j, "largeIcon");
  // For an object the fire time alone decides success. On false the other fields are already
  // filled in, so the caller must discard the notification.
  return engine::DateTime::TryParse(TextOf(j, "fireTime"), n.fireTime);
}

}  // namespace

NotificationSchedule::NotificationSchedule(std::string path) : path_(std::move(path)) {
  EnsureLoaded();
}

void NotificationSchedule::EnsureLoaded() {
  // The user folder is resolved at each use; a different folder has its own schedule.
  if (const std::string path = FilePath(); path != loadedFrom_) {
    // Noted before the load, so a missing or broken file is not read again at each call.
    loadedFrom_ = path;
    // Emptied first, because Load appends and would otherwise mix in the entries of the earlier
    // folder.
    channels_.clear();
    scheduled_.clear();
    Load();
  }
}

std::string NotificationSchedule::FilePath() const {
  if (!path_.empty()) return path_;
  return (std::filesystem::path(engine::Paths::UserFolder()) / "notifications.json").string();
}

void NotificationSchedule::Load() {
  const std::string path = FilePath();
  // No file yet is a normal start: the schedule is empty and nothing is logged.
  if (!engine::FileExists(path)) return;
  const auto text = engine::ReadFile(path);
  // With exceptions switched off, broken text yields a discarded value. A file that cannot be read
  // is parsed as empty text and ends in the same error branch.
  const json doc = json::parse(text.value_or(""), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::LogError("Notifications: " + path + " cannot be read; starting with no schedule");
    return;
  }
  for (const json& c : ListOf(doc, "channels"))
    if (c.is_object())
      channels_.push_back({TextOf(c, "id"), TextOf(c, "name"),
                           ImportanceFrom(TextOf(c, "importance")), TextOf(c, "description")});
  for (const json& j : ListOf(doc, "notifications")) {
    Notification n;
    if (FromJson(j, n))
      scheduled_.push_back(n);
    else
      engine::LogError("Notifications: " + path + ": an entry without a fire time is dropped");
  }
}

void NotificationSchedule::Save() const {
  json channels = json::array();
  for (const NotificationChannel& c : channels_)
    channels.push_back({{"id", c.id},
                        {"name", c.name},
                        {"importance", ImportanceName(c.importance)},
                        {"description", c.description}});
  json notifications = json::array();
  for (const Notification& n : scheduled_) notifications.push_back(ToJson(n));
  const json doc = {{"channels", channels}, {"notifications", notifications}};
  // A failed write is only logged; the lists in memory keep the change, and the next successful
  // save includes it.
  if (!engine::WriteFileAtomic(FilePath(), doc.dump(2) + "\n"))
    engine::LogError("Notifications: cannot write " + FilePath());
}

void NotificationSchedule::CancelAllNotifications() {
  EnsureLoaded();
  // The channels stay registered; only the notifications go.
  scheduled_.clear();
  Save();
}

void NotificationSchedule::RegisterChannel(const NotificationChannel& channel) {
  EnsureLoaded();
  auto same = [&](const NotificationChannel& c) { return c.id == channel.id; };
  // A known id is overwritten in place, so ids stay unique among registrations and the channel
  // keeps its position.
  if (auto it = std::find_if(channels_.begin(), channels_.end(), same); it != channels_.end())
    *it = channel;
  else
    channels_.push_back(channel);
  Save();
}

void NotificationSchedule::SendNotification(const Notification& notification,
                                            const std::string& channelId) {
  EnsureLoaded();
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const NotificationChannel& c) { return c.id == channelId; });
  // RegisterChannel must therefore come first, though a channel loaded from the file counts as
  // known too.
  if (!known) {
    engine::LogError("Notifications: no channel \"" + channelId +
                     "\"; the notification is dropped");
    return;
  }
  scheduled_.push_back(notification);
  // The channelId argument wins over a channel already set in the caller's notification.
  scheduled_.back().channel = channelId;
  Save();
}

}  // namespace game
