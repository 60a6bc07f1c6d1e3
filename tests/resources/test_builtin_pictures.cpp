// SPDX-License-Identifier: MIT
// The built-in pictures: the night pattern pixel by pixel, the logo's key colour and
// margin, the tile's ground colour, the preview size. Each is saved as a PNG in the build
// folder (builtin-pictures/) for a look by eye.
#include "resources/builtin_pictures.h"

#include "platform/picture_load.h"
#include "platform/show_surfaces.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

constexpr Colour kKey = RGB(255, 0, 255);

TEST(BuiltInPictures, NightPatternIsExact) {
    LoadBuiltInPictures();
    const char* const rows[8] = {"KMKKKBMK", "KBKMKMKM", "MKMKMKKK", "KMKKKBMK",
                                 "KBKMKMKM", "MKMKMKKK", "KMKKKBMK", "KBKMKMKM"};
    ASSERT_EQ(Width(P8x8pat[0]), 8);
    ASSERT_EQ(Height(P8x8pat[0]), 8);
    int keys = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Colour expected = rows[y][x] == 'M' ? kKey : rows[y][x] == 'B' ? RGB(102, 51, 0) : RGB(0, 0, 0);
            EXPECT_EQ(GetPixel(P8x8pat[0], x, y), expected) << x << "," << y;
            keys += expected == kKey;
        }
    EXPECT_EQ(keys, 21);
    EXPECT_EQ(Width(P8x8pat[1]), 8);
    EXPECT_EQ(Height(P8x8pat[1]), 8);
}

TEST(BuiltInPictures, LogoStandsOnTheKeyColourWithAMarginTheLogoPainterKeeps) {
    LoadBuiltInPictures();
    const int w = Width(PAbout), h = Height(PAbout);
    ASSERT_GT(w, 200);
    ASSERT_GT(h, 80);
    EXPECT_EQ(GetPixel(PAbout, 0, 0), kKey);
    // The logo painter leaves out the last five columns and four rows of the sprite box.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x < 3 || y < 3 || x >= w - 6 || y >= h - 5) {
                ASSERT_EQ(GetPixel(PAbout, x, y), kKey) << x << "," << y;
            }
        }
    int drawn = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) drawn += GetPixel(PAbout, x, y) != kKey;
    EXPECT_GT(drawn, w * h / 4);
}

TEST(BuiltInPictures, TileIsDarkSoTitlesAreGold) {
    LoadBuiltInPictures();
    const Colour c = GetPixel(tile, 1, 1);
    EXPECT_LT((RedOf(c) + GreenOf(c) + BlueOf(c)) / 3, 125);
    EXPECT_GE(Width(tile), 32);
    EXPECT_GE(Height(tile), 32);
}

TEST(BuiltInPictures, PreviewIsDrawnAtAnySizeAndSaved) {
    LoadBuiltInPictures();
    DrawPreviewPicture(320, 240);
    EXPECT_EQ(Width(PBPreview), 320);
    EXPECT_EQ(Height(PBPreview), 240);
    const QString out = QStringLiteral(VO_BINARY_DIR "/builtin-pictures/");
    QDir().mkpath(out);
    SavePicture(PBPreview, out + "preview.png");
    SavePicture(PAbout, out + "logo.png");
    SavePicture(tile, out + "tile.png");
    DrawPreviewPicture(152, 112);
    EXPECT_EQ(Width(PBPreview), 152);
    EXPECT_EQ(Height(PBPreview), 112);
    SavePicture(PBPreview, out + "preview-small.png");
    DrawPreviewPicture(0, 0);  // nothing to draw: the picture stays
    EXPECT_EQ(Width(PBPreview), 152);
}

}  // namespace
