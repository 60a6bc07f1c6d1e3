// SPDX-License-Identifier: MIT
// Picture loading: format by content, exact pixels, and a surface left alone on any failure.
#include "platform/surface.h"

#include "common/fixtures.h"
#include "common/outside_files.h"
#include "platform/picture_load.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// A 6 x 4 picture in a few flat colours, black and white included.
QImage TestImage() {
    QImage img(6, 4, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 255), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 30, 60)};
    // Colours run in pairs along a row and shift by one from row to row: row 0 uses entries 0, 1
    // and 2, and row 1 uses 1, 2 and 3.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) img.setPixel(x, y, colours[(x / 2 + y) % 4]);
    return img;
}

QByteArray Encoded(const QImage& img, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, quality);
    return bytes;
}

// Qt writes no GIF, so the tests make their own: a global palette, and LZW codes of 9 bits
// with a clear code before the table would grow, each pixel sent as its own literal.
QByteArray Gif(const QImage& img) {
    // The palette fills in order of first appearance, and each index is kept in one byte, so the
    // colours are exact only for pictures of up to 256 of them.
    QVector<QRgb> palette;
    QByteArray indices;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QRgb c = img.pixel(x, y) | 0xFF000000u;
            qsizetype i = palette.indexOf(c);
            if (i < 0) { i = palette.size(); palette << c; }
            indices += char(i);
        }
    QByteArray g("GIF89a");
    auto le16 = [&](int v) { g += char(v & 255); g += char(v >> 8); };
    le16(img.width());
    le16(img.height());
    g += char(0xF7);  // global table of 256 colours
    g += char(0);
    g += char(0);
    // The header promises 256 entries, so unused ones are filled with black; a shorter table would
    // shift everything after it.
    for (int i = 0; i < 256; ++i) {
        QRgb c = i < palette.size() ? palette[i] : 0;
        g += char(qRed(c)); g += char(qGreen(c)); g += char(qBlue(c));
    }
    g += char(0x2C);
    le16(0); le16(0); le16(img.width()); le16(img.height());
    g += char(0);
    g += char(8);  // minimum code size
    QByteArray data;
    uint32_t acc = 0;
    int bits = 0;
    // Packs codes lowest bit first, as GIF expects. The opening 256 emits byte 0x00 and leaves one
    // bit set; a following index 0 then emits 0x01 and leaves two bits. At most 7 bits wait
    // between calls, so acc cannot overflow.
    auto put = [&](int code) {
        acc |= uint32_t(code) << bits;
        bits += 9;
        while (bits >= 8) { data += char(acc & 255); acc >>= 8; bits -= 8; }
    };
    int sinceClear = 0;
    put(256);
    for (char i : indices) {
        // After a clear, the decoder's next free code is 258. The first literal adds no entry and
        // the other 249 add codes 258 to 506, so the width stays at 9 bits below 512.
        if (sinceClear == 250) { put(256); sinceClear = 0; }
        put(uint8_t(i));
        ++sinceClear;
    }
    put(257);
    // The end code rarely finishes on a byte boundary. The 6 x 4 picture takes 26 codes, 234 bits,
    // so its last 2 bits need a 30th byte.
    if (bits > 0) data += char(acc & 255);
    // GIF data travels in blocks of at most 255 bytes, each behind its length byte; the zero byte
    // after the loop ends the chain.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        QByteArray block = data.mid(at, 255);
        g += char(block.size());
        g += block;
    }
    g += char(0);
    g += char(0x3B);
    return g;
}

Surface Before() {
    Surface s;
    // Set before CreateSurface, which fills the new pixels with BackColor; the corner checked
    // later depends on it.
    s.BackColor = RGB(1, 2, 3);
    CreateSurface(s, 3, 3);
    SetPixel(s, 1, 1, RGB(9, 8, 7));
    return s;
}

// Checks the size, one background pixel and the one drawn pixel, so a surface that was recreated
// or cleared fails even if its size is still 3 x 3.
void ExpectUnchanged(const Surface& s) {
    ASSERT_EQ(Width(s), 3);
    ASSERT_EQ(Height(s), 3);
    EXPECT_EQ(GetPixel(s, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(s, 1, 1), RGB(9, 8, 7));
}

TEST(LoadPicture, ReadsEachFormatByContentWithExactColours) {
    TempFolder tmp;
    const QImage img = TestImage();
    struct Case { const char* name; QByteArray bytes; };
    const Case cases[] = {
        {"picture.bmp", Encoded(img, "BMP")},
        {"bitmap.jpg", Encoded(img, "BMP")},  // the extension does not matter
        {"anim.bmp", Gif(img)},
        {"image.gif", Encoded(img, "PNG")},
    };
    for (const Case& c : cases) {
        // Starts from a filled 3 x 3 surface, so the 6 x 4 size below shows that the old pixels
        // were replaced.
        Surface s = Before();
        ASSERT_TRUE(LoadPicture(s, WriteFixture(tmp.file(c.name), c.bytes))) << c.name;
        ASSERT_EQ(Width(s), 6);
        ASSERT_EQ(Height(s), 4);
        EXPECT_FALSE(s.Monochrome);
        EXPECT_EQ(s.Pixels.format(), QImage::Format_RGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(GetPixel(s, x, y), ColourFromPixel(img.pixel(x, y))) << c.name << " " << x << "," << y;
    }
}

TEST(LoadPicture, ReadsJpegWithItsColoursClose) {
    TempFolder tmp;
    QImage img(32, 32, QImage::Format_RGB32);
    const QRgb quadrants[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 255, 255), qRgb(0, 0, 0)};
    // Each quadrant is 16 pixels square and lines up with JPEG's 8 pixel blocks, so no block mixes
    // two colours.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) img.setPixel(x, y, quadrants[(x / 16) + 2 * (y / 16)]);
    Surface s = Before();
    ASSERT_TRUE(LoadPicture(s, WriteFixture(tmp.file("photo.dat"), Encoded(img, "JPEG", 95))));
    ASSERT_EQ(Width(s), 32);
    for (int q = 0; q < 4; ++q) {
        // Samples the middle of each quadrant, for example (24, 8) for q = 1, away from the
        // borders.
        Colour got = GetPixel(s, 8 + 16 * (q % 2), 8 + 16 * (q / 2)), want = ColourFromPixel(quadrants[q]);
        EXPECT_NEAR(RedOf(got), RedOf(want), 12) << q;
        EXPECT_NEAR(GreenOf(got), GreenOf(want), 12) << q;
        EXPECT_NEAR(BlueOf(got), BlueOf(want), 12) << q;
    }
}

TEST(LoadPicture, FindsTheFileIgnoringLetterCase) {
    TempFolder tmp;
    WriteFixture(tmp.file("Pics/sunset.bmp"), Encoded(TestImage(), "BMP"));
    Surface s = Before();
    // Both the folder and the file name differ in case from what was written, so matching only the
    // last part of the path would not be enough.
    EXPECT_TRUE(LoadPicture(s, tmp.file("PICS/SUNSET.BMP")));
    EXPECT_EQ(Width(s), 6);
}

TEST(LoadPicture, TransparentPartsShowTheBackColour) {
    TempFolder tmp;
    QImage img(2, 1, QImage::Format_ARGB32);
    // The clear pixel holds black underneath, so a loader that merely dropped the alpha would give
    // RGB(0, 0, 0) instead of the back colour.
    img.setPixel(0, 0, qRgba(0, 0, 0, 0));
    img.setPixel(1, 0, qRgba(10, 20, 30, 255));
    Surface s = Before();
    ASSERT_TRUE(LoadPicture(s, WriteFixture(tmp.file("t.png"), Encoded(img, "PNG"))));
    EXPECT_EQ(GetPixel(s, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(s, 1, 0), RGB(10, 20, 30));
}

TEST(LoadPicture, FailuresLeaveTheSurfaceAsItWas) {
    TempFolder tmp;
    const QImage big = QImage(64, 48, QImage::Format_RGB32);
    QImage noisy = big;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) noisy.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) & 255));
    // Keeps the first half, so the signature survives and loading has to fail on the missing data,
    // not on an unknown format.
    auto cut = [](QByteArray b) { return b.left(b.size() / 2); };
    // A bitmap header that declares 30000 x 30000 pixels and holds none of them.
    QByteArray huge = Encoded(QImage(2, 2, QImage::Format_RGB32), "BMP");
    // A BMP stores width at byte 18 and height at byte 22, four bytes each, low byte first: 30000
    // becomes 30 75 00 00 in hex. The GIF below holds the same number in two bytes each, at 6 and
    // 8.
    for (int i = 0; i < 4; ++i) {
        huge[18 + i] = char((30000 >> (8 * i)) & 255);
        huge[22 + i] = char((30000 >> (8 * i)) & 255);
    }
    QByteArray gifHuge = Gif(TestImage());
    gifHuge[6] = char(0x30); gifHuge[7] = char(0x75); gifHuge[8] = char(0x30); gifHuge[9] = char(0x75);
    struct Case { const char* name; QByteArray bytes; };
    const Case cases[] = {
        {"empty.bmp", QByteArray()},
        {"noise.bmp", QByteArray("BM this is not a picture at all, only words") + QByteArray(300, '\x17')},
        {"text.jpg", QByteArray("hello")},
        {"cut.jpg", cut(Encoded(noisy, "JPEG", 90))},
        {"cut.bmp", cut(Encoded(noisy, "BMP"))},
        {"cut.gif", cut(Gif(noisy))},
        {"cut.png", cut(Encoded(noisy, "PNG"))},
        {"huge.bmp", huge},
        {"huge.gif", gifHuge},
    };
    for (const Case& c : cases) {
        Surface s = Before();
        EXPECT_FALSE(LoadPicture(s, WriteFixture(tmp.file(c.name), c.bytes))) << c.name;
        ExpectUnchanged(s);
    }
    // One surface goes through a missing file, a folder and a null path in turn, so harm done by
    // any of them would still show at the end.
    Surface s = Before();
    EXPECT_FALSE(LoadPicture(s, tmp.file("missing.bmp")));
    EXPECT_FALSE(LoadPicture(s, tmp.path()));
    EXPECT_FALSE(LoadPicture(s, QString()));
    ExpectUnchanged(s);
}

// A header that declares far more than the file holds: the decoders would work through
// the declared size (15 s for a GIF frame of 65535 x 65535 behind a 16 x 16 screen) or
// fill the missing data with grey, so such a file is skipped before it is decoded.
TEST(LoadPicture, FilesHoldingLessThanTheirHeadersDeclareAreSkipped) {
    TempFolder tmp;
    auto le16At = [](QByteArray& b, qsizetype at, int v) {
        b[at] = char(v & 255);
        b[at + 1] = char(v >> 8);
    };
    auto be16At = [](QByteArray& b, qsizetype at, int v) {
        b[at] = char(v >> 8);
        b[at + 1] = char(v & 255);
    };
    // The GIF's only frame (its descriptor behind the 13-byte header and 768-byte palette).
    QByteArray giantFrame = Gif(TestImage());
    le16At(giantFrame, 6, 16);
    le16At(giantFrame, 8, 16);
    ASSERT_EQ(giantFrame[781], char(0x2C));
    le16At(giantFrame, 786, 65535);
    le16At(giantFrame, 788, 65535);
    // A frame within the pixel limit but larger than its screen is a picture all the same.
    QByteArray wideFrame = Gif(TestImage());
    le16At(wideFrame, 6, 2);
    le16At(wideFrame, 8, 2);
    // A whole JPEG of 8 x 8 pixels whose frame header declares 10000 x 10000.
    QByteArray shortJpeg = Encoded(QImage(8, 8, QImage::Format_RGB32), "JPEG");
    const qsizetype sof = shortJpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    be16At(shortJpeg, sof + 5, 10000);
    be16At(shortJpeg, sof + 7, 10000);
    ASSERT_LT(shortJpeg.size(), 2000);
    struct Case { const char* name; QByteArray bytes; bool loads; };
    const Case cases[] = {
        {"NEGIANT.GIF", giantFrame, false},
        {"NESHORT.JPG", shortJpeg, false},
        {"NEWIDE.GIF", wideFrame, true},
        {"NEWHOLE.JPG", Encoded(QImage(640, 480, QImage::Format_RGB32), "JPEG"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s = Before();
        EXPECT_EQ(LoadPicture(s, WriteFixture(tmp.file(c.name), c.bytes)), c.loads);
        if (!c.loads) ExpectUnchanged(s);
    }
}

// Pictures in a folder anyone may fill: a file larger than memory, a named pipe, a link to
// one, a bitmap over the pixel limit. Each is skipped like a damaged picture, without
// blocking and without being read whole; a link to a real picture still loads.
TEST(LoadPicture, OutsideFilesAreSkippedWithoutBlockingOrBeingReadWhole) {
    TempFolder tmp;
    const BlockingWatch watch(20);
    const QByteArray jpeg = Encoded(TestImage(), "JPEG");
    // 10800 x 10000 pixels of 24 bits: 324 MB of rows, 108 million pixels.
    QByteArray overLimit = Encoded(QImage(2, 2, QImage::Format_RGB888), "BMP");
    auto le32At = [&](qsizetype at, uint32_t v) {
        for (int i = 0; i < 4; ++i) overLimit[at + i] = char((v >> (8 * i)) & 255);
    };
    le32At(2, 54 + 324'000'000);
    le32At(18, 10800);
    le32At(22, 10000);
    ASSERT_EQ(overLimit[28], char(24));
    overLimit.truncate(54);
    for (OutsideKind kind : kOutsideKinds) {
        SCOPED_TRACE(OutsideKindName(kind));
        for (const char* name : {"NEHUGE.JPG", "NEHUGE.BMP"}) {
            const QString path = tmp.file(name);
            ASSERT_TRUE(MakeOutsideFile(kind, path, QByteArray(name).endsWith("JPG") ? jpeg : Encoded(TestImage(), "BMP")));
            Surface s = Before();
            const int64_t before = BytesReadSoFar();
            EXPECT_FALSE(LoadPicture(s, path)) << name;
            EXPECT_LT(BytesReadSoFar() - before, 1 << 20) << name;
            ExpectUnchanged(s);
        }
    }
    const QString bmp = tmp.file("NEOVER.BMP");
    ASSERT_TRUE(MakeSparseFile(bmp, 54 + 324'000'000, overLimit));
    Surface s = Before();
    const int64_t before = BytesReadSoFar();
    EXPECT_FALSE(LoadPicture(s, bmp));
    EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
    ExpectUnchanged(s);

    ASSERT_TRUE(QFile::link(WriteFixture(tmp.file("real.jpg"), jpeg), tmp.file("NELINK.JPG")));
    EXPECT_TRUE(LoadPicture(s, tmp.file("NELINK.JPG")));
    EXPECT_EQ(Width(s), TestImage().width());
}

// An 8-bit run-length coded bitmap of w x h pixels in four colours round the given stream,
// its header declaring `declared` bytes of data (the stream's length when -1); `behind`
// follows the data, as a title trailer does.
QByteArray Rle8Bitmap(int w, int h, const QByteArray& stream, int declared = -1, const QByteArray& behind = {}) {
    const QRgb palette[] = {qRgb(10, 20, 30), qRgb(200, 30, 60), qRgb(255, 255, 255), qRgb(20, 180, 90)};
    const uint32_t offset = 14 + 40 + 4 * 4, size = uint32_t(declared < 0 ? stream.size() : declared);
    QByteArray b;
    auto le16 = [&](uint32_t v) { b += char(v & 255); b += char((v >> 8) & 255); };
    auto le32 = [&](uint32_t v) { le16(v & 0xFFFF); le16(v >> 16); };
    b += "BM";
    le32(offset + uint32_t(stream.size() + behind.size()));
    le32(0);
    le32(offset);
    le32(40);
    le32(uint32_t(w));
    le32(uint32_t(h));
    le16(1);
    le16(8);
    le32(1);  // BI_RLE8
    le32(size);
    le32(2835);
    le32(2835);
    le32(4);
    le32(0);
    for (QRgb c : palette) { b += char(qBlue(c)); b += char(qGreen(c)); b += char(qRed(c)); b += char(0); }
    return b + stream + behind;
}

// Run-length coded bitmaps (what the sample pack's 4K bitmaps are) load with their exact
// pixels, a title trailer behind them or not. A stream that stops before the picture's end
// is refused like a cut-off file, with the surface untouched: the decoder alone would show
// the missing rows in the first colour and report success. The walk stays inside the data
// the header declares, so a trailer behind a cut stream is not taken for its rest.
TEST(LoadPicture, RunLengthBitmapsLoadWholeAndCutStreamsAreRefused) {
    TempFolder tmp;
    // Rows bottom-up: a literal group (odd, padded) and a run; a run of the whole row; runs of
    // three and of one; each row closed, then the end of the bitmap.
    const QByteArray bottom("\x00\x03\x01\x02\x01\x00\x02\x03\x00\x00", 10);
    const QByteArray middle("\x05\x02\x00\x00", 4);
    const QByteArray top("\x03\x01\x01\x03\x01\x00\x00\x00", 8);
    const QByteArray end("\x00\x01", 2);
    const QByteArray whole = bottom + middle + top + end;
    const QByteArray trailer(64, ' ');  // read as codes, spaces would be runs of 32
    struct Case { const char* name; QByteArray bytes; bool loads; };
    const Case cases[] = {
        {"whole.bmp", Rle8Bitmap(5, 3, whole), true},
        {"trailer.bmp", Rle8Bitmap(5, 3, whole, -1, trailer), true},
        {"noend.bmp", Rle8Bitmap(5, 3, bottom + middle + top.left(6)), true},  // last row whole, no end codes
        {"early.bmp", Rle8Bitmap(5, 3, bottom + end), true},  // the format lets the rest stay empty
        {"cut.bmp", Rle8Bitmap(5, 3, bottom + middle.left(2)), false},
        {"cuttrailer.bmp", Rle8Bitmap(5, 3, bottom + middle.left(2), -1, trailer), false},
        {"cutgroup.bmp", Rle8Bitmap(5, 3, QByteArray("\x00\xC8\x01\x02\x01\x00", 6)), false},  // 200 promised, 4 there
        {"cutjump.bmp", Rle8Bitmap(5, 3, bottom + QByteArray("\x00\x02", 2)), false},
        {"cutlastrow.bmp", Rle8Bitmap(5, 3, bottom + middle + top.left(4)), false},
        {"declaredshort.bmp", Rle8Bitmap(5, 3, whole, 12, trailer), false},
        {"declaredlong.bmp", Rle8Bitmap(5, 3, bottom, 4000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface s = Before();
        EXPECT_EQ(LoadPicture(s, WriteFixture(tmp.file(c.name), c.bytes)), c.loads);
        if (!c.loads) ExpectUnchanged(s);
    }
    Surface s;
    ASSERT_TRUE(LoadPicture(s, WriteFixture(tmp.file("exact.bmp"), Rle8Bitmap(5, 3, whole, -1, trailer))));
    ASSERT_EQ(Width(s), 5);
    ASSERT_EQ(Height(s), 3);
    const Colour red = RGB(200, 30, 60), white = RGB(255, 255, 255), green = RGB(20, 180, 90), dark = RGB(10, 20, 30);
    const Colour expected[3][5] = {{red, red, red, green, dark},
                                   {white, white, white, white, white},
                                   {red, white, red, green, green}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(GetPixel(s, x, y), expected[y][x]) << x << "," << y;
}

TEST(SavePicture, WritesWhatLoadsBack) {
    TempFolder tmp;
    Surface s;
    ASSERT_TRUE(LoadPicture(s, WriteFixture(tmp.file("a.bmp"), Encoded(TestImage(), "BMP"))));
    ASSERT_TRUE(SavePicture(s, tmp.file("out")));  // no known suffix: PNG
    Surface t;
    ASSERT_TRUE(LoadPicture(t, tmp.file("out")));
    EXPECT_EQ(t.Pixels, s.Pixels);
    // A surface that was never created has no pixels to write, so saving it must report failure.
    Surface empty;
    EXPECT_FALSE(SavePicture(empty, tmp.file("e.png")));
}

}  // namespace
