/*
 * Turns the track-order JSON file into four lists of texts and keeps one copy for the whole run.
 * GameTrackOrders finds the path and calls LoadTrackOrders, which parses the file and passes each
 * list through ReadList. Errors travel back as text, gaining the file path on the way, and are
 * logged once.
 */
#include "content/TrackOrders.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/EconomyData.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "game/LevelSets.h"

namespace content {

namespace {
using json = nlohmann::json;

// Clears and fills out as it goes, so a failure can leave it half filled. Longer lists pass whole;
// with atLeast 30, 29 texts fail.
bool ReadList(const json& doc, const char* key, std::size_t atLeast, std::vector<std::string>& out,
              std::string& error) {
  if (!doc.contains(key)) {
    error = std::string("missing list \"") + key + "\"";
    return false;
  }
  const json& list = doc[key];
  if (!list.is_array()) {
    error = std::string("\"") + key + "\" is not a list";
    return false;
  }
  out.clear();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string()) {
      error = std::string(key) + "[" + std::to_string(i) + "] is not a text";
      return false;
    }
    out.push_back(list[i].get<std::string>());
  }
  if (out.size() < atLeast) {
    error = std::string("\"") + key + "\" has " + std::to_string(out.size()) + " orders, needs " +
            std::to_string(atLeast);
    return false;
  }
  return true;
}
}  // namespace

bool LoadTrackOrders(const std::string& path, TrackOrders& out, std::string& error) {
  const auto text = engine::ReadFile(path);
  if (!text) {
    error = path + ": cannot be read";
    return false;
  }
  // With exceptions turned off, bad syntax gives a discarded value, which the next test catches.
  const json doc = json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  TrackOrders read;
  std::string why;
  if (!ReadList(doc, "career", game::kLevelsPerSet, read.career, why) ||
      !ReadList(doc, "challenge", game::kLevelsPerSet, read.challenge, why) ||
      !ReadList(doc, "third", game::kLevelsPerSet, read.third, why) ||
      !ReadList(doc, "bonus", game::kBonusLayouts, read.bonus, why)) {
    error = path + ": " + why;
    return false;
  }
  // Handed over only after all four lists passed, so a failed load leaves the caller's orders
  // unchanged.
  out = std::move(read);
  return true;
}

const TrackOrders& GameTrackOrders() {
  static TrackOrders orders;
  static bool loaded = false;
  if (loaded) return orders;
  // Set before loading, so a failed read is not retried or logged again.
  loaded = true;
  const std::string path = (std::filesystem::path(ContentDataFolder()) / "tracks.json").string();
  std::string error;
  if (!LoadTrackOrders(path, orders, error)) engine::LogError("Track orders: " + error);
  return orders;
}

}  // namespace content
