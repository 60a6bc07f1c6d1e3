// SPDX-License-Identifier: MIT
#include "platform/files.h"

#include "common/fixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A folder tree with lower-case names, as a media folder copied from elsewhere looks.
struct MediaTree : ::testing::Test {
    // GoogleTest creates a new fixture object for each test, so files deleted or overwritten in
    // one are back in the next.
    TempFolder tmp;
    void SetUp() override {
        WriteFixture(tmp.file("media/aircraft/orvane.dat"), "data");
        WriteFixture(tmp.file("media/aircraft/AbcX01.axe"), "a");
        WriteFixture(tmp.file("media/back/Sunset.BMP"), "b");
        WriteFixture(tmp.file("media/back/harbour.jpg"), "c");
        WriteFixture(tmp.file("media/back/harbour.bmp"), "d");
        WriteFixture(tmp.file("media/back/note.txt"), "e");
        WriteFixture(tmp.file("media/back/.hidden.bmp"), "f");
        WriteFixture(tmp.file("media/back/a1.wav"), "g");
        WriteFixture(tmp.file("media/back/a12.wav"), "h");
        // A folder named like a picture: listing must leave it out unless folders are asked for,
        // and deleting must spare it.
        QDir().mkpath(tmp.file("media/back/sub.bmp"));
    }
};

TEST_F(MediaTree, ResolvesEveryFolderIgnoringCase) {
    const QString root = tmp.folder();
    struct Case { QString asked, expected; };
    // Lookup is all or nothing: if one part has no match, the whole path comes back as asked, so
    // MEDIA/nowhere/x keeps its capital MEDIA although media exists.
    const Case cases[] = {
        {"media/aircraft/orvane.dat", "media/aircraft/orvane.dat"},
        {"media/aircraft/ORVANE.DAT", "media/aircraft/orvane.dat"},
        {"MEDIA/AIRCRAFT/ORVANE.DAT", "media/aircraft/orvane.dat"},
        {"Media/Back/sunset.bmp", "media/back/Sunset.BMP"},
        {"MEDIA/BACK/", "media/back/"},
        {"media/./BACK/../back/NOTE.TXT", "media/./back/../back/note.txt"},
        {"media/back/missing.bmp", "media/back/missing.bmp"},  // nothing matches: unchanged
        {"MEDIA/nowhere/x", "MEDIA/nowhere/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolvePath(root + c.asked), root + c.expected) << c.asked.toStdString();
    EXPECT_EQ(ResolvePath(QString()), QString());
}

TEST_F(MediaTree, ResolvesRelativePaths) {
    QString old = QDir::currentPath();
    QDir::setCurrent(tmp.file("media"));
    EXPECT_EQ(ResolvePath("AIRCRAFT/Orvane.Dat"), QString("aircraft/orvane.dat"));
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(old);
}

TEST_F(MediaTree, FileAndFolderTests) {
    EXPECT_TRUE(IsFolder(tmp.file("MEDIA/Back")));
    EXPECT_FALSE(IsFolder(tmp.file("media/back/note.txt")));
    EXPECT_FALSE(IsFolder(QString()));
    EXPECT_TRUE(IsReadableFile(tmp.file("media/BACK/Note.TXT")));
    EXPECT_FALSE(IsReadableFile(tmp.file("media/back")));
    EXPECT_FALSE(IsReadableFile(tmp.file("media/back/none.txt")));
    EXPECT_EQ(FileSize(tmp.file("media/back/NOTE.txt")), 1);
    EXPECT_EQ(FileSize(tmp.file("media/back/none.txt")), -1);
    // Folders count as missing here; -1 keeps both apart from an empty file, whose size would be
    // 0.
    EXPECT_EQ(FileSize(tmp.file("media/back")), -1);
    EXPECT_GT(FileModifiedMs(tmp.file("media/back/note.TXT")), 0);
    EXPECT_EQ(FileModifiedMs(tmp.file("media/back/none.txt")), -1);
}

TEST_F(MediaTree, ListsWithPatternListsSortedWithoutDotFiles) {
    const QString back = tmp.file("MEDIA/BACK");  // the folder itself is resolved too
    struct Case { QString patterns; QStringList expected; };
    // Names are sorted ignoring case, so Sunset.BMP comes after note.txt. In " *.txt ; " the
    // spaces are trimmed and the empty piece after the semicolon is dropped; taken as a pattern it
    // would match everything.
    const Case cases[] = {
        {"*.bm*;*.jpg", {"harbour.bmp", "harbour.jpg", "Sunset.BMP"}},
        {"*.BMP", {"harbour.bmp", "Sunset.BMP"}},
        {" *.txt ; ", {"note.txt"}},
        {"a?.wav", {"a1.wav"}},
        {"a*.WAV", {"a1.wav", "a12.wav"}},
        {"?", {}},
        {"*.*", {"a1.wav", "a12.wav", "harbour.bmp", "harbour.jpg", "note.txt", "Sunset.BMP"}},
        {"*.gif", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListFolder(back, c.patterns), c.expected) << c.patterns.toStdString();
    // The third argument adds folders to the list, which is how sub.bmp gets in.
    EXPECT_EQ(ListFolder(back, "*.bmp", true), (QStringList{"harbour.bmp", "sub.bmp", "Sunset.BMP"}));
    EXPECT_TRUE(ListFolder(tmp.file("nothing"), "*").isEmpty());
    EXPECT_TRUE(ListFolder(QString(), "*").isEmpty());
}

TEST(Wildcards, MatchCases) {
    struct Case { const char* name; const char* patterns; bool match; };
    const Case cases[] = {
        {"AB1SKY2.BMP", "??SKY*.bm*", false}, {"ABSKY2.BMP", "??SKY*.bm*", true},
        {"ABCSKY.jpg", "*.SK*;??SKY*.bm*;???SKY*.jpg", true}, {"x.sk_", "*.SK*", true},
        {"map.ma_", "*.MAP;*.MA_;*.JMP", true}, {"map.mapx", "*.MAP", false},
        {"noext", "*.*", true}, {"a", "?", true}, {"ab", "?", false}, {"", "?", false},
        {"aXbXc", "a*b*c", true}, {"aXbXd", "a*b*c", false}, {"anything", "", true},
        {"Ünïcode.BMP", "ü*.bmp", true},
    };
    for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
}

TEST_F(MediaTree, DeletesMatchingFilesOnly) {
    const QString back = tmp.folder() + "media/back/";
    WriteFixture(back + "ScrTmpAB.tmp", "x");
    WriteFixture(back + "SCRTMPCD.TMP", "x");
    WriteFixture(back + "tempex.tmp", "x");
    // Only the last part is a pattern; the folder in front of it is looked up ignoring case.
    DeleteMatchingFiles(tmp.folder() + "MEDIA/back/ScrTmp*.*");
    EXPECT_FALSE(QFile::exists(back + "ScrTmpAB.tmp"));
    EXPECT_FALSE(QFile::exists(back + "SCRTMPCD.TMP"));
    EXPECT_TRUE(QFile::exists(back + "tempex.tmp"));
    DeleteMatchingFiles(back + "TEMPEX.TMP");  // a plain name, found ignoring case
    EXPECT_FALSE(QFile::exists(back + "tempex.tmp"));
    DeleteMatchingFiles(back + "*.bmp");  // a folder matching the pattern stays
    EXPECT_TRUE(QDir(back + "sub.bmp").exists());
    EXPECT_TRUE(QFile::exists(back + ".hidden.bmp"));
    EXPECT_FALSE(QFile::exists(back + "harbour.bmp"));
    DeleteMatchingFiles(back + "none*.xyz");  // nothing matches: nothing happens
    DeleteMatchingFiles(tmp.folder() + "nowhere/*.*");
}

TEST_F(MediaTree, BarePatternDeletesNothingInTheCurrentFolder) {
    const QString back = tmp.folder() + "media/back/";
    WriteFixture(back + "ScrTmpKeep.tmp", "x");
    const QString before = QDir::currentPath();
    // Makes the folder with a matching file the current one, so a pattern without a folder would
    // find it if it were applied there.
    QDir::setCurrent(back);
    DeleteMatchingFiles("ScrTmp*.*");  // an empty temporary folder in front of the pattern
    QDir::setCurrent(before);
    EXPECT_TRUE(QFile::exists(back + "ScrTmpKeep.tmp"));
}

TEST_F(MediaTree, ReadWriteAndCopy) {
    QByteArray data;
    EXPECT_TRUE(ReadWholeFile(tmp.file("media/aircraft/ORVANE.DAT"), data));
    EXPECT_EQ(data, QByteArray("data"));
    QByteArray kept = "kept";
    // A failed read must leave the buffer as it was, so callers can keep a default in it.
    EXPECT_FALSE(ReadWholeFile(tmp.file("media/none"), kept));
    EXPECT_EQ(kept, QByteArray("kept"));
    EXPECT_FALSE(ReadWholeFile(tmp.file("media"), kept));

    // Writing a name that exists in another letter case replaces that file.
    EXPECT_TRUE(WriteWholeFile(tmp.file("MEDIA/AIRCRAFT/Orvane.DAT"), "new"));
    EXPECT_TRUE(ReadWholeFile(tmp.file("media/aircraft/orvane.dat"), data));
    EXPECT_EQ(data, QByteArray("new"));
    // Still orvane.dat and AbcX01.axe; a third entry would mean that Orvane.DAT was created beside
    // the old file.
    EXPECT_EQ(QDir(tmp.file("media/aircraft")).entryList(QDir::Files).size(), 2);
    // A new file goes into the existing folder, under the name as given.
    EXPECT_TRUE(WriteWholeFile(tmp.file("MEDIA/Aircraft/Fresh.txt"), "f"));
    EXPECT_TRUE(QFile::exists(tmp.file("media/aircraft/Fresh.txt")));
    // Missing folders are not created.
    EXPECT_FALSE(WriteWholeFile(tmp.file("no/such/folder/x"), "f"));

    // The target is looked up ignoring case too, so the copy replaces Sunset.BMP.
    EXPECT_TRUE(CopyFileOver(tmp.file("media/back/NOTE.TXT"), tmp.file("media/back/Sunset.bmp")));
    EXPECT_TRUE(ReadWholeFile(tmp.file("media/back/Sunset.BMP"), data));
    EXPECT_EQ(data, QByteArray("e"));
    EXPECT_FALSE(CopyFileOver(tmp.file("media/none"), tmp.file("media/back/x")));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(QFile::exists(tmp.file("media/back/x")));
}

TEST(Folders, CurrentAndTemporary) {
    // The two differ on purpose of joining: a name can be appended directly to the current folder,
    // while the temporary folder needs a slash in between.
    EXPECT_TRUE(CurrentFolder().endsWith('/'));
    EXPECT_FALSE(SystemTempFolder().endsWith('/'));
    EXPECT_TRUE(QDir(SystemTempFolder()).exists());
}

TEST(Windows1252, DecodesAndEncodes) {
    struct Case { unsigned char byte; char16_t code; };
    // Bytes 0x80 to 0x9F are where this encoding departs from Latin-1: 0x80 is the euro sign,
    // U+20AC. 0x81 has no character assigned and keeps its own number, so that it survives the way
    // back.
    const Case cases[] = {{0x41, u'A'}, {0x80, 0x20AC}, {0x8A, 0x0160}, {0x92, 0x2019}, {0x96, 0x2013},
                          {0x9F, 0x0178}, {0x81, 0x0081}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
                          {0x00, 0x0000}};
    for (const Case& c : cases) {
        // Built with an explicit length, so the zero byte counts as one character instead of
        // ending the string.
        QString text = DecodeWindows1252(QByteArray(1, char(c.byte)));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), c.code) << int(c.byte);
        EXPECT_EQ(EncodeWindows1252(text), QByteArray(1, char(c.byte))) << int(c.byte);
    }
    EXPECT_EQ(DecodeWindows1252("Caf\xE9 \x80 5"), QString::fromUtf8("Café € 5"));
    // A character outside the code page becomes one question mark, and its neighbours stay.
    EXPECT_EQ(EncodeWindows1252(QString::fromUtf8("a\u4E2Dz")), QByteArray("a?z"));
    QByteArray all(256, 0);
    for (int i = 0; i < 256; ++i) all[i] = char(i);
    // Every byte value must come back unchanged, which requires that no two bytes decode to the
    // same character.
    EXPECT_EQ(EncodeWindows1252(DecodeWindows1252(all)), all);
}

}  // namespace
