#include "engine/render/gl/CompilerMemory.h"

#include <cstddef>  // the C library's own header, which names it
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void SetAllocatorThresholds() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

void ReturnFreedPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace engine
