#pragma once

#include <string>

namespace app {

// The message a second copy on the same user folder gives.
inline constexpr const char* kAlreadyRunning =
    "Flume Rider is already running with this user folder";

// Takes the user folder for this run: its lock, then the temporary files a killed
// write left behind. False when another copy holds it; the message has then been
// given (on stderr and, when the run would open a window, in a message box) and
// no file has been touched.
bool TakeUserFolder(bool window);

// A fault that ends the game before it starts: on stderr, and in a message box when
// the run would open a window, so a game started from the desktop does not simply
// fail to appear.
void ReportStartFault(bool window, const std::string& message);

}  // namespace app
