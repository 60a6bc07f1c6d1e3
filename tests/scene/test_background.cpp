// SPDX-License-Identifier: MIT
// Background composition: the staggered tile pattern, the logo painter, the placements of
// a picture, the random walk with the hold key, and the logo screen.
#include "platform/picture_load.h"
#include "scene/background_fixture.h"
#include "scene/test_sprites_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Logo pixels of this colour are not drawn: where one falls, the tests below expect the target's
// green to show through.
constexpr Colour kKey = RGB(255, 0, 255);
constexpr Colour kRed = RGB(220, 20, 20);
constexpr Colour kGreen = RGB(20, 160, 40);

// Rounds towards minus infinity for a positive b, where the built-in division rounds towards zero.
// With tiles 16 wide, -1 gives -((1 + 15) / 16) = -1, so the column left of the centred tile is
// not merged with column 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// The remainder that goes with FloorDiv, so it stays in 0 to b - 1 for negative a too: Mod(-1, 16)
// = -1 + 16 = 15, the tile's last column.
int Mod(int a, int b) { return a - FloorDiv(a, b) * b; }

TEST(TileFill, OneTileIsCentredAndColumnsAreStaggeredByHalfATile) {
    // (target, tile, where the centred tile's corner lands)
    struct Case { int W, H, tw, th, cx, cy; };
    // A corner is half the room left over: (100 - 16) / 2 = 42 and (60 - 10) / 2 = 25. Halves go
    // to the even neighbour, which is why 42.5 gives 42 but 25.5 gives 26.
    const Case cases[] = {
        {100, 60, 16, 10, 42, 25},
        {1024, 768, 84, 60, 470, 354},
        {7, 5, 16, 10, -4, -2},     // smaller than the tile: -4.5 and -2.5 round to even
        {16, 10, 16, 10, 0, 0},
        {101, 61, 16, 10, 42, 26},  // 42.5 and 25.5 round to even
    };
    for (const Case& c : cases) {
        const Surface picture = Numbered(c.tw, c.th, 9);
        Surface target = Filled(c.W, c.H, kRed);
        TileFill(picture, target);
        EXPECT_EQ(target.BackColor, GetPixel(picture, 1, 1));
        // Holds the first wrong position and ends both loops, so a broken pattern gives one
        // message per case and not up to 786432 of them.
        std::string wrong;
        for (int y = 0; y < c.H && wrong.empty(); ++y)
            for (int x = 0; x < c.W && wrong.empty(); ++x) {
                const int column = FloorDiv(x - c.cx, c.tw);
                // Odd columns sit half a tile higher. In the first case x = 41 lies in column -1,
                // whose tiles start from 25 - 5 = 20. The test is != 0 and not == 1 because -1 % 2
                // is -1 in C++.
                const int top = c.cy - (column % 2 != 0 ? c.th / 2 : 0);
                const Colour expected = GetPixel(picture, Mod(x - c.cx, c.tw), Mod(y - top, c.th));
                if (GetPixel(target, x, y) != expected)
                    wrong = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(wrong, "") << c.W << "x" << c.H << " with " << c.tw << "x" << c.th;
    }
}

// With no tile to repeat, all 20 pixels turn white; the red that was there before must not
// survive.
TEST(TileFill, AnEmptyTileOnlyClearsTheTarget) {
    Surface picture;
    Surface target = Filled(5, 4, kRed);
    TileFill(picture, target);
    EXPECT_EQ(PixelsOf(target), std::vector<Colour>(20, RGB(255, 255, 255)));
}

using PaintLogoTest = SceneGlobals;

TEST_F(PaintLogoTest, DrawsThreeRightAndTwoBelowAndLeavesTheLastColumnsAndRowsOut) {
    PAbout = Filled(12, 10, kRed);
    SetPixel(PAbout, 0, 0, kKey);
    DisplayWidth = 40;  // the logo centres on the display, not on the target
    DisplayHeight = 30;
    struct Case { int x, qIn, left, top; };
    for (const Case& c : {Case{0, 0, 15, 11}, Case{25, 20, 25, 10}}) {
        Surface target = Filled(60, 50, kGreen);
        int32_t q = c.qIn;
        PaintLogo(target, c.x, q, 1);
        EXPECT_EQ(q, c.top + 8);  // the region is 10 x 8: the logo's size less 2
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) {
                const int i = x - c.left - 3, j = y - c.top - 2;
                const bool red = i >= 0 && i <= 6 && j >= 0 && j <= 5 && (i | j) != 0;
                EXPECT_EQ(GetPixel(target, x, y), red ? kRed : kGreen) << x << "," << y;
            }
        EXPECT_EQ(Width(Pbox[kFlightScratch]), Width(P8x8pat[1]));
        EXPECT_EQ(Height(Pbox[kFlightScratch]), Height(P8x8pat[1]));
    }
}

TEST_F(PaintLogoTest, ScaledLogoKeepsItsPlaceRule) {
    PAbout = Filled(102, 42, kRed);
    // A key block, so the shrunk logo keeps a key corner whichever pixel the scaling takes.
    for (int i = 0; i < 4; ++i) SetPixel(PAbout, i % 2, i / 2, kKey);
    DisplayWidth = 800;
    DisplayHeight = 600;
    Surface target = Filled(800, 600, kGreen);
    int32_t q = 100;
    PaintLogo(target, 25, q, 0.5f);
    EXPECT_EQ(q, 500 + 20);  // top 600 - 100, height round(40 x 0.5)
    EXPECT_EQ(GetPixel(target, 25 + 3, 500 + 2), kGreen);  // the key corner
    EXPECT_EQ(GetPixel(target, 25 + 4, 500 + 2), kRed);
    EXPECT_EQ(GetPixel(target, 25 + 2, 500 + 5), kGreen);  // margin
    EXPECT_EQ(Width(Pbox[kSpriteSurface]), 51 + 6);
    EXPECT_EQ(Height(Pbox[kMaskSurface]), 21 + 6);
}

class ComposeBackgroundTest : public BackgroundFolderTest {
protected:
    void SetUp() override {
        BackgroundFolderTest::SetUp();
        // The placements of the stretching mode, drawn with the raster operation's pixels.
        Settings.KeepProportions = 0;
        Settings.SmoothPictures = false;
        tile = Numbered(16, 10, 33);
        UseDisplay(1024, 768);
    }
    // Writes a picture into the background folder and lists it under its name; returns its
    // entry.
    QString AddPicture(const QString& name, const Surface& picture) {
        EXPECT_TRUE(SavePicture(picture, folder.file(name)));
        return List(name);
    }
    Surface LogoScreen() {
        Surface expected = Filled(Width(Display), Height(Display), 0);
        TileFill(tile, expected);
        int32_t q = 0;
        PaintLogo(expected, 0, q, 1);
        return expected;
    }
};

TEST_F(ComposeBackgroundTest, PlacesPicturesByStretchRatioAndSize) {
    struct Case { int pw, ph, dw, dh; bool stretch; int left, top, w, h; bool tiled; int y; };
    const Case cases[] = {
        {640, 480, 1280, 800, true, 0, 0, 1280, 800, false, 0},    // 4:3 fills even 16:10
        {1250, 1000, 1024, 768, true, 0, 0, 1024, 768, false, 0},  // 1.25 is within the tolerance
        {1920, 1080, 1024, 768, true, -170, 0, 1365, 768, true, 0},
        {1500, 1000, 1024, 768, true, -64, 0, 1152, 768, true, 0},
        {300, 600, 1024, 768, true, 320, 0, 384, 768, true, 0},    // portrait, tiled bands
        {400, 300, 1024, 768, false, 312, 234, 400, 300, true, 234},
        {1600, 1200, 1024, 768, false, -288, -216, 1600, 1200, true, 0},
    };
    Settings.BackMode = 1;
    int n = 0;
    for (const Case& c : cases) {
        UseDisplay(c.dw, c.dh);
        Settings.StretchToFit = c.stretch;
        const Surface picture = Numbered(c.pw, c.ph, 100 + n);
        QString entry = AddPicture(QString("EUPLACE%1.BMP").arg(n++), picture);
        const QString listed = entry;
        ASSERT_TRUE(Compose(entry));

        Surface expected = Filled(c.dw, c.dh, RGB(0, 0, 0));
        if (c.tiled) TileFill(tile, expected);
        StretchBlt(expected, c.left, c.top, c.w, c.h, picture, 0, 0, c.pw, c.ph, SRCCOPY);
        EXPECT_EQ(FirstDifference(Pbox[kSceneSurface], expected), "") << c.pw << "x" << c.ph;
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(entry, listed);
        EXPECT_EQ(CurrentBackground, listed);
        EXPECT_EQ(SceneCounters.LastBackground, listed);
        EXPECT_EQ(code, QString(12, ' '));  // a bitmap without a trailer
    }
}

// A photograph-like picture: smooth gradients under a few large flat blocks.
Surface Photo(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Cells of 97 x 61 pixels, with every fifth diagonal of them flat red. The hard edges
            // make a shifted picture stand out, while the gradients change little when scaled
            // down.
            const bool block = (x / 97 + y / 61) % 5 == 0;
            img.setPixel(x, y, block ? qRgb(230, 40, 30) : qRgb(40 + 180 * x / w, 60 + 150 * y / h, 200 - 120 * (x + y) / (w + h)));
        }
    Surface s;
    s.Pixels = img;
    return s;
}

TEST_F(ComposeBackgroundTest, AJpegOfSeveralTimesTheDisplayIsDecodedSmallerAndPlacedAsWhole) {
    // Placement as for the whole picture; `loaded` is the width it is decoded at.
    struct Case { int pw, ph; bool stretch; int left, top, w, h; bool tiled; int loaded; };
    const Case cases[] = {
        {1280, 960, true, 0, 0, 320, 240, false, 320},        // four times the display: 1/4
        {1283, 720, true, -54, 0, 428, 240, true, 642},       // wide, fitted to the height: 1/2
        {640, 1280, true, 100, 0, 120, 240, true, 160},       // portrait with bands: 1/4
        {600, 450, true, 0, 0, 320, 240, false, 600},         // less than twice: whole
        {1280, 960, false, -480, -360, 1280, 960, true, 1280}, // at its own size: whole
    };
    UseDisplay(320, 240);
    Settings.BackMode = 1;
    int n = 0;
    for (const Case& c : cases) {
        Settings.StretchToFit = c.stretch;
        const QString name = QString("EUBIG%1.jpg").arg(n++);
        const std::string label = name.toStdString();
        QString entry = AddPicture(name, Photo(c.pw, c.ph));
        ASSERT_TRUE(Compose(entry)) << label;
        EXPECT_EQ(Width(Pbox[kLoadSurface]), c.loaded) << label;
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, std::max(c.top, 0)) << label;

        // The scene as the whole decode composes it.
        Surface whole;
        ASSERT_TRUE(LoadPicture(whole, folder.file(name)));
        Surface expected = Filled(320, 240, RGB(0, 0, 0));
        if (c.tiled) TileFill(tile, expected);
        StretchBlt(expected, c.left, c.top, c.w, c.h, whole, 0, 0, c.pw, c.ph, SRCCOPY);
        if (c.loaded == c.pw) {
            EXPECT_EQ(FirstDifference(Pbox[kSceneSurface], expected), "") << label;
            continue;
        }
        // The bands beside the picture are the tile pattern to the pixel; the picture is
        // close to the whole one's (a DCT scale averages where the shrink picks a pixel).
        const QRect picture = QRect(c.left, c.top, c.w, c.h) & QRect(0, 0, 320, 240);
        int64_t sum = 0, count = 0;
        std::string band;
        for (int py = 0; py < 240; ++py)
            for (int px = 0; px < 320; ++px) {
                const Colour got = GetPixel(Pbox[kSceneSurface], px, py), want = GetPixel(expected, px, py);
                if (!picture.contains(px, py)) {
                    if (got != want && band.empty()) band = std::to_string(px) + "," + std::to_string(py);
                    continue;
                }
                for (int shift : {0, 8, 16}) sum += std::abs(int((got >> shift) & 255) - int((want >> shift) & 255));
                count += 3;
            }
        EXPECT_EQ(band, "") << label;
        EXPECT_LT(double(sum) / double(count), 3.0) << label;
    }
}

TEST_F(ComposeBackgroundTest, JpegTitleAndCodeComeFromTheName) {
    Settings.BackMode = 1;
    ProductData.PairCodes = "QHXEUZNRME";  // "EU" is a region of the product data
    QString entry = AddPicture("EUMy Place.jpg", Numbered(64, 48, 1));
    ASSERT_TRUE(Compose(entry));
    EXPECT_EQ(code, "EU");
    EXPECT_EQ(BackTitle, "My Place");
}

TEST_F(ComposeBackgroundTest, RandomModeWalksTheListAndHoldKeepsTheBackground) {
    Settings.BackMode = 3;
    const QString a = AddPicture("EUA.BMP", Numbered(8, 6, 1));
    const QString b = AddPicture("EUB.BMP", Numbered(8, 6, 2));
    const QString c = AddPicture("EUC.BMP", Numbered(8, 6, 3));
    QString entry = "ignored in random mode";
    // The first scene must ignore this index and begin with the first picture.
    SceneCounters.BackgroundIndex = 2;  // left over from an earlier show
    FirstScene = true;
    QStringList seen;
    for (int scene = 0; scene < 4; ++scene) {
        ASSERT_TRUE(Compose(entry));
        seen << entry;
        // Later scenes go on from the counter, through b and c and back to a.
        FirstScene = false;
    }
    EXPECT_EQ(seen, (QStringList{a, b, c, a}));
    // Slot 0 is the placeholder; a was shown in scenes 0 and 3, so it has 2.
    EXPECT_EQ(MediaLists.BackgroundShown, (std::vector<int16_t>{0, 2, 1, 1}));

    HoldBackground = true;
    for (int scene = 0; scene < 2; ++scene) {
        ASSERT_TRUE(Compose(entry));
        EXPECT_EQ(entry, a);
    }
    HoldBackground = false;
    ASSERT_TRUE(Compose(entry));
    EXPECT_EQ(entry, b);  // the walk goes on where it stood
}

TEST_F(ComposeBackgroundTest, HoldKeepsTheLastBackgroundInTheOtherModesToo) {
    const QString a = AddPicture("EUA.BMP", Numbered(8, 6, 1));
    const QString b = AddPicture("EUB.BMP", Numbered(8, 6, 2));
    Settings.BackMode = 1;
    QString entry = a;
    ASSERT_TRUE(Compose(entry));
    HoldBackground = true;
    // From here the passed entry b would be used, as the next test shows; the hold has to win and
    // write a back into it.
    Settings.Associate = 2;
    Settings.BackMode = 3;
    for (int scene = 0; scene < 2; ++scene) {
        entry = b;  // what the aircraft chose
        ASSERT_TRUE(Compose(entry));
        EXPECT_EQ(entry, a);
    }
}

TEST_F(ComposeBackgroundTest, AircraftChoosingTheBackgroundUsesTheEntryPassedIn) {
    Settings.BackMode = 3;
    Settings.Associate = 2;
    AddPicture("EUA.BMP", Numbered(8, 6, 1));
    const QString b = AddPicture("ASB.BMP", Numbered(8, 6, 2));
    QString entry = b;
    ASSERT_TRUE(Compose(entry));
    EXPECT_EQ(entry, b);
    // No count goes up, because the walk is not consulted when the aircraft chooses, even in
    // random mode.
    EXPECT_EQ(MediaLists.BackgroundShown, (std::vector<int16_t>{0, 0, 0}));
}

TEST_F(ComposeBackgroundTest, LogoScreenWithoutPictures) {
    struct Case { int16_t mode; bool listed; QString entry; };
    const Case cases[] = {{0, true, "EUA.BMPA"}, {3, false, ""}, {1, true, ""}};
    for (const Case& c : cases) {
        MediaLists = MediaListsRecord();
        if (c.listed) AddPicture("EUA.BMP", Numbered(8, 6, 1));
        Settings.BackMode = c.mode;
        QString entry = c.entry;
        x = 7;
        y = 9;
        ASSERT_TRUE(Compose(entry));
        EXPECT_EQ(entry, "Logo");
        EXPECT_EQ(code, "Logo");
        EXPECT_EQ(CurrentBackground, "LOGO");
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 9);
        EXPECT_EQ(FirstDifference(Pbox[kSceneSurface], LogoScreen()), "") << c.mode;
    }
}

TEST_F(ComposeBackgroundTest, UndecodablePictureGivesTheLogoScreenNamingTheFile) {
    Settings.BackMode = 1;
    QString good = AddPicture("EUGOOD.BMP", Numbered(200, 150, 1));
    ASSERT_TRUE(Compose(good));  // leaves its picture on the load surface
    WriteFixture(folder.file("EUBAD.BMP"), QByteArray("BM but nothing a decoder accepts"));
    QString entry = "EUBAD.BMPA";
    ASSERT_TRUE(Compose(entry));
    EXPECT_EQ(entry, "Logo");
    EXPECT_EQ(CurrentBackground, "EUBAD.BMPA");
    EXPECT_EQ(FirstDifference(Pbox[kSceneSurface], LogoScreen()), "");
}

TEST_F(ComposeBackgroundTest, LogoScreenFollowsTheDisplaySize) {
    Settings.BackMode = 0;
    Pbox[kSceneSurface] = Filled(640, 480, 0);
    UseDisplay(800, 500);  // a framed window that was resized
    QString entry;
    ASSERT_TRUE(Compose(entry));
    EXPECT_EQ(Width(Pbox[kSceneSurface]), 800);
    EXPECT_EQ(Height(Pbox[kSceneSurface]), 500);
}

}  // namespace
