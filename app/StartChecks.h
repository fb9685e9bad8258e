#pragma once

#include <string>

namespace app {

// The message a second copy on the same user folder gives.
inline constexpr const char* kAlreadyRunning =
    "Flume Rider is already running with this user folder";

// Shows a fault in a desktop box (the windowed build's engine::ShowErrorMessageBox);
// false when no box could be shown.
using ErrorBox = bool (*)(const std::string& title, const std::string& message);

// Takes the user folder for this run: its lock, then the temporary files a killed
// write left behind. False when another copy holds it; the message has then been
// given (on stderr and, when the run would open a window, in `box`) and no file has
// been touched.
bool TakeUserFolder(ErrorBox box);

// A fault that ends the game before it starts: on stderr, and in `box` when the run
// would open a window (else null), so a game started from the desktop does not simply
// fail to appear.
void ReportStartFault(ErrorBox box, const std::string& message);

}  // namespace app
