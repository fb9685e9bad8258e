#pragma once

#include <memory>
#include <string>
#include <vector>

namespace game {

// What the game hands to the platform's share sheet. No file means text only.
struct ShareRequest {
  std::string subject;
  std::string text;
  std::string filePath;
  friend bool operator==(const ShareRequest&, const ShareRequest&) = default;
};

// The platform's share sheet. The phone build opens the system sheet; the desktop
// copies the message to the clipboard and names the picture on screen.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // True when the platform took the share; false when it could not.
  virtual bool Share(const ShareRequest& request) = 0;
};

// Where the game's shares go: the desktop sheet by default, a recording fake in tests.
class Sharing {
 public:
  static ShareSheet& Sheet();
  static void SetSheet(std::shared_ptr<ShareSheet> sheet);
};

// Keeps every share for tests; `accept` decides what the sheet answers.
class RecordingShareSheet final : public ShareSheet {
 public:
  bool Share(const ShareRequest& request) override {
    shares.push_back(request);
    return accept;
  }
  bool accept = true;
  std::vector<ShareRequest> shares;
};

}  // namespace game
