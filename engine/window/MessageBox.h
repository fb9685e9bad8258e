#pragma once

#include <string>

namespace engine {

// A desktop message box with one OK button, for a fault that ends the game before
// its window could show anything (a game started from the desktop menu has no
// terminal to print to). Blocks until the player closes it. False when no box could
// be shown (no display); the caller has printed the message anyway.
bool ShowErrorMessageBox(const std::string& title, const std::string& message);

}  // namespace engine
