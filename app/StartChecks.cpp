#include "app/StartChecks.h"

#include <filesystem>
#include <iostream>

#include "engine/platform/Files.h"
#include "engine/platform/InstanceLock.h"
#include "engine/platform/Paths.h"
#include "game/Game.h"

namespace app {

bool TakeUserFolder(ErrorBox box) {
  const std::string folder = engine::Paths::UserFolder();
  std::string why;
  switch (engine::InstanceLock::Take(folder, why)) {
    case engine::InstanceLock::Result::HeldElsewhere:
      ReportStartFault(box, kAlreadyRunning);
      return false;
    case engine::InstanceLock::Result::Failed:
      // A read-only folder still plays; its writes fail and say so on the screen.
      std::cerr << "flume: " << why << "; running without the lock\n";
      return true;
    case engine::InstanceLock::Result::Taken:
      break;
  }
  // Only this copy writes here now, so what a killed write left is stale.
  engine::RemoveStaleTemporaryFiles(folder);
  engine::RemoveStaleTemporaryFiles((std::filesystem::path(folder) / "cache").string());
  return true;
}

void ReportStartFault(ErrorBox box, const std::string& message) {
  std::cerr << "flume: " << message << '\n';
  if (box) box(game::GameTitle(), message);
}

}  // namespace app
