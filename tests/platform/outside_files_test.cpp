// SPDX-License-Identifier: MIT
// Reading files from the user's folders: a named pipe is never waited on, only a regular
// file is read, and none is read beyond what its kind may hold.
#include "platform/files.h"
#include "platform/store.h"

#include "common/fixtures.h"
#include "common/outside_files.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

TEST(OutsideFiles, OnlyRegularFilesWithinTheirLimitAreRead) {
    TempFolder tmp;
    const BlockingWatch watch(20);
    for (OutsideKind kind : kOutsideKinds) {
        SCOPED_TRACE(OutsideKindName(kind));
        const QString path = tmp.file("orvane.dat");
        ASSERT_TRUE(MakeOutsideFile(kind, path, "#Orvane fact\r\n"));
        QByteArray kept("kept");
        const int64_t before = BytesReadSoFar();
        EXPECT_FALSE(ReadWholeFile(path, kept));
        EXPECT_EQ(kept, "kept");
        EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
        // A file that is there counts as there, whatever its size; a pipe does not.
        EXPECT_EQ(IsReadableFile(path), kind == OutsideKind::Terabyte);
        QFile file;
        EXPECT_FALSE(OpenOutsideFile(path, file, kMaxTextFileBytes));
        EXPECT_FALSE(file.isOpen());
    }

    struct Case { const char* name; int64_t size; int64_t limit; bool read; };
    const Case cases[] = {
        {"at-the-limit", kMaxTextFileBytes, kMaxTextFileBytes, true},
        {"one-byte-over", kMaxTextFileBytes + 1, kMaxTextFileBytes, false},
        {"small-limit", 100, 99, false},
        {"empty", 0, 0, true},
    };
    for (const Case& c : cases) {
        const QString path = tmp.file(c.name);
        ASSERT_TRUE(MakeSparseFile(path, c.size, "abc"));
        QByteArray data;
        EXPECT_EQ(ReadWholeFile(path, data, c.limit), c.read) << c.name;
        if (c.read) {
            EXPECT_EQ(int64_t(data.size()), c.size) << c.name;
        }
    }

    // A link to a regular file is read through, in any letter case.
    const QString real = WriteFixture(tmp.file("real.txt"), "plain text");
    ASSERT_TRUE(QFile::link(real, tmp.file("Link.txt")));
    QByteArray data;
    EXPECT_TRUE(ReadWholeFile(tmp.file("LINK.TXT"), data));
    EXPECT_EQ(data, "plain text");
    EXPECT_FALSE(ReadWholeFile(tmp.path(), data));  // a folder is not a file
}

// A file swapped with a named pipe over and over while it is read: whatever the name holds
// at the moment of the open is what is checked, so a read gives the whole file or nothing
// and never waits on the pipe.
TEST(OutsideFiles, AFileSwappedWithAPipeWhileItIsReadNeverBlocks) {
    TempFolder tmp;
    const QString file = WriteFixture(tmp.file("orvane.dat"), "#Orvane fact\r\n");
    const QString pipe = tmp.file("swap");
    ASSERT_TRUE(MakeOutsideFile(OutsideKind::Fifo, pipe));
    const QByteArray a = QFile::encodeName(file), b = QFile::encodeName(pipe);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) != 0)
        GTEST_SKIP() << "the file system cannot exchange two names";
    std::atomic<bool> stop = false;
    std::thread swapper([&] {
        while (!stop) ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
    });
    const BlockingWatch watch(30);
    int whole = 0, refused = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray data;
        if (ReadWholeFile(file, data)) {
            EXPECT_EQ(data, "#Orvane fact\r\n");
            ++whole;
        } else {
            ++refused;
        }
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(whole + refused, 20000);
}

// The reason a file is skipped is said on stderr, once for each file however often it is
// asked for; a missing file is said not at all.
TEST(OutsideFiles, ARefusalIsSaidOncePerFile) {
    TempFolder tmp;
    const BlockingWatch watch(20);
    ASSERT_TRUE(MakeOutsideFile(OutsideKind::Fifo, tmp.file("NEPIPE.JPG")));
    ASSERT_TRUE(MakeOutsideFile(OutsideKind::Terabyte, tmp.file("wtloc.txt")));
    QByteArray data;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) {
        ReadWholeFile(tmp.file("NEPIPE.JPG"), data);
        ReadWholeFile(tmp.file("wtloc.txt"), data);
        ReadWholeFile(tmp.file("missing.txt"), data);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("NEPIPE.JPG is skipped: it is not a regular file"), std::string::npos) << said;
    EXPECT_NE(said.find("wtloc.txt is skipped: it holds 1099511627776 bytes"), std::string::npos) << said;
}

// The settings store in place of its file: nothing is read from it or written over it, and
// every option keeps its default.
TEST(OutsideFiles, ASettingsStoreThatIsNoFileGivesTheDefaults) {
    const BlockingWatch watch(20);
    for (OutsideKind kind : kOutsideKinds) {
        SCOPED_TRACE(OutsideKindName(kind));
        UseFreshSettingsFolder();
        const QString store = SettingsStoreFile("VesperOrvane32");
        QDir().mkpath(QFileInfo(store).path());
        ASSERT_TRUE(MakeOutsideFile(kind, store, "[Options]\nSpeed=40\n"));
        const int64_t before = BytesReadSoFar();
        EXPECT_FALSE(SettingsStoreReadable("VesperOrvane32"));
        EXPECT_EQ(GetSetting("VesperOrvane32", "Options", "Speed", "12"), "12");
        SaveSetting("VesperOrvane32", "Options", "Speed", "33");
        BeginSettingsBatch("VesperOrvane32");
        SaveSetting("VesperOrvane32", "Options", "Speed", "34");
        EXPECT_EQ(GetSetting("VesperOrvane32", "Options", "Speed", "12"), "12");
        EndSettingsBatch();
        EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
        const QFileInfo info(store);
        if (kind == OutsideKind::Terabyte) {
            EXPECT_EQ(info.size(), kTerabyte);
        } else {
            EXPECT_FALSE(info.isFile());
        }
        EXPECT_EQ(info.isSymLink(), kind == OutsideKind::LinkToFifo);
    }
}

}  // namespace
