#include "tests/support/GlDriver.h"

#include <dlfcn.h>

#include <initializer_list>

namespace testsupport {

void KeepGlDriverLoaded() {
  static const bool kept = [] {
    // The GL dispatch libraries SDL opens and closes with every window keep thread-local
    // state; once closed, LeakSanitizer's scan at exit can trip over what is left of it.
    for (const char* name : {"libGLdispatch.so.0", "libEGL.so.1", "libGLX.so.0", "libGL.so.1"})
      dlopen(name, RTLD_LAZY | RTLD_NODELETE);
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
