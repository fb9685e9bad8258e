#pragma once

namespace app {

// `flume tool ...`: the design-time commands, run headless. argv[0] is the
// command name (e.g. "generate-track"). Returns the process exit code.
int RunTool(int argc, char** argv);

}  // namespace app
