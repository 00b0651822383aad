// The Mesa graphics driver makes a few one-time allocations in its set-up that it never frees, and
// unloads itself when the last window closes; the leak checker then finds nothing pointing at them
// and reports them as the test's leaks. Holding the driver loaded for the whole test run keeps them
// reachable, so the checker still reports every leak of the game's own and none of the driver's.
#include <dlfcn.h>

#include <initializer_list>

namespace {
const bool driverHeld = [] {
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
          "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(path, RTLD_LAZY | RTLD_LOCAL)) return true;
    return false;
}();
}  // namespace
