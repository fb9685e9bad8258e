#include "engine/window/MessageBox.h"

#include <SDL.h>

namespace engine {

bool ShowErrorMessageBox(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) ==
         0;
}

}  // namespace engine
