#pragma once

namespace vg {

// Sets glibc's allocator up for the terminal; first thing in main(), before any thread starts.
// Left to itself, glibc raises its mapping and trimming thresholds to the largest block freed so
// far (a decoded full-screen picture): from then on a page's large temporaries and the pictures
// it lets go of stay resident. With the thresholds fixed at 128 KiB, blocks from that size up are
// mapped and unmapped on their own and free memory atop the heap goes back to the system; one
// arena keeps what the worker threads free from being held in arenas of their own.
// Does nothing where the C library is not glibc.
void configureAllocator();

} // namespace vg
