// SPDX-License-Identifier: MIT
#include "platform/memory.h"

// Any header of the C library defines __GLIBC__; without one before the test below, both
// functions compiled to nothing.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void KeepLargeBlocksOutOfTheHeap() {
#if defined(__GLIBC__)
    // 128 KiB: the allocator's own starting value, now held fixed. A full-HD surface is 8 MB,
    // a 640 x 480 one 1.2 MB; small objects (texts, lists) stay on the heap as before.
    constexpr int kLargeBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

void GiveBackFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
