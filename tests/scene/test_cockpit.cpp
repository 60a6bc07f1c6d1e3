// SPDX-License-Identifier: MIT
// Cockpit scenes: the sky band of bitmap and JPEG cockpits, the JPEG companion, the sky laid
// into the windows, the captions and the scene as the cycle composes it.
#include "scene/cockpit.h"

#include "core/paths.h"
#include "platform/picture_load.h"
#include "product/content.h"
#include "scene/background.h"
#include "scene/sprites.h"
#include "scene/test_cockpit_fixtures.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

constexpr Colour kKey = RGB(0, 255, 0);
constexpr Colour kFrame = RGB(90, 92, 100);
constexpr Colour kSky = RGB(40, 150, 250);

// A 640 x 480 bitmap cockpit: a frame with a wide window from row 60 to 349 (reaching past
// the band 98..302 of its trailer both ways) and a small window in the panel below it.
QImage BitmapCockpit() {
    QImage image = FilledImage(640, 480, kFrame);
    FillRect(image, 40, 60, 560, 290, kKey);
    FillRect(image, 300, 400, 40, 30, kKey);
    image.setPixelColor(0, 0, QColourOf(kKey));
    return image;
}

// What the scene must hold: the stretched cockpit, with the sky (the sky picture stretched
// into the band) exactly where the cockpit is key-coloured inside the band.
Surface ExpectedScene(const QImage& cockpit, const Surface& skyStretched, int top, int bottom) {
    Surface source = SurfaceOf(cockpit), expected;
    CreateSurface(expected, Width(Display), Height(Display));
    StretchBlt(expected, 0, 0, Width(expected), Height(expected), source, 0, 0, Width(source), Height(source), SRCCOPY);
    const Colour key = GetPixel(source, 0, 0);
    SetPixel(expected, 0, 0, key);
    for (int y = std::max(0, top); y < std::min(bottom, Height(expected)); ++y)
        for (int x = 0; x < Width(expected); ++x)
            if (GetPixel(expected, x, y) == key) SetPixel(expected, x, y, GetPixel(skyStretched, x, y));
    return expected;
}

std::string FirstDifference(const Surface& a, const Surface& b) {
    if (Width(a) != Width(b) || Height(a) != Height(b)) return "sizes differ";
    for (int y = 0; y < Height(a); ++y)
        for (int x = 0; x < Width(a); ++x)
            if (GetPixel(a, x, y) != GetPixel(b, x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

struct CockpitTest : ::testing::Test {
    CockpitFolders f;
    int16_t top = 0, horizon = 0, bottom = 0;
    bool loaded = false;
    void TearDown() override { SeedRandom(uint32_t(MonotonicMs())); }
};

// ---- The sky band ----

TEST_F(CockpitTest, BitmapBandComesFromTheTrailerWidenedAndScaled) {
    struct Case {
        const char* title;
        int top, horizon, bottom;
    };
    const Case cases[] = {
        {"0100    0300", 157, 294, 483},  // 98..302 and 184 in picture pixels, times 1.6
        {nullptr, -3, 0, 3},              // no trailer: -2..2, practically no sky
        {"", -3, 0, 3},                   // an empty title reads as no numbers
        {"00 5    04 0", 5, 30, 67},      // blanks are ignored: 3..42, horizon 19
    };
    for (const Case& c : cases) {
        f.Write("LK20TEST.CPT", BitmapWithTrailer(BitmapCockpit(), c.title));
        ASSERT_TRUE(PrepareCockpit("LK20TEST.CPTA", top, horizon, bottom, loaded));
        EXPECT_TRUE(loaded);
        EXPECT_EQ(top, c.top) << (c.title ? c.title : "none");
        EXPECT_EQ(horizon, c.horizon) << (c.title ? c.title : "none");
        EXPECT_EQ(bottom, c.bottom) << (c.title ? c.title : "none");
        EXPECT_EQ(CurrentBackground, "LK20TEST.CPTA");
        EXPECT_EQ(Width(Pbox[kSceneSurface]), 1024);
        EXPECT_EQ(Height(Pbox[kSceneSurface]), 768);
        EXPECT_EQ(Width(Pbox[kCockpitSprite]), 1024);
        EXPECT_EQ(Height(Pbox[kCockpitMask]), 768);
    }
}

TEST(BandFromCockpitName, NumbersBetweenHashDashAndDot) {
    struct Case {
        const char* name;
        bool found;
        int top, bottom;
    };
    const Case cases[] = {
        {"Deck#120-340.JCP", true, 120, 340},
        {"Cockpit#10-200.JCP", true, 10, 200},
        {"Deck#12.5-99.5.JCP", true, 12, 99},  // up to the next "." after the "-"; half to even
        {"Deck# 80 - 4 00.JCP", true, 80, 400},  // blanks are ignored
        {"Deck#-340.JCP", true, 0, 340},       // no number reads as 0
        {"Deck.JCP", false, 7, 9},
        {"Deck##.JCP", false, 7, 9},
        {"Deck-10#20.JCP", false, 7, 9},      // the "-" must come after the "#"
        {"Deck#20-30", false, 7, 9},          // and a "." after the "-"
    };
    for (const Case& c : cases) {
        int16_t top = 7, bottom = 9;
        EXPECT_EQ(BandFromCockpitName(c.name, top, bottom), c.found) << c.name;
        EXPECT_EQ(top, c.top) << c.name;
        EXPECT_EQ(bottom, c.bottom) << c.name;
    }
}

// A JPEG cockpit of 800 x 400 whose windows, painted in colours near magenta, are made exact
// by its companion (written as a ".GIF"; the loader reads the format from the content).
struct JpegCockpitTest : CockpitTest {
    QImage jpeg = FilledImage(800, 400, kFrame), companion = FilledImage(800, 400, RGB(255, 255, 255));
    void SetUp() override {
        for (int y = 50; y < 250; ++y)
            for (int x = 100; x < 700; ++x) jpeg.setPixelColor(x, y, QColor(240 + (x % 16), (x + y) % 24, 250 - (y % 12)));
        FillRect(companion, 100, 50, 600, 200, kCockpitWindowColour);
        FillRect(companion, 380, 50, 40, 200, RGB(0, 0, 0));  // a window post drawn crisply by the companion
    }
    void WriteCockpit(const QString& name) {
        f.Write(name + ".JCP", Encoded(jpeg, "JPEG", 70));
        f.Write(name + ".GIF", Encoded(companion, "PNG"));
    }
};

TEST_F(JpegCockpitTest, BandFromTheNameOrTheWholeHeight) {
    WriteCockpit("Deck#120-340");
    ASSERT_TRUE(PrepareCockpit("Deck#120-340.JCPA", top, horizon, bottom, loaded));
    EXPECT_TRUE(loaded);
    // 120..340 and 212 in picture pixels, times 768 / 400.
    EXPECT_EQ(top, 230);
    EXPECT_EQ(horizon, 407);
    EXPECT_EQ(bottom, 653);

    WriteCockpit("Deck");
    ASSERT_TRUE(PrepareCockpit("Deck.JCPA", top, horizon, bottom, loaded));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(horizon, 323);  // round(168 * 1.92)
    EXPECT_EQ(bottom, 768);
}

TEST_F(JpegCockpitTest, CompanionMakesTheWindowsExactlyMagenta) {
    WriteCockpit("Deck");
    Surface decoded;
    ASSERT_TRUE(LoadPicture(decoded, f.back.file("Deck.JCP")));
    ComposeJpegCockpit(f.back.file("Deck.JCP"), top, bottom, loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(Width(Pbox[kLoadSurface]), 800);
    ASSERT_EQ(Height(Pbox[kLoadSurface]), 400);
    int nearMagenta = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 800; ++x) {
            const Colour c = GetPixel(Pbox[kLoadSurface], x, y);
            const Colour mark = ColourOfPixel(companion.pixel(x, y));
            const Colour want = x == 0 && y == 0                ? kCockpitWindowColour
                                : mark == RGB(255, 255, 255) ? GetPixel(decoded, x, y)
                                                              : mark;
            ASSERT_EQ(c, want) << x << "," << y;
            const Colour own = GetPixel(decoded, x, y);
            if (c == kCockpitWindowColour && own != kCockpitWindowColour) ++nearMagenta;
        }
    EXPECT_GT(nearMagenta, 100000);  // the JPEG's own window pixels were not magenta

    // Through PrepareCockpit the windows become the key colour of the display-sized pair.
    ASSERT_TRUE(PrepareCockpit("Deck.JCPA", top, horizon, bottom, loaded));
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 0, 0), kCockpitWindowColour);
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 300, 200), kCockpitWindowColour);
    EXPECT_EQ(GetPixel(Pbox[kCockpitMask], 300, 200), RGB(0, 0, 0));    // a window: the mask lets through
    EXPECT_EQ(GetPixel(Pbox[kCockpitSprite], 300, 200), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(Pbox[kCockpitMask], 512, 200), RGB(255, 255, 255));  // the post: cockpit
    EXPECT_EQ(GetPixel(Pbox[kCockpitSprite], 512, 200), RGB(0, 0, 0));
}

TEST_F(JpegCockpitTest, CompanionOfAnotherSizeIsFittedToThePicture) {
    f.Write("Deck.JCP", Encoded(jpeg, "JPEG", 70));
    f.Write("Deck.gif", Encoded(companion.scaled(400, 200), "PNG"));
    ComposeJpegCockpit(f.back.file("Deck.JCP"), top, bottom, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(GetPixel(Pbox[kLoadSurface], 300, 150), kCockpitWindowColour);
    EXPECT_EQ(GetPixel(Pbox[kLoadSurface], 690, 240), kCockpitWindowColour);
    EXPECT_NE(GetPixel(Pbox[kLoadSurface], 750, 300), kCockpitWindowColour);
}

// A companion of many colours side by side (no runs worth holding) and one of wide runs give
// the same rule: the companion's pixel wherever it is not white, the picture's elsewhere.
TEST_F(JpegCockpitTest, EveryCompanionReplacesThePictureWhereverItIsNotWhite) {
    for (const bool speckled : {false, true}) {
        SCOPED_TRACE(speckled ? "speckled" : "drawn");
        QImage mark = companion;
        if (speckled)
            for (int y = 0; y < 400; ++y)
                for (int x = 0; x < 800; ++x)
                    if ((x + y) % 3) mark.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 255));
        f.Write("Deck.JCP", Encoded(jpeg, "JPEG", 70));
        f.Write("Deck.GIF", Encoded(mark, "PNG"));
        Surface decoded;
        ASSERT_TRUE(LoadPicture(decoded, f.back.file("Deck.JCP")));
        ComposeJpegCockpit(f.back.file("Deck.JCP"), top, bottom, loaded);
        ASSERT_TRUE(loaded);
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 800; ++x) {
                const Colour m = ColourOfPixel(mark.pixel(x, y));
                const Colour want = x == 0 && y == 0 ? kCockpitWindowColour
                                    : m == RGB(255, 255, 255) ? GetPixel(decoded, x, y)
                                                              : m;
                ASSERT_EQ(GetPixel(Pbox[kLoadSurface], x, y), want) << x << "," << y;
            }
    }
}

TEST_F(JpegCockpitTest, MissingOrDamagedPartsLeaveTheCockpitUnloaded) {
    // Whatever the load surface held before must not stand in for the cockpit.
    const QByteArray damaged = Encoded(jpeg, "JPEG").left(3000);
    struct Case {
        const char* what;
        bool writeJpeg, writeCompanion;
        QByteArray jpegBytes;
    };
    const Case cases[] = {
        {"no companion", true, false, Encoded(jpeg, "JPEG")},
        {"no picture", false, true, {}},
        {"damaged picture", true, true, damaged},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        Settings.BackFolder = folder.folder();
        if (c.writeJpeg) WriteFixture(folder.file("Deck.JCP"), c.jpegBytes);
        if (c.writeCompanion) WriteFixture(folder.file("Deck.gif"), Encoded(companion, "PNG"));
        Pbox[kLoadSurface] = SurfaceOf(FilledImage(800, 400, RGB(255, 0, 255)));
        ASSERT_TRUE(PrepareCockpit("Deck.JCPA", top, horizon, bottom, loaded));
        EXPECT_FALSE(loaded) << c.what;
    }
}

TEST_F(CockpitTest, UndecodableBitmapCockpitIsNotLoaded) {
    f.Write("LK20TEST.CPT", QByteArray("BM this is not a picture"));
    Pbox[kLoadSurface] = SurfaceOf(BitmapCockpit());
    ASSERT_TRUE(PrepareCockpit("LK20TEST.CPTA", top, horizon, bottom, loaded));
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(PrepareCockpit("NOSUCH.CPTA", top, horizon, bottom, loaded));
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(PrepareCockpit(QString(), top, horizon, bottom, loaded));
    EXPECT_FALSE(loaded);
}

TEST_F(CockpitTest, PackedBitmapCockpitReadsItsBandFromTheExpandedCopy) {
    const QString packer = QStandardPaths::findExecutable("mscompress");
    if (packer.isEmpty()) GTEST_SKIP() << "mscompress is not installed";
    f.Write("LK20TEST.CPT", BitmapWithTrailer(BitmapCockpit(), "0100    0300"));
    ASSERT_EQ(QProcess::execute(packer, {f.back.file("LK20TEST.CPT")}), 0);  // writes LK20TEST.CPT_
    QFile::remove(f.back.file("LK20TEST.CPT"));
    ASSERT_TRUE(FileExists(f.back.file("LK20TEST.CPT_")));
    ASSERT_TRUE(PrepareCockpit("LK20TEST.CPT_A", top, horizon, bottom, loaded));
    EXPECT_TRUE(loaded);
    EXPECT_EQ(top, 157);
    EXPECT_EQ(horizon, 294);
    EXPECT_EQ(bottom, 483);
}

// ---- The sky in the windows ----

TEST_F(CockpitTest, SkyShowsExactlyWhereTheCockpitIsKeyColouredInsideTheBand) {
    f.Write("LK20TEST.CPT", BitmapWithTrailer(BitmapCockpit(), "0100    0300"));
    f.Write("CLEAR.SKY", Encoded(FilledImage(300, 100, kSky), "BMP"));
    ASSERT_TRUE(PrepareCockpit("LK20TEST.CPTA", top, horizon, bottom, loaded));
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(PaintSkyBand("CLEAR.SKYA", top, bottom));
    Surface sky = SurfaceOf(FilledImage(1024, 768, kSky));
    const Surface expected = ExpectedScene(BitmapCockpit(), sky, top, bottom);
    EXPECT_EQ(FirstDifference(Pbox[kSceneSurface], expected), "");
    // The window reaches past the band: above and below it the key colour stays.
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 500, top - 1), kKey);
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 500, top), kSky);
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 500, bottom - 1), kSky);
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 500, bottom), kKey);
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 512, 660), kKey);  // the panel's window lies outside the band
    EXPECT_EQ(CurrentBackground, "LK20TEST.CPTA, CLEAR.SKYA");
}

TEST_F(CockpitTest, SkyFileIsStretchedWholeAndSkyPicturesGiveAStripOfFourStarts) {
    f.Write("LK20TEST.CPT", BitmapWithTrailer(BitmapCockpit(), "0100    0300"));
    f.Write("NUMBERED.SKY", Encoded(NumberedImage(64, 400, 1), "BMP"));
    f.Write("XXSKYNUMBERED.BMP", Encoded(NumberedImage(64, 400, 2), "BMP"));
    ASSERT_TRUE(PrepareCockpit("LK20TEST.CPTA", top, horizon, bottom, loaded));
    // Band 157..483 (326 rows) of 768: a strip of round(326 / 1.92) = 170 rows, spare 230.
    const int x = 500;
    ASSERT_EQ(GetPixel(Pbox[kSceneSurface], x, 200), kKey);

    ASSERT_TRUE(PrepareCockpit("LK20TEST.CPTA", top, horizon, bottom, loaded));
    ASSERT_TRUE(PaintSkyBand("NUMBERED.SKYA", top, bottom));
    EXPECT_EQ(RowOfNumbered(GetPixel(Pbox[kSceneSurface], x, top)), 0);
    EXPECT_EQ(RowOfNumbered(GetPixel(Pbox[kSceneSurface], x, bottom - 1)), 399);
    EXPECT_EQ(BlueOf(GetPixel(Pbox[kSceneSurface], x, top)) & 15, 1);

    // Painting the band again over the finished scene paints the same windows anew.
    std::set<int> starts;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SeedRandom(seed);
        ASSERT_TRUE(PaintSkyBand("XXSKYNUMBERED.BMPA", top, bottom));
        const int first = RowOfNumbered(GetPixel(Pbox[kSceneSurface], x, top));
        const int last = RowOfNumbered(GetPixel(Pbox[kSceneSurface], x, bottom - 1));
        EXPECT_EQ(last - first, 169) << first;
        starts.insert(first);
    }
    EXPECT_EQ(starts, (std::set<int>{0, 58, 115, 172}));  // round(57.5 k), halves to even
}

TEST_F(CockpitTest, StripTallerThanThePictureIsLimitedToIt) {
    // A band taller than the display, as a "##" cockpit on a screen taller than the window.
    CockpitFolders::SetDisplay(400, 300);
    f.Write("XXSKYNUMBERED.BMP", Encoded(NumberedImage(64, 200, 3), "BMP"));
    CreateSurface(Pbox[kSceneSurface], 400, 300);
    Pbox[kCockpitSprite].BackColor = RGB(255, 255, 255);  // no cockpit in the way
    CreateSurface(Pbox[kCockpitSprite], 400, 300);
    Pbox[kCockpitMask].BackColor = RGB(0, 0, 0);
    CreateSurface(Pbox[kCockpitMask], 400, 300);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SeedRandom(seed);
        ASSERT_TRUE(PaintSkyBand("XXSKYNUMBERED.BMPA", 0, 600));
        // The whole picture is stretched over the 600 rows: row 0 from row 0, every row
        // from inside the picture.
        EXPECT_EQ(RowOfNumbered(GetPixel(Pbox[kSceneSurface], 10, 0)), 0);
        EXPECT_EQ(RowOfNumbered(GetPixel(Pbox[kSceneSurface], 10, 299)), 99);
    }
}

TEST_F(CockpitTest, UnreadableSkyGivesTheBuiltInSkyNotAStalePicture) {
    f.Write("LK20TEST.CPT", BitmapWithTrailer(BitmapCockpit(), "0100    0300"));
    f.Write("BROKEN.SKY", QByteArray("GIF89a broken"));
    ASSERT_TRUE(PrepareCockpit("LK20TEST.CPTA", top, horizon, bottom, loaded));
    Pbox[kLoadSurface] = SurfaceOf(FilledImage(640, 480, RGB(255, 0, 0)));
    ASSERT_TRUE(PaintSkyBand("BROKEN.SKYA", top, bottom));
    const Colour high = GetPixel(Pbox[kSceneSurface], 500, top), low = GetPixel(Pbox[kSceneSurface], 500, bottom - 1);
    EXPECT_NE(high, kKey);
    EXPECT_GT(BlueOf(high), RedOf(high));  // blue sky, paler to the horizon
    EXPECT_GT(RedOf(low), RedOf(high));
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 500, top - 1), kKey);
    EXPECT_EQ(CurrentBackground, "LK20TEST.CPTA, BROKEN.SKYA");
}

// ---- Captions ----

TEST(CockpitCaption, FamilyCaptionHashCaptionSuffixAndFixedCaption) {
    struct Case {
        const char* cockpit;
        const char* title;
        const char* codes;
    };
    const QString before = "Glacier Pass", beforeCodes = "QHXAL ";
    const Case cases[] = {
        {"LK20LARK.CPTA", "Lark 200 flight deck", "V20VBJ"},
        {"IB70IBIS.CPTA", "Ibis flight deck", "V61V71V75"},
        {"TN40DECK.CPTA", kCockpitFixedCaption, "V40V50"},  // a family, but no model name
        {"Deck#120-340.JCPA", "Deck", "QHXAL "},
        {"IB60 Ibis 600##.JCPA", "IB60 Ibis 600", "V61V71V75"},
        {"#10-200.JCPA", "", "QHXAL "},
        // No family row: title and codes stay as the scene before left them.
        {"XXXXLARK.CPTA", "Glacier Pass flight deck", "QHXAL "},
        {"Tern 500 cockpit.JCPA", "Glacier Pass flight deck", "QHXAL "},  // any letter case
        {"lk20LARK.CPTA", "Glacier Pass flight deck", "QHXAL "},          // keys compare exactly
        {"ZZZZ.CPTA", kCockpitFixedCaption, "QHXAL "},
        {"", kCockpitFixedCaption, "QHXAL "},
    };
    for (const Case& c : cases) {
        QString title = before, codes = beforeCodes;
        CockpitCaption(c.cockpit, title, codes);
        EXPECT_EQ(title, c.title) << c.cockpit;
        EXPECT_EQ(codes, c.codes) << c.cockpit;
    }
}

}  // namespace
