// SPDX-License-Identifier: MIT
// File contents held in memory in place of a file's, as the fuzz targets hand their input
// to every reader.
#include "common/fixtures.h"
#include "platform/files.h"

#include <gtest/gtest.h>

TEST(MemoryFiles, AHeldPathReadsFromMemoryWithinItsLimitAndOthersFromTheDisk) {
    TempFolder tmp;
    const QString held = WriteFixture(tmp.file("orvane.dat"), "on the disk");
    const QString other = WriteFixture(tmp.file("other.dat"), "also on the disk");
    MemoryFiles.insert(held, "in memory");
    QByteArray bytes;
    ASSERT_TRUE(ReadWholeFile(held, bytes));
    EXPECT_EQ(bytes, "in memory");
    ASSERT_TRUE(ReadWholeFile(other, bytes));
    EXPECT_EQ(bytes, "also on the disk");
    // More than the limit is refused as a file of that size is, and `out` stays as it was.
    EXPECT_FALSE(ReadWholeFile(held, bytes, 4));
    EXPECT_EQ(bytes, "also on the disk");
    // Not even a file is needed.
    MemoryFiles.insert(tmp.file("nowhere.dat"), "");
    EXPECT_TRUE(ReadWholeFile(tmp.file("nowhere.dat"), bytes));
    EXPECT_TRUE(bytes.isEmpty());
    MemoryFiles.clear();
    ASSERT_TRUE(ReadWholeFile(held, bytes));
    EXPECT_EQ(bytes, "on the disk");
}
