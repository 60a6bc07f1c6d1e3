// SPDX-License-Identifier: MIT
// Sprites and masks cut out by the key colour, their scaling and margin, and the aircraft
// loader with its caption, path code, scaling rule and fallback picture.
#include "scene/sprites.h"

#include "common/fixtures.h"
#include "media/catalogue.h"
#include "platform/picture_load.h"
#include "platform/show_surfaces.h"
#include "product/content.h"
#include "product/data_file.h"
#include "resources/builtin_pictures.h"
#include "scene/test_sprites_helpers.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace {

constexpr Colour kKey = RGB(255, 0, 255);
constexpr Colour kWhite = RGB(255, 255, 255);
constexpr Colour kBlack = RGB(0, 0, 0);

TEST(BuildSpriteAndMask, WhiteTopLeftPixelMakesWhiteTransparent) {
    Surface source = Filled(5, 3, kWhite);
    SetPixel(source, 1, 1, RGB(200, 10, 30));
    SetPixel(source, 2, 1, kBlack);
    SetPixel(source, 3, 2, RGB(254, 255, 255));  // near white is not the key
    Surface scratch, sprite, mask;
    BuildSpriteAndMask(kNoScaling, scratch, source, sprite, mask);

    Surface target = Numbered(5, 3, 77);
    const Surface before = target;
    DrawTransparent(target, 0, 0, sprite, mask);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const Colour src = GetPixel(source, x, y);
            EXPECT_EQ(GetPixel(target, x, y), src == kWhite ? GetPixel(before, x, y) : src)
                << x << "," << y;
            EXPECT_EQ(GetPixel(mask, x, y), src == kWhite ? kBlack : kWhite);
            EXPECT_EQ(GetPixel(sprite, x, y), src);  // the picture on white
        }
}

TEST(BuildSpriteAndMask, BlackWhiteAndColoursAreDrawnExactly) {
    Surface source = Filled(4, 2, kKey);
    const Colour drawn[] = {kBlack, kWhite, RGB(1, 2, 3), RGB(255, 0, 254), RGB(128, 128, 128)};
    for (int i = 0; i < 5; ++i) SetPixel(source, (i + 1) % 4, (i + 1) / 4, drawn[i]);
    Surface scratch, sprite, mask;
    BuildSpriteAndMask(kNoScaling, scratch, source, sprite, mask);
    for (Colour ground : {kBlack, kWhite, RGB(90, 160, 30)}) {
        Surface target = Filled(4, 2, ground);
        DrawTransparent(target, 0, 0, sprite, mask);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const Colour src = GetPixel(source, x, y);
                EXPECT_EQ(GetPixel(target, x, y), src == kKey ? ground : src) << x << "," << y;
            }
    }
}

TEST(BuildSpriteAndMask, NoScalingLeavesScratchUntouchedAndAddsNoMargin) {
    Surface source = Numbered(30, 20, 5);
    SetPixel(source, 0, 0, kKey);
    Surface scratch = Numbered(7, 9, 200);
    const std::vector<Colour> scratchBefore = PixelsOf(scratch);
    Surface sprite, mask;
    BuildSpriteAndMask(kNoScaling, scratch, source, sprite, mask);
    EXPECT_EQ(PixelsOf(scratch), scratchBefore);
    EXPECT_EQ(Width(sprite), 30);
    EXPECT_EQ(Height(sprite), 20);
    EXPECT_EQ(Width(mask), 30);
    EXPECT_EQ(Height(mask), 20);
}

TEST(BuildSpriteAndMask, ScaledPictureSitsInsideATransparentMargin) {
    // A key block in the corner, so the shrunk picture keeps a key corner whichever of the
    // pixels the scaling takes.
    Surface source = Filled(20, 10, kKey);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            if (x >= 2 || y >= 2) SetPixel(source, x, y, RGB(10 * x, 20 * y, 99));
    Surface sprite, mask;
    BuildSpriteAndMask(0.5f, source, source, sprite, mask);  // the source is its own scratch
    ASSERT_EQ(Width(sprite), 16);
    ASSERT_EQ(Height(sprite), 11);
    ASSERT_EQ(Width(mask), 16);
    ASSERT_EQ(Height(mask), 11);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 3 && x < 13 && y >= 2 && y < 7;
            if (!inside) {
                EXPECT_EQ(GetPixel(sprite, x, y), kWhite) << x << "," << y;
                EXPECT_EQ(GetPixel(mask, x, y), kBlack) << x << "," << y;
            }
        }
    // The scaled picture keeps its exact colours and its key corner stays transparent.
    EXPECT_EQ(GetPixel(mask, 3, 2), kBlack);
    EXPECT_EQ(GetPixel(sprite, 3, 2), kWhite);
    EXPECT_EQ(GetPixel(mask, 12, 6), kWhite);
    EXPECT_EQ(GetPixel(sprite, 12, 6) >> 16, 99u);
}

class LoadAircraftTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSettings = Settings;
        savedLists = MediaLists;
        savedWidth = DisplayWidth;
        savedHeight = DisplayHeight;
        // A screen taller than every picture here, so that only the width rule scales.
        DisplayHeight = 768;
        savedPath = ProductData.Path;
        ProductData.Path.clear();
        LoadBuiltInPictures();
        Settings.AircraftFolder = folder.folder();
        Settings.SecondAcPath.clear();
        MediaLists = MediaListsRecord();
        AircraftCaption = QStringLiteral("before");
    }
    void TearDown() override {
        Settings = savedSettings;
        MediaLists = savedLists;
        DisplayWidth = savedWidth;
        DisplayHeight = savedHeight;
        ProductData.Path = savedPath;
    }
    // A side view on the key colour, written under name in the aircraft folder and listed.
    void AddAircraft(const QString& name, int w, int h) {
        Surface picture = Filled(w, h, kKey);
        for (int y = h / 4; y < h * 3 / 4; ++y)
            for (int x = 2; x < w - 2; ++x) SetPixel(picture, x, y, RGB(230, 230, 240));
        ASSERT_TRUE(SavePicture(picture, folder.file(name + ".bmp")));
        QFile::rename(folder.file(name + ".bmp"), folder.file(name));
        if (MediaLists.AircraftList.isEmpty()) MediaLists.AircraftList << QString();
        MediaLists.AircraftList << name + "A";
        MediaLists.AircraftShown.assign(size_t(MediaLists.AircraftList.size()), 0);
        MediaLists.AircraftCount = int16_t(MediaLists.AircraftList.size() - 1);
    }
    TempFolder folder;
    SettingsRecord savedSettings;
    MediaListsRecord savedLists;
    int16_t savedWidth = 0, savedHeight = 0;
    QString savedPath;
    int32_t spriteWidth = 0, spriteHeight = 0;
    QString pathCode;
};

TEST_F(LoadAircraftTest, ScalesOnlyOnDisplaysUpTo1024PixelsWhenScalingIsOn) {
    AddAircraft("QHXV20UR.AXB", 200, 80);
    struct Case { int display; bool scaling; int w, h; };
    const Case cases[] = {
        {800, true, 162, 68},    // 156 x 62.5 -> 62, plus the margin
        {800, false, 206, 86},
        {1024, true, 206, 86},
        {1280, true, 206, 86},   // never scaled on wider displays
        {512, true, 106, 46},
    };
    for (const Case& c : cases) {
        DisplayWidth = int16_t(c.display);
        Settings.ScaleAircraftOn = c.scaling;
        int16_t index = 1;
        ASSERT_TRUE(LoadAircraft(index, spriteWidth, spriteHeight, pathCode));
        EXPECT_EQ(spriteWidth, c.w) << c.display << " " << c.scaling;
        EXPECT_EQ(spriteHeight, c.h) << c.display << " " << c.scaling;
        EXPECT_EQ(Width(Pbox[kMaskSurface]), c.w);
        EXPECT_EQ(Width(Pbox[kFlightScratch]), c.w);
        EXPECT_EQ(Height(Pbox[kFlightScratch]), c.h);
    }
    EXPECT_EQ(MediaLists.AircraftShown[1], 5);
}

TEST_F(LoadAircraftTest, APictureLargerThanTheScreenIsShrunkToFitIt) {
    // Flown at its own size, every frame would copy the whole picture and the flight
    // would hold the show on one scene for many minutes.
    AddAircraft("QHXV20UR.AXB", 2400, 600);
    DisplayWidth = 1200;
    DisplayHeight = 900;
    Settings.ScaleAircraftOn = false;
    int16_t index = 1;
    ASSERT_TRUE(LoadAircraft(index, spriteWidth, spriteHeight, pathCode));
    EXPECT_EQ(spriteWidth, 1200 + 6);
    EXPECT_EQ(spriteHeight, 300 + 6);
    // Scaling for a small screen still applies on top, and a tall picture fits the height.
    AddAircraft("QHXV20DR.AXB", 100, 1800);
    DisplayWidth = 800;
    DisplayHeight = 600;
    Settings.ScaleAircraftOn = true;
    index = 2;
    ASSERT_TRUE(LoadAircraft(index, spriteWidth, spriteHeight, pathCode));
    EXPECT_EQ(spriteHeight, 600 + 6);
    EXPECT_EQ(spriteWidth, 33 + 6);
}

TEST_F(LoadAircraftTest, CaptionAndPathCodeComeFromTheFileName) {
    const ModelNameRow& row = ModelNameTable[0];
    const QString type = QString::fromLatin1(row.Code).mid(1);
    AddAircraft("QHX" + type + "UR.AXB", 40, 20);
    AddAircraft("QHX" + type + ".AXB", 40, 20);
    DisplayWidth = 1280;
    int16_t index = 1;
    ASSERT_TRUE(LoadAircraft(index, spriteWidth, spriteHeight, pathCode));
    EXPECT_EQ(pathCode, "UR");
    // Without a data file the airline name is empty.
    EXPECT_EQ(AircraftCaption, " " + QString::fromLatin1(row.Name) + " (QHX" + type + "UR.AXBA)");
    index = 2;
    ASSERT_TRUE(LoadAircraft(index, spriteWidth, spriteHeight, pathCode));
    EXPECT_EQ(pathCode, "XX");
    index = 9;  // past the end of the list
    ASSERT_TRUE(LoadAircraft(index, spriteWidth, spriteHeight, pathCode));
    EXPECT_EQ(index, 1);
}

TEST_F(LoadAircraftTest, WithoutAPictureTheBuiltInLogoFlies) {
    DisplayWidth = 1280;
    int16_t index = 3;
    pathCode = "UR";
    ASSERT_TRUE(LoadAircraft(index, spriteWidth, spriteHeight, pathCode));
    EXPECT_EQ(pathCode, "XX");
    EXPECT_EQ(AircraftCaption, "before");
    EXPECT_EQ(spriteWidth, Width(PAbout) + 6);
    EXPECT_EQ(spriteHeight, Height(PAbout) + 6);

    // A file that cannot be decoded flies the built-in picture too, never the picture that
    // happened to be on the load surface.
    WriteFixture(folder.file("QHXV20UR.AXB"), QByteArray("not a picture at all"));
    MediaLists.AircraftList = QStringList{QString(), "QHXV20UR.AXBA"};
    MediaLists.AircraftShown.assign(2, 0);
    MediaLists.AircraftCount = 1;
    Pbox[kLoadSurface] = Filled(50, 30, RGB(1, 2, 3));
    index = 1;
    ASSERT_TRUE(LoadAircraft(index, spriteWidth, spriteHeight, pathCode));
    EXPECT_EQ(pathCode, "XX");
    EXPECT_EQ(spriteWidth, Width(PAbout) + 6);
    EXPECT_TRUE(AircraftCaption.endsWith("(QHXV20UR.AXBA)"));
}

TEST(ModelNameFor, TableRowLetterLTypesAndUnknownCodes) {
    for (const ModelNameRow& row : ModelNameTable)
        EXPECT_EQ(ModelNameFor(QString::fromLatin1(row.Code).mid(1)), QString::fromLatin1(row.Name));
    auto listed = [](const QString& code) {
        for (const ModelNameRow& row : ModelNameTable)
            if (code == QLatin1String(row.Code)) return true;
        return false;
    };
    const QString prefix(QChar::fromLatin1(kModelNamePrefix));
    ASSERT_FALSE(listed(prefix + "L9Q"));
    ASSERT_FALSE(listed(prefix + "Z9Q"));
    EXPECT_EQ(ModelNameFor("L9Q"), "");
    EXPECT_EQ(ModelNameFor("Z9Q"), prefix + "Z9Q");
}

}  // namespace
