// SPDX-License-Identifier: MIT
// The show in miniature: in a host's window smaller than a quarter of the screen the
// aircraft are loaded at the size they would have on a screen of the window's size.
#include "platform/picture_load.h"
#include "scene/miniature.h"
#include "scene/sprites.h"

#include "common/fixtures.h"
#include "media/catalogue.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "product/data_file.h"
#include "resources/builtin_pictures.h"
#include "settings/settings.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Miniature, AWindowOfLessThanAQuarterOfTheScreenScalesByItsWidth) {
    const struct {
        int w, h, sw, sh;
        float scale;
    } rows[] = {
        {634, 356, 1280, 800, 634.0f / 1280},  // XScreenSaver's preview pane
        {640, 400, 1280, 800, 1.0f},           // a quarter of the screen: the show's own size
        {639, 400, 1280, 800, 639.0f / 1280},
        {1280, 800, 1280, 800, 1.0f},
        {320, 240, 3840, 2160, 320.0f / 3840},
        {200, 700, 1280, 800, 200.0f / 1280},  // a narrow, tall pane
        {0, 0, 1280, 800, 1.0f},               // sizes not known yet
        {634, 356, 0, 0, 1.0f},
    };
    for (const auto& r : rows) EXPECT_FLOAT_EQ(MiniatureScaleFor(r.w, r.h, r.sw, r.sh), r.scale) << r.w << "x" << r.h;
}

TEST(Miniature, TheAircraftIsLoadedAtTheMiniaturesScale) {
    const SettingsRecord savedSettings = Settings;
    const MediaListsRecord savedLists = MediaLists;
    const int16_t savedWidth = DisplayWidth, savedHeight = DisplayHeight;
    const QString savedPath = ProductData.Path;
    ProductData.Path.clear();
    LoadBuiltInPictures();
    TempFolder folder;
    // A side view 200 x 80 on the key colour (its top-left pixel).
    Surface picture;
    ASSERT_TRUE(CreateSurface(picture, 200, 80));
    SetBackColor(picture, RGB(255, 0, 255));
    for (int y = 20; y < 60; ++y)
        for (int x = 2; x < 198; ++x) SetPixel(picture, x, y, RGB(230, 230, 240));
    ASSERT_TRUE(SavePicture(picture, folder.file("QHXV20UR.bmp")));
    ASSERT_TRUE(QFile::rename(folder.file("QHXV20UR.bmp"), folder.file("QHXV20UR.AXB")));
    Settings.AircraftFolder = folder.folder();
    Settings.SecondAcPath.clear();
    Settings.ScaleAircraftOn = false;
    MediaLists = MediaListsRecord();
    MediaLists.AircraftList = QStringList{QString(), "QHXV20UR.AXBA"};
    MediaLists.AircraftShown.assign(2, 0);
    MediaLists.AircraftCount = 1;
    DisplayWidth = 634;
    DisplayHeight = 356;
    const struct {
        float scale;
        int w, h;  // the sprite box, with its margin of 6 x 6
    } rows[] = {{1.0f, 206, 86}, {0.5f, 106, 46}, {634.0f / 1280, 105, 46}};
    for (const auto& r : rows) {
        MiniatureScale = r.scale;
        int16_t index = 1;
        int32_t w = 0, h = 0;
        QString pathCode;
        ASSERT_TRUE(LoadAircraft(index, w, h, pathCode));
        EXPECT_EQ(w, r.w) << r.scale;
        EXPECT_EQ(h, r.h) << r.scale;
    }
    MiniatureScale = 1.0f;
    Settings = savedSettings;
    MediaLists = savedLists;
    DisplayWidth = savedWidth;
    DisplayHeight = savedHeight;
    ProductData.Path = savedPath;
}

TEST(Miniature, TheRouteMapsMarksShrinkWithTheirKeyColourExact) {
    Surface mark;
    ASSERT_TRUE(CreateSurface(mark, 40, 37));
    SetBackColor(mark, RGB(255, 0, 255));  // the key colour, read from the top-left pixel
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) SetPixel(mark, x, y, RGB(10, 200, 30));
    MiniatureScale = 1.0f;
    Surface same = mark;
    ShrinkToMiniature(same);
    EXPECT_EQ(same.Pixels, mark.Pixels);
    MiniatureScale = 0.5f;
    ShrinkToMiniature(mark);
    MiniatureScale = 1.0f;
    ASSERT_EQ(Width(mark), 20);
    ASSERT_EQ(Height(mark), 18);  // 18.5 rounds to even
    EXPECT_EQ(GetPixel(mark, 0, 0), RGB(255, 0, 255));
    EXPECT_EQ(GetPixel(mark, 10, 9), RGB(10, 200, 30));
    // Nearest pixels only: no blend of the key colour with the mark's.
    for (int y = 0; y < Height(mark); ++y)
        for (int x = 0; x < Width(mark); ++x) {
            const Colour c = GetPixel(mark, x, y);
            EXPECT_TRUE(c == RGB(255, 0, 255) || c == RGB(10, 200, 30)) << x << "," << y;
        }
    Surface empty;
    MiniatureScale = 0.5f;
    ShrinkToMiniature(empty);
    MiniatureScale = 1.0f;
    EXPECT_TRUE(empty.Pixels.isNull());
}

}  // namespace
