#pragma once

#include "game/services/ShareSheet.h"

namespace game {

// The desktop's share sheet writes nothing outside the user folder on its own: the
// message goes to the clipboard, the picture stays where the game wrote it, and a
// short notice on screen says so.
class DesktopShareSheet final : public ShareSheet {
 public:
  bool Share(const ShareRequest& request) override;
  // The notice's text for a share.
  static std::string NoticeText(const ShareRequest& request);
};

}  // namespace game
