// SPDX-License-Identifier: MIT
// Path splitting, the existence tests and the random helpers.
#include "common/fixtures.h"
#include "core/paths.h"

#include <QDir>
#include <map>
#include <gtest/gtest.h>

TEST(SplitPath, PosixPaths) {
    struct Row { const char* path; const char* folder; const char* base; const char* extension; };
    const Row rows[] = {
        {"/home/u/My.Pictures/XXPlace.jpg", "/home/u/My.Pictures/", "XXPlace", ".jpg"},
        {"/data/Folder/", "/data/Folder/", "", ""},    // a folder path gives the folder only
        {"/a.b/c.d.jpg", "/a.b/", "c", ".d.jpg"},      // the extension runs from the first dot
        {"/usr/share/README", "/usr/share/", "", ""},  // no dot: neither base name nor extension
        {"file.bmp", "", "file", ".bmp"},
        {"/", "/", "", ""},
        {"", "", "", ""},
        {"/x/.hidden", "/x/", "", ".hidden"},
        {"/x/name.", "/x/", "name", "."},
#ifndef Q_OS_WIN
        {"C:pic.jpg", "", "C:pic", ".jpg"},  // the drive colon means nothing here
        {"C:", "", "", ""},
        {"/a\\b.jpg", "/", "a\\b", ".jpg"},
#endif
    };
    for (const Row& r : rows) {
        QString folder = "junk", base = "junk", extension = "junk";
        SplitPath(QString::fromLatin1(r.path), folder, base, extension);
        EXPECT_EQ(folder, QString::fromLatin1(r.folder)) << r.path;
        EXPECT_EQ(base, QString::fromLatin1(r.base)) << r.path;
        EXPECT_EQ(extension, QString::fromLatin1(r.extension)) << r.path;
    }
}

TEST(FolderExists, NeedsAnEntryAndIgnoresLetterCase) {
    TempFolder t;
    QDir(t.path()).mkpath("Empty");
    QDir(t.path()).mkpath("Full/Inner");
    QDir(t.path()).mkpath("Media");
    WriteFixture(t.file("Media/a.jpg"), "x");

    EXPECT_FALSE(FolderExists(t.file("Empty")));    // an empty folder counts as missing
    EXPECT_FALSE(FolderExists(t.file("Empty/")));
    EXPECT_TRUE(FolderExists(t.file("Full")));      // a sub-folder is an entry too
    EXPECT_TRUE(FolderExists(t.file("Media/")));
    EXPECT_TRUE(FolderExists(t.file("Media")));
    EXPECT_TRUE(FolderExists(t.file("MEDIA/")));
    EXPECT_TRUE(FolderExists(t.file("full")));
    EXPECT_FALSE(FolderExists(t.file("FULL/INNER/")));  // found in any case, but empty
    EXPECT_FALSE(FolderExists(t.file("Missing/")));
    EXPECT_FALSE(FolderExists(t.file("Media/a.jpg")));  // a file is not a folder
    EXPECT_TRUE(FolderExists(QString()));               // an empty text asks about the root
}

TEST(FileExists, FilesOnlyInAnyLetterCase) {
    TempFolder t;
    WriteFixture(t.file("Sub/Plane.AXB"), "x");
    EXPECT_TRUE(FileExists(t.file("Sub/Plane.AXB")));
    EXPECT_TRUE(FileExists(t.file("Sub/plane.axb")));   // name differs only in letter case
    EXPECT_TRUE(FileExists(t.file("SUB/PLANE.AXB")));   // folder part too
    EXPECT_TRUE(FileExists(t.file("Sub/Plane.AXB/")));  // one closing "/" is dropped
    EXPECT_FALSE(FileExists(t.file("Sub")));            // folders are not files
    EXPECT_FALSE(FileExists(t.file("Sub/")));
    EXPECT_FALSE(FileExists(t.file("Sub/Other.axb")));
    EXPECT_FALSE(FileExists(QString()));
}

TEST(Random, RangeIsCoveredAndNeverLeft) {
    SeedRandom(2024);
    struct Row { int16_t low, high; };
    for (Row r : {Row{1, 4}, Row{0, 0}, Row{-1, 3}, Row{-32768, 32767}}) {
        std::map<int, int> seen;
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) {
            int16_t v = RandomInRange(r.low, r.high);
            ASSERT_GE(v, r.low);
            ASSERT_LE(v, r.high);
            ++seen[v];
        }
        int span = r.high - r.low + 1;
        if (span > 100) continue;  // the full 16-bit range is only checked for its bounds
        EXPECT_EQ(int(seen.size()), span) << r.low << ".." << r.high;
        for (auto [value, count] : seen)  // equally likely: each near draws / span
            EXPECT_NEAR(count, draws / span, draws / span / 10) << value;
    }
}

TEST(Random, SourceIsUnitIntervalAndSeedable) {
    SeedRandom(7);
    float first[8];
    double sum = 0;
    for (float& f : first) f = NextRandom();
    for (int i = 0; i < 100000; ++i) {
        float r = NextRandom();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        sum += r;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
    SeedRandom(7);
    for (float f : first) EXPECT_EQ(NextRandom(), f);
}
