/*
 * Keeps the one share sheet for the program, creating a DesktopShareSheet when Sheet() finds none
 * installed, including after SetSheet(nullptr).
 */
#include "game/services/DesktopShareSheet.h"
#include "game/services/ShareSheet.h"

namespace game {

namespace {
std::shared_ptr<ShareSheet>& Installed() {
  static std::shared_ptr<ShareSheet> sheet;
  return sheet;
}
}  // namespace

ShareSheet& Sharing::Sheet() {
  auto& sheet = Installed();
  if (!sheet) sheet = std::make_shared<DesktopShareSheet>();
  return *sheet;
}

void Sharing::SetSheet(std::shared_ptr<ShareSheet> sheet) { Installed() = std::move(sheet); }

}  // namespace game
