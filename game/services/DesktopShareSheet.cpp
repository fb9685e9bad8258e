/*
 * Shares by copying the request's text to the clipboard and showing a notice; the picture's path
 * is only mentioned there, the file itself is not touched.
 */
#include "game/services/DesktopShareSheet.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/services/ScreenNotice.h"

namespace game {

std::string DesktopShareSheet::NoticeText(const ShareRequest& request) {
  if (request.filePath.empty()) return "Copied to the clipboard";
  return "Copied to the clipboard; picture saved to " + request.filePath;
}

bool DesktopShareSheet::Share(const ShareRequest& request) {
  // The clipboard comes first because both texts of NoticeText claim that the copy succeeded.
  if (!engine::Application::SetClipboardText(request.text)) {
    ScreenNotice::Show("Could not share: the clipboard is not available");
    return false;
  }
  engine::Log("Share: \"" + request.subject + "\" copied to the clipboard" +
              (request.filePath.empty() ? "" : "; picture " + request.filePath));
  ScreenNotice::Show(NoticeText(request));
  return true;
}

}  // namespace game
