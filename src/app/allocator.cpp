#include "app/allocator.h"

#include <cstdlib> // defines __GLIBC__ with glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vg {

void configureAllocator() {
#if defined(__GLIBC__)
    constexpr int threshold = 128 * 1024;
    // Set explicitly, the thresholds stay where they are put.
    mallopt(M_MMAP_THRESHOLD, threshold);
    mallopt(M_TRIM_THRESHOLD, threshold);
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace vg
