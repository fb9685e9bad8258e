#include "app/AutoplayWindow.h"
#include "app/Main.h"
#include "app/Replay.h"
#include "app/WindowedGame.h"
#include "engine/window/MessageBox.h"

// flume-window: the game with its window, sound and everything else flume does.
int main(int argc, char** argv) {
  static const app::DeviceRuns devices{&app::RunWindowed, &app::RunReplay,
                                       &app::RunAutoplayInWindow, &engine::ShowErrorMessageBox};
  return app::Main(argc, argv, &devices);
}
