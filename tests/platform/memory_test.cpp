// SPDX-License-Identifier: MIT
// Large blocks (pictures, scene surfaces) come from the system and go back to it.
#include "platform/memory.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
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
    // The heap of this program holds what the tests before this one freed, which the next
    // block may be carved from whatever the threshold: the check runs in a program of its own.
    if (qEnvironmentVariableIsEmpty("VO_FRESH_HEAP")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VO_FRESH_HEAP"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(test->test_suite_name()),
                                                                QString::fromLatin1(test->name()))});
        ASSERT_TRUE(child.waitForFinished(60000));
        const std::string out = QString::fromLocal8Bit(child.readAll()).toStdString();
        EXPECT_EQ(child.exitCode(), 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return;
    }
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
