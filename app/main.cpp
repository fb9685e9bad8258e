#include "app/Main.h"
#include "engine/platform/Heap.h"

// flume: headless runs and the tools run here, without the window's libraries; a run
// that shows a window goes on as flume-window (app/Main.h).
int main(int argc, char** argv) {
  // A headless run is short and may build a whole race course (engine/platform/Heap.h).
  engine::PrepareHeapForShortRun();
  return app::Main(argc, argv, nullptr);
}
