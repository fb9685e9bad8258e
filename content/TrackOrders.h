#pragma once

#include <string>
#include <vector>

namespace content {

// The designer's track orders of every level set and the bonus layouts.
struct TrackOrders {
  std::vector<std::string> career;
  std::vector<std::string> challenge;
  std::vector<std::string> third;
  std::vector<std::string> bonus;
};

// Reads a track-order file. The entries' template numbers are checked when a
// course is built; here only the shape: four lists of texts, 30 levels per set
// and at least five bonus layouts. On a fault returns false and error names the
// file and the entry.
bool LoadTrackOrders(const std::string& path, TrackOrders& out, std::string& error);

// <data folder>/tracks.json, read once; an empty set of orders (and one error
// line) when it cannot be read, so the race scene falls back to the menu.
const TrackOrders& GameTrackOrders();

}  // namespace content
