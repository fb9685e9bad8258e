#pragma once

namespace testsupport {

// Keeps Mesa's driver loaded until the test process exits. Mesa unloads it when the
// last GL context goes, and LeakSanitizer then sees what the driver keeps for the
// process as leaks it cannot even name; loaded, that memory is reachable and is not
// reported. The GL dispatch libraries stay loaded too (see the .cpp). Call before a
// window opens; a machine without the driver is left alone.
void KeepGlDriverLoaded();

}  // namespace testsupport
