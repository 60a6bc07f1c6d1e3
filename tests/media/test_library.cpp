// SPDX-License-Identifier: MIT
// A user's own picture library as the background folder: sub-folders, links, hidden and
// unreadable folders, names that differ only in letter case, pattern separators, and the
// bounded reading of large folders.
#include "media/catalogue.h"
#include "media/media_fixtures.h"
#include "media/packed.h"
#include "platform/files.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList Sorted(const QStringList& list, int count) {
    QStringList e = list.mid(1, count);
    e.sort();
    return e;
}

void Link(const QString& target, const QString& at) { ASSERT_TRUE(QFile::link(target, at)) << at.toStdString(); }

TEST(PictureLibrary, SubFoldersAreListedLinksFollowedOnceHiddenFoldersSkipped) {
    struct Case {
        bool subfolders;
        QStringList listed;
    };
    const Case cases[] = {
        {true, {"2023/July/deep.jpgA", "2023/top of year.jpgA", "Beach.jpgA", "beach.jpgA", "top.jpgA"}},
        {false, {"Beach.jpgA", "beach.jpgA", "top.jpgA"}},
    };
    for (const Case& c : cases) {
        MediaFolders f;
        const QString root = f.back.path();
        Touch(f.back.folder(), {"top.jpg", "beach.jpg", "Beach.jpg", "notes.txt"});
        QDir(root).mkpath("2023/July");
        QDir(root).mkpath(".cache/thumbs");
        Touch(root + "/2023/", {"top of year.jpg"});
        Touch(root + "/2023/July/", {"deep.jpg"});
        Touch(root + "/.cache/thumbs/", {"thumb.jpg"});
        Link(root, root + "/2023/July/back to the top");  // a loop of links
        Link(root + "/2023", root + "/2023/July/up");     // a folder reached twice
        Settings.IncludeSubfolders = c.subfolders;
        ASSERT_TRUE(BuildMediaLists());
        EXPECT_EQ(Sorted(MediaLists.BackgroundList, MediaLists.BackgroundCount), c.listed)
            << "subfolders " << c.subfolders;
    }
    Settings.IncludeSubfolders = true;
}

TEST(PictureLibrary, AFolderThatCannotBeReadIsSkipped) {
    if (::geteuid() == 0) GTEST_SKIP() << "the super-user reads every folder";
    MediaFolders f;
    QDir(f.back.path()).mkpath("private");
    Touch(f.back.folder(), {"open.jpg"});
    Touch(f.back.file("private/"), {"closed.jpg"});
    QFile::setPermissions(f.back.file("private"), QFileDevice::Permissions());
    ASSERT_TRUE(BuildMediaLists());
    EXPECT_EQ(Sorted(MediaLists.BackgroundList, MediaLists.BackgroundCount), QStringList({"open.jpgA"}));
    QFile::setPermissions(f.back.file("private"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(PictureLibrary, NamesThatDifferInCaseAreTwoPicturesEachLoadingItsOwnFile) {
    MediaFolders f;
    QDir(f.back.path()).mkpath("Trip");
    const QMap<QString, int> widths = {
        {"beach.jpg", 11}, {"Beach.jpg", 12}, {"BEACH.JPG", 13}, {"Trip/beach.jpg", 14}, {"trip.bmp", 15}};
    for (auto it = widths.begin(); it != widths.end(); ++it) {
        const bool bmp = it.key().endsWith(".bmp");
        WriteFixture(f.back.file(it.key()), bmp ? BmpBytes(it.value(), 4, Qt::red) : JpegBytes(it.value(), 4, Qt::red));
    }
    ASSERT_TRUE(BuildMediaLists());
    ASSERT_EQ(MediaLists.BackgroundCount, widths.size());
    QStringList seen;
    for (int i = 1; i <= MediaLists.BackgroundCount; ++i) {
        QString folder, file, path;
        ResolveListEntry(1, MediaLists.BackgroundList[i], folder, file);
        Surface target;
        LoadMediaPicture(folder, file, target, path);
        EXPECT_EQ(Width(target), widths.value(file, -1)) << file.toStdString();
        seen << file;
    }
    seen.sort();
    QStringList expected = widths.keys();
    expected.sort();
    EXPECT_EQ(seen, expected);
}

TEST(PictureLibrary, SemicolonsCommasAndBlanksAllSeparatePatterns) {
    struct Case {
        const char* patterns;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.jpg, *.png", "a.png", true},   {"*.jpg,*.png", "a.PNG", true}, {"*.jpg *.png", "a.png", true},
        {"*.jpg;  *.png", "a.png", true},  {" *.jpg , ", "a.jpg", true},   {"*.jpg, *.png", "a.gif", false},
        {"*.jpg,,;;  ", "b.webp", false},
    };
    for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.name, c.patterns), c.matches) << c.patterns << " " << c.name;
}

TEST(PictureLibrary, TheFolderItselfIsReadFirstAndTheTreeAfterwards) {
    TempFolder t;
    QDir().mkpath(t.file("a/b"));
    Touch(t.folder(), {"top.jpg", "LOGO1.LGO"});
    Touch(t.file("a/"), {"one.jpg"});
    Touch(t.file("a/b/"), {"two.jpg"});
    FolderTreeReading reading;
    ReadFolderTop(reading, t.folder(), "*.jpg;*.LGO", true, 100);
    EXPECT_EQ(reading.files, QStringList({"LOGO1.LGO", "top.jpg"}));
    EXPECT_FALSE(reading.Complete());
    // What is added afterwards is not seen: the folder itself is not read again.
    Touch(t.folder(), {"later.jpg"});
    ReadFolderRest(reading);
    EXPECT_EQ(reading.files, QStringList({"a/b/two.jpg", "a/one.jpg", "LOGO1.LGO", "top.jpg"}));
    EXPECT_TRUE(reading.Complete());
}

TEST(PictureLibrary, TheReadingOfALargeFolderStopsAtTheLimit) {
    struct Case {
        int folders, filesEach, limit;
        qsizetype listed;
    };
    const Case cases[] = {
        {1, 3000, 1000, 1000},  // one folder: only the limit's number of entries is read
        {6, 400, 1000, 1000},   // the limit holds for the whole tree
        {3, 100, 1000, 300},
    };
    for (const Case& c : cases) {
        TempFolder t;
        for (int d = 0; d < c.folders; ++d) {
            const QString folder = t.file(QString("f%1/").arg(d));
            QDir().mkpath(folder);
            for (int i = 0; i < c.filesEach; ++i) {
                QFile file(folder + QString("p%1.jpg").arg(i));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        const QStringList listed = ListFolderTree(t.folder(), "*.jpg", true, c.limit);
        EXPECT_EQ(listed.size(), c.listed) << c.folders << " x " << c.filesEach;
    }
}

TEST(PictureLibrary, AFolderListingReadsNoMoreThanTheListsLimit) {
    // The aircraft folders and the picker are listed one folder at a time: the same bound.
    TempFolder t;
    const QByteArray base = QFile::encodeName(t.path()) + "/";
    for (int i = 0; i < kMaxListEntries + 5000; ++i) {
        const QByteArray name = base + "QHX" + QByteArray::number(i) + ".AXB";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    EXPECT_EQ(ListFolder(t.folder(), "*.ax*").size(), kMaxListEntries);
}

}  // namespace
