// SPDX-License-Identifier: MIT
// Packed media, temporary copies, list entries and picture trailers.
#include "common/outside_files.h"
#include "media/media_fixtures.h"
#include "media/packed.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace {

// A file that can't be opened reads as empty, just like one with no bytes, so comparing the result
// with non-empty bytes also proves that the file exists.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives bare names rather than paths, sorted by name, so a test can compare the whole list at
// once.
QStringList ScrTmpFiles(const QString& folder) {
    return QDir(folder).entryList({"ScrTmp*"}, QDir::Files);
}

// A surface holding a 7 x 5 picture of one colour, to see whether a load changed it.
Surface Marked() {
    Surface s;
    CreateSurface(s, 7, 5);
    SetBackColor(s, RGB(1, 2, 3));
    return s;
}

// Counterpart of Marked(). None of the pictures the tests load is 7 x 5, so a load shows in the
// size; the pixel catches a surface that was refilled without being resized.
void ExpectUnchanged(const Surface& s) {
    EXPECT_EQ(Width(s), 7);
    EXPECT_EQ(Height(s), 5);
    EXPECT_EQ(GetPixel(s, 3, 3), RGB(1, 2, 3));
}

// The last character of an entry is the marker and is cut off to give the file name: "NESEA.BMPA"
// becomes "NESEA.BMP" in the first folder of its pair, and "NESEA.BMPB" the same file in the
// second. Kind 1 uses the background pair, kind 2 the aircraft pair.
TEST(ResolveListEntry, TheMarkerChoosesTheFolderOfThePair) {
    MediaFolders f;
    struct Case { int kind; const char* entry; QString folder; const char* file; };
    // The "x" row holds a marker that is neither A nor B, which must fall to the second folder. An
    // empty entry has no marker to cut and must give two empty texts.
    const Case cases[] = {
        {1, "NESEA.BMPA", f.back.folder(), "NESEA.BMP"},
        {1, "NESEA.BMPB", f.back2.folder(), "NESEA.BMP"},
        {1, "NESEA.BMPx", f.back2.folder(), "NESEA.BMP"},
        {2, "QHXT01.AXBA", f.air.folder(), "QHXT01.AXB"},
        {2, "QHXT01.AXBB", f.air2.folder(), "QHXT01.AXB"},
        {1, "", QString(), ""},
    };
    for (const Case& c : cases) {
        // The starting values show that both outputs are written, even for the empty entry.
        QString folder = "old", file = "old";
        ResolveListEntry(c.kind, c.entry, folder, file);
        EXPECT_EQ(folder, c.folder) << c.entry;
        EXPECT_EQ(file, QString(c.file)) << c.entry;
    }
    // A second folder set without its closing "/" still gives a usable folder.
    Settings.SecondAcPath = f.air2.path();
    QString folder, file;
    ResolveListEntry(2, "QHXT01.AXBB", folder, file);
    EXPECT_EQ(folder, f.air2.folder());
}

// GoogleTest builds a new fixture object for each test, so every test starts with a marked surface
// and an empty path.
struct LoadMediaPictureTest : ::testing::Test {
    MediaFolders f;
    Surface target = Marked();
    QString path;
    // Reads the global TempFileName at the time of the call, so the name follows any change a test
    // makes to it.
    QString Expanded() const { return f.temp.file(TempFileName); }
};

// The names mislead on purpose: the .AXB file holds a bitmap and the .bmp file a JPEG.
TEST_F(LoadMediaPictureTest, LoadsAPlainPictureByItsContentWhateverItsName) {
    WriteFixture(f.air.file("QHXO24R3.AXB"), BmpBytes(40, 20, QColor(200, 10, 10)));
    WriteFixture(f.back.file("NEHarbour.bmp"), JpegBytes(30, 10, QColor(0, 0, 255)));
    ASSERT_TRUE(LoadMediaPicture(f.air.folder(), "QHXO24R3.AXB", target, path));
    EXPECT_EQ(path, f.air.file("QHXO24R3.AXB"));
    EXPECT_EQ(Width(target), 40);
    EXPECT_EQ(GetPixel(target, 1, 1), RGB(200, 10, 10));
    LoadMediaPicture(f.back.folder(), "NEHarbour.bmp", target, path);
    EXPECT_EQ(Width(target), 30);
    // Neither name ends in "_", so the pictures are read where they lie and no temporary copy may
    // appear.
    EXPECT_TRUE(ScrTmpFiles(f.temp.path()).isEmpty());
}

// On a file system that tells letter case apart, opening the entry's exact name would fail here;
// the folder has to be searched.
TEST_F(LoadMediaPictureTest, FindsAnUpperCasedEntryOfALowerCaseFile) {
    WriteFixture(f.back.file("nesea.bmp"), BmpBytes(12, 9, Qt::green));
    LoadMediaPicture(f.back.folder(), "NESEA.BMP", target, path);
    EXPECT_EQ(Width(target), 12);
}

TEST_F(LoadMediaPictureTest, ExpandsMscompressFilesByteForByte) {
    if (!HaveMscompress()) GTEST_SKIP() << "mscompress is not installed";
    // A picture with a trailer and a plain bytes file with long runs and no repeats.
    QByteArray picture = BmpBytes(90, 61, QColor(30, 120, 200)) + Trailer("ZNR XKL", "Fjord Crossing");
    WriteFixture(f.back.file("XXPLACE.BMP"), picture);
    ASSERT_TRUE(Mscompress(f.back.file("XXPLACE.BMP")));
    // Packing leaves "XXPLACE.BMP_"; the rename gives the form in which "_" takes the place of the
    // extension's last letter.
    QFile::rename(f.back.file("XXPLACE.BMP_"), f.back.file("XXPLACE.BM_"));
    // With the plain file gone, the picture can come only from the packed one.
    QFile::remove(f.back.file("XXPLACE.BMP"));

    ASSERT_TRUE(LoadMediaPicture(f.back.folder(), "XXPLACE.BM_", target, path));
    EXPECT_EQ(path, Expanded());
    EXPECT_EQ(Read(Expanded()), picture);
    EXPECT_EQ(Width(target), 90);
    EXPECT_EQ(GetPixel(target, 4, 4), RGB(30, 120, 200));
    // The long name went through the intermediate copy.
    EXPECT_EQ(Read(f.temp.file("tempex.tmp")), Read(f.back.file("XXPLACE.BM_")));
    QString code, title;
    // The path now names the expanded copy, so finding the title there shows that the bytes behind
    // the bitmap were expanded too.
    ReadMediaTitle(path, code, title);
    EXPECT_EQ(title, QString("Fjord Crossing"));

    QByteArray mixed;
    // The values step by 239 modulo 256 and shift by one more after each 512 bytes: 0, 239, 222 at
    // the start, and 1 at position 512. With the 5,000 equal bytes added below, the data is far
    // longer than the 4,096-byte window of the SZDD format, so the window has to wrap many times.
    for (int i = 0; i < 70000; ++i) mixed.append(char((i * 7919 + (i >> 9)) & 255));
    mixed.append(QByteArray(5000, 'x'));
    WriteFixture(f.temp.file("mixed"), mixed);
    ASSERT_TRUE(Mscompress(f.temp.file("mixed")));
    QByteArray out;
    ASSERT_TRUE(ExpandPacked(Read(f.temp.file("mixed_")), out));
    EXPECT_EQ(out, mixed);
}

// The missing tempex.tmp is the point of this test: a longer name goes through that copy first,
// while "ab_" is expanded directly into the temporary file.
TEST_F(LoadMediaPictureTest, AThreeCharacterNameIsExpandedStraightFromItsFolder) {
    if (!HaveMscompress()) GTEST_SKIP() << "mscompress is not installed";
    WriteFixture(f.air.file("ab"), BmpBytes(16, 8, Qt::yellow));
    ASSERT_TRUE(Mscompress(f.air.file("ab")));
    LoadMediaPicture(f.air.folder(), "ab_", target, path);
    EXPECT_EQ(Width(target), 16);
    EXPECT_EQ(path, Expanded());
    EXPECT_FALSE(QFile::exists(f.temp.file("tempex.tmp")));
}

// The closing "_" alone sends a file through the temporary copy; its content then decides whether
// there is anything to expand. Here the bytes are a plain bitmap, so the copy must equal the
// source.
TEST_F(LoadMediaPictureTest, AFileThatIsNotPackedIsCopiedAsItIs) {
    QByteArray picture = BmpBytes(21, 13, Qt::blue);
    WriteFixture(f.back.file("NESEA.BM_"), picture);
    LoadMediaPicture(f.back.folder(), "NESEA.BM_", target, path);
    EXPECT_EQ(Width(target), 21);
    EXPECT_EQ(Read(Expanded()), picture);
}

TEST_F(LoadMediaPictureTest, DamagedOrUndecodableFilesLeaveTheSurfaceAsItWas) {
    if (!HaveMscompress()) GTEST_SKIP() << "mscompress is not installed";
    WriteFixture(f.back.file("good.bmp"), BmpBytes(33, 17, Qt::white));
    ASSERT_TRUE(Mscompress(f.back.file("good.bmp")));
    const QByteArray packed = Read(f.back.file("good.bmp_"));
    // First a good packed picture, so that a stale expansion exists to be mistaken.
    LoadMediaPicture(f.back.folder(), "good.bmp_", target, path);
    ASSERT_EQ(Width(target), 33);
    // The good load replaced the surface, so it must be marked again before the damaged files are
    // tried.
    target = Marked();

    QByteArray corrupt = packed.left(14);  // a sound header before data that is noise
    // The unsigned product wraps modulo 2^32, which is well defined, so the noise is the same on
    // each run.
    for (int i = 0; i < 3000; ++i) corrupt.append(char((i * 2654435761u) >> 13));
    const QByteArray bad[] = {
        packed.left(packed.size() / 2),  // cut off: shorter than its header declares
        packed.left(10),                 // cut inside the header
        corrupt,
        QByteArray("SZDD\x88\xF0\x27\x33", 8),
    };
    for (const QByteArray& b : bad) {
        WriteFixture(f.back.file("BAD.BM_"), b);
        // True does not mean that a picture was loaded, only that the show may go on; false is
        // what an abandoned cycle gives.
        EXPECT_TRUE(LoadMediaPicture(f.back.folder(), "BAD.BM_", target, path));
        // Had the stale expansion of good.bmp been taken for this file's, the surface would be 33
        // wide.
        ExpectUnchanged(target);
        QString code, title;
        ReadMediaTitle(path, code, title);
        EXPECT_EQ(code, QString(12, ' '));
    }
    WriteFixture(f.back.file("noise.BMP"), "BM this is no bitmap at all");
    LoadMediaPicture(f.back.folder(), "noise.BMP", target, path);
    ExpectUnchanged(target);
    LoadMediaPicture(f.back.folder(), "missing.BMP", target, path);
    ExpectUnchanged(target);
    LoadMediaPicture(f.back.folder(), "missing.BM_", target, path);
    ExpectUnchanged(target);
}

// Packed pictures that are no files: a named pipe, a link to one, a packed file larger than
// memory, under a long name (copied first) and a three-character one (expanded in place).
// Each is skipped without blocking and without being read whole, and no copy of it stays.
TEST_F(LoadMediaPictureTest, PackedNamesThatAreNoPicturesAreSkippedWithoutBlocking) {
    const BlockingWatch watch(20);
    const QByteArray szdd("SZDD\x88\xF0\x27\x33" "A\0\x10\0\0\0", 14);
    for (OutsideKind kind : kOutsideKinds) {
        for (const char* name : {"NEPIPE.BM_", "ab_"}) {
            SCOPED_TRACE(std::string(OutsideKindName(kind)) + " as " + name);
            ASSERT_TRUE(MakeOutsideFile(kind, f.back.file(name), szdd));
            target = Marked();
            const int64_t before = BytesReadSoFar();
            EXPECT_TRUE(LoadMediaPicture(f.back.folder(), name, target, path));
            EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
            ExpectUnchanged(target);
            EXPECT_FALSE(QFile::exists(Expanded()));
            QString code, title;
            ReadMediaTitle(f.back.file(name), code, title);
            EXPECT_EQ(code.size(), 12);
            EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
        }
    }
}

// The title trailer of a file larger than memory is read where it stands, and only there.
TEST(ReadMediaTitle, ATrailerBehindAHugeFileIsReadWithoutReadingTheFile) {
    TempFolder t;
    const QString path = t.file("NEHUGE.BMP");
    const int64_t at = 0xF0000000;  // as far as the header's 32-bit size field reaches
    QByteArray head("BM", 2);
    for (int i = 0; i < 4; ++i) head.append(char((at >> (8 * i)) & 255));
    ASSERT_TRUE(MakeSparseFile(path, kTerabyte, head));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(at));
        f.write(Trailer("ZNR", "Far Out"));
    }
    const int64_t before = BytesReadSoFar();
    QString code, title;
    ReadMediaTitle(path, code, title);
    EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
    EXPECT_EQ(code, QString("ZNR         "));
    EXPECT_EQ(title, QString("Far Out"));
}

TEST_F(LoadMediaPictureTest, TwoPackedPicturesInARowLeaveOneTemporaryFileShowingTheSecond) {
    if (!HaveMscompress()) GTEST_SKIP() << "mscompress is not installed";
    WriteFixture(f.back.file("one.bmp"), BmpBytes(10, 10, Qt::red));
    WriteFixture(f.back.file("two.bmp"), BmpBytes(20, 10, Qt::green));
    ASSERT_TRUE(Mscompress(f.back.file("one.bmp")) && Mscompress(f.back.file("two.bmp")));
    LoadMediaPicture(f.back.folder(), "one.bmp_", target, path);
    LoadMediaPicture(f.back.folder(), "two.bmp_", target, path);
    EXPECT_EQ(Width(target), 20);
    EXPECT_EQ(GetPixel(target, 1, 1), RGB(0, 255, 0));
    // Comparing the whole list shows both that the second expansion reused the name and that
    // nothing else was left behind.
    EXPECT_EQ(ScrTmpFiles(f.temp.path()), QStringList({TempFileName}));
}

// The same name and bytes load as a picture 21 wide in the test of unpacked files, so only the
// abandoned cycle can account for the refusal.
TEST_F(LoadMediaPictureTest, AnAbandonedCycleLoadsNothing) {
    WriteFixture(f.back.file("NESEA.BM_"), BmpBytes(21, 13, Qt::blue));
    AbandonCycle();
    EXPECT_FALSE(LoadMediaPicture(f.back.folder(), "NESEA.BM_", target, path));
    ExpectUnchanged(target);
}

TEST_F(LoadMediaPictureTest, WithoutATemporaryNamePackedFilesAreNotExpanded) {
    WriteFixture(f.back.file("NESEA.BM_"), BmpBytes(21, 13, Qt::blue));
    TempFileName.clear();
    LoadMediaPicture(f.back.folder(), "NESEA.BM_", target, path);
    ExpectUnchanged(target);
    // Looks at all files, not just ScrTmp*, because the intermediate tempex.tmp must not be
    // written either.
    EXPECT_TRUE(QDir(f.temp.path()).entryList(QDir::Files).isEmpty());
}

TEST(ReadMediaTitle, JpegTitlesComeFromTheName) {
    struct Case { const char* path; const char* code; const char* title; };
    // None of these files is created: the name alone is used. The first two letters are the code
    // and the rest up to the extension is the title, but a space right after the code means that
    // there is no title. The dot in "/m.d/" must not be taken for the start of the extension.
    const Case cases[] = {
        {"/m/XXMy Place.jpg", "XX", "My Place"},
        {"/m/XX My Place.jpg", "XX", ""},
        {"/m.d/ALAlpine Morning.JPG", "AL", "Alpine Morning"},
        {"/m/NE.jpg", "NE", ""},
    };
    for (const Case& c : cases) {
        QString code = "?", title = "?";
        ReadMediaTitle(c.path, code, title);
        EXPECT_EQ(code, QString(c.code)) << c.path;
        EXPECT_EQ(title, QString(c.title)) << c.path;
    }
}

TEST(ReadMediaTitle, BitmapTrailersStandAtTheDeclaredSize) {
    TempFolder t;
    const QByteArray bmp = BmpBytes(9, 7, Qt::gray);
    const QByteArray trailer = Trailer("ZNR XKL", "   Fjord Crossing  ");
    struct Case { QByteArray bytes; const char* code; const char* title; };
    // The trailer is sought at the size the bitmap header declares, not at the end of the file, so
    // bytes behind it do no harm. A code is padded to 12 characters and a title trimmed. A
    // declared size of 0xFFFFFFFF lies far past the end and must count as no trailer; read as a
    // signed number it would be -1.
    const Case cases[] = {
        {bmp + trailer, "ZNR XKL     ", "Fjord Crossing"},
        {bmp + trailer + "behind the trailer", "ZNR XKL     ", "Fjord Crossing"},
        {bmp + trailer.left(63), "            ", ""},  // one byte short: no trailer
        {bmp, "            ", ""},
        {"BM", "            ", ""},
        {QByteArray("BM\xff\xff\xff\xff", 6) + trailer, "            ", ""},
        {"\xf0\xe9t\xe9" + QByteArray(60, ' '), "            ", ""},
    };
    for (const Case& c : cases) {
        const QString path = WriteFixture(t.file("X.BMP"), c.bytes);
        QString code, title;
        ReadMediaTitle(path, code, title);
        EXPECT_EQ(code, QString(c.code)) << c.bytes.size();
        EXPECT_EQ(title, QString(c.title)) << c.bytes.size();
    }
    // Trailer text is Windows-1252.
    WriteFixture(t.file("Y.BMP"), bmp + Trailer("", "Caf\xe9 \x80 Terrace"));
    QString code, title;
    ReadMediaTitle(t.file("Y.BMP"), code, title);
    // Byte 0x80 tells the encodings apart: it is the euro sign in Windows-1252 but a control
    // character in Latin-1.
    EXPECT_EQ(title, QString::fromUtf8("Café € Terrace"));
    // Both texts still hold the values from Y.BMP, so this also shows that a file that can't be
    // read clears them.
    ReadMediaTitle(t.file("absent.BMP"), code, title);
    EXPECT_EQ(code, QString(12, ' '));
    EXPECT_TRUE(title.isEmpty());
}

TEST(DeleteFiles, RemovesTheShowsTemporaryFilesOnly) {
    TempFolder t;
    Touch(t.folder(), {"ScrTmpQZ.tmp", "ScrTmpAB.tmp", "tempex.tmp", "keep.bmp"});
    DeleteFiles(t.folder() + "ScrTmpQZ.tmp");
    DeleteFiles(t.folder() + "ScrTmp*.*");
    DeleteFiles(t.folder() + "nothing*.*");
    // A folder that does not exist must be passed over quietly, like the pattern above that
    // matches nothing.
    DeleteFiles(t.file("gone/") + "ScrTmp*.*");
    EXPECT_EQ(QDir(t.path()).entryList(QDir::Files), QStringList({"keep.bmp", "tempex.tmp"}));
}

}  // namespace

namespace {

// A group in the SZDD format is one flag byte and eight two-byte references of up to 18 bytes
// each, so 17 packed bytes become 144: 240,000 groups take 4.08 MB and give 34.56 MB.
constexpr int kBombGroups = 240'000;  // 4 MB packed, 34 MB expanded

// Kilobytes of resident memory: the peak since ResetPeakMemory, and now.
qint64 StatusKb(const char* field) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // A line such as "VmRSS:   1234 kB" loses the field name and the blanks, and its first word
    // gives 1234.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(strlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}
// Writing 5 to clear_refs makes Linux set the recorded peak, VmHWM, back to the present use.
// Without it an earlier, higher peak would hide the growth being measured.
bool ResetPeakMemory() {
    QFile f("/proc/self/clear_refs");
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}
// How far the peak rose above the memory in use when `work` began, in megabytes.
template <typename Work>
double PeakGrowthMb(Work work) {
    if (!ResetPeakMemory()) return -1;
    const qint64 before = StatusKb("VmRSS:");
    work();
    return double(StatusKb("VmHWM:") - before) / 1024.0;
}

}  // namespace

// A packed file never grows beyond what its header declares, nor beyond what the largest
// picture needs, and never in memory whole: a small file must not take the show's memory.
TEST_F(LoadMediaPictureTest, ExpansionIsBoundedWhileItRuns) {
    // At four bytes a pixel, 100 million pixels take 400,000,000 bytes; the file header adds 14,
    // the info header 40 and the title trailer 64.
    static_assert(kMaxExpandedBytes >= 400'000'000 + 14 + 40 + 64, "a 100-million-pixel bitmap fits");
    const QByteArray bomb = PackedBlanks(0x80000000u, kBombGroups);  // declares 2 GB
    const QByteArray shortBomb = PackedBlanks(1 << 20, kBombGroups);  // declares 1 MB, holds 34
    // Must come before any measurement: PeakGrowthMb gives -1 when the reset fails, and that would
    // pass every limit below.
    if (!ResetPeakMemory()) GTEST_SKIP() << "the peak memory cannot be measured here";
    struct Case { const char* what; QByteArray packed; int64_t limit; bool ok; qsizetype size; };
    // Too large a declared length is refused outright, as with 1,048,576 bytes against a limit of
    // 524,288. Data that runs past an acceptable length is no error: the output ends at the
    // declared size and the surplus is dropped.
    const Case cases[] = {
        {"declared beyond the bound", bomb, kMaxExpandedBytes, false, 0},
        {"data beyond the declared length", shortBomb, kMaxExpandedBytes, true, 1 << 20},
        {"declared beyond a smaller bound", shortBomb, 1 << 19, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray out = "untouched";
        bool ok = false;
        const double growth = PeakGrowthMb([&] { ok = ExpandPacked(c.packed, out, c.limit); });
        // Less than half of the 34 MB the data would fill, so expanding it whole before cutting it
        // would be noticed.
        EXPECT_LT(growth, 16.0);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(out.size(), c.size);
            EXPECT_EQ(out, QByteArray(c.size, ' '));
        } else {
            EXPECT_EQ(out, "untouched");
        }
    }
    // Through the show's own path: the file is streamed and its copies stay small.
    WriteFixture(f.back.file("BOMB.BM_"), bomb);
    WriteFixture(f.back.file("SHORT.BM_"), shortBomb);
    const double growth = PeakGrowthMb([&] {
        LoadMediaPicture(f.back.folder(), "BOMB.BM_", target, path);
        LoadMediaPicture(f.back.folder(), "SHORT.BM_", target, path);
    });
    EXPECT_LT(growth, 16.0);
    ExpectUnchanged(target);  // 1 MB of blanks is no picture
    // SHORT.BM_ was loaded last, so both temporary files are checked against it and not against
    // the refused BOMB.BM_.
    EXPECT_EQ(QFileInfo(Expanded()).size(), 1 << 20);  // the copy holds what was declared
    EXPECT_EQ(QFileInfo(f.temp.file("tempex.tmp")).size(), shortBomb.size());
}

// Another user's links under the temporary names: the files they point to stay as they
// are, and the packed picture is still shown.
TEST_F(LoadMediaPictureTest, TemporaryCopiesNeverWriteThroughALink) {
    TempFolder victim;
    const QString precious = WriteFixture(victim.file("precious.txt"), "keep me");
    const QString precious2 = WriteFixture(victim.file("precious2.txt"), "keep me too");
    // QFile::link takes the existing file first and the name of the new link second, so both
    // temporary names now lead into the other folder.
    ASSERT_TRUE(QFile::link(precious, f.temp.file("tempex.tmp")));
    ASSERT_TRUE(QFile::link(precious2, Expanded()));
    const QByteArray picture = BmpBytes(21, 13, Qt::blue);
    WriteFixture(f.back.file("NESEA.BM_"), picture);  // not packed: copied as it is

    ASSERT_TRUE(LoadMediaPicture(f.back.folder(), "NESEA.BM_", target, path));
    EXPECT_EQ(Width(target), 21);
    EXPECT_EQ(Read(precious), "keep me");
    EXPECT_EQ(Read(precious2), "keep me too");
    // Each link must have been replaced by a regular file that neither the group nor others may
    // read.
    for (const QString& copy : {f.temp.file("tempex.tmp"), Expanded()}) {
        SCOPED_TRACE(copy.toStdString());
        const QFileInfo info(copy);
        EXPECT_FALSE(info.isSymLink());
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    }
    EXPECT_EQ(Read(Expanded()), picture);
}

// An end signal stops an expansion where it is, so the program ends at once; once the
// signal has been handled, expansions work again.
TEST(ExpandPacked, AnEndSignalStopsTheExpansion) {
    // Static, so that the lambda can count without capturing anything.
    static int handled = 0;
    CatchEndSignals([](int) { ++handled; });
    const QByteArray bomb = PackedBlanks(20 << 20, kBombGroups / 2);
    QByteArray out = "untouched";
    // raise returns only after the signal handler has run, so the signal is already pending on the
    // next line.
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_TRUE(EndSignalPending());
    EXPECT_FALSE(ExpandPacked(bomb, out));
    EXPECT_EQ(out, "untouched");
    // The callback runs from the event loop, and handling the signal also ends the pending state
    // that stopped the expansion.
    ProcessPendingEvents();
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(EndSignalPending());
    // Ten groups can give 1,440 bytes, enough for the 1,000 declared, so this expansion succeeds
    // unless the signal still blocks it.
    EXPECT_TRUE(ExpandPacked(PackedBlanks(1000, 10), out));
    EXPECT_EQ(out.size(), 1000);
    ReleaseEndSignals();
}
