#include "app/Main.h"

// flume: headless runs and the tools run here, without the window's libraries; a run
// that shows a window goes on as flume-window (app/Main.h).
int main(int argc, char** argv) { return app::Main(argc, argv, nullptr); }
