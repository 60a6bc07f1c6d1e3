// SPDX-License-Identifier: MIT
// Large blocks (pictures, scene surfaces) come from the system and go back to it.
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;  // the sanitizer's allocator keeps no C library heap
#else
constexpr bool kOwnAllocator = false;
#endif

// A full-HD picture freed, then a smaller one asked for (a 640 x 480 surface): the C library
// would carve the second out of its heap, having raised its threshold to the first one's size;
// held fixed, the threshold keeps it a block of its own from the system (counted in hblkhd).
TEST(Memory, APictureAfterALargerOneWasFreedStillComesFromTheSystem) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the C library's heap is glibc's";
#endif
    if (kOwnAllocator) GTEST_SKIP() << "another allocator";
    KeepLargeBlocksOutOfTheHeap();
    constexpr size_t kFullHd = size_t(1920) * 1080 * 4, kSmall = size_t(640) * 480 * 4;
    void* large = std::malloc(kFullHd);
    ASSERT_NE(large, nullptr);
    std::memset(large, 1, kFullHd);
    std::free(large);
#if defined(__GLIBC__)
    const size_t before = mallinfo2().hblkhd;
    void* small = std::malloc(kSmall);
    ASSERT_NE(small, nullptr);
    std::memset(small, 1, kSmall);
    EXPECT_GE(mallinfo2().hblkhd, before + kSmall);
    std::free(small);
#endif
}

}  // namespace
