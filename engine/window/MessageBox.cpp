#include "engine/window/MessageBox.h"

#include <SDL.h>

namespace engine {

namespace {

// The desktop's box does not wrap its text: long lines are broken at spaces here.
std::string Wrapped(const std::string& text, std::size_t width = 80) {
  std::string out;
  std::size_t column = 0;
  std::size_t lastSpace = std::string::npos;  // in out, on the current line
  for (char c : text) {
    out += c;
    if (c == '\n') {
      column = 0;
      lastSpace = std::string::npos;
      continue;
    }
    if (c == ' ') lastSpace = out.size() - 1;
    if (++column > width && lastSpace != std::string::npos) {
      out[lastSpace] = '\n';
      column = out.size() - 1 - lastSpace;
      lastSpace = std::string::npos;
    }
  }
  return out;
}

}  // namespace

bool ShowErrorMessageBox(const std::string& title, const std::string& message) {
  const std::string text = Wrapped(message);
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace engine
