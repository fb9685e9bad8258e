#include "tests/support/GlDriver.h"

#include <dlfcn.h>

#include <initializer_list>

namespace testsupport {

void KeepGlDriverLoaded() {
  static const bool kept = [] {
    // Every Mesa driver of a machine is one file under several names.
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                             "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
      if (dlopen(path, RTLD_LAZY | RTLD_NODELETE)) return true;
    return false;
  }();
  (void)kept;
}

}  // namespace testsupport
