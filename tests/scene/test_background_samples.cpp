// SPDX-License-Identifier: MIT
// Composes every background of the sample pack as a scene would, checks that it fills or
// is centred as the placement rules say, and saves each composed scene surface as a PNG
// in the build folder (scene-samples/) for a look by eye.
#include "scene/background.h"

#include "common/fixtures.h"
#include "core/numbers.h"
#include "media/catalogue.h"
#include "platform/files.h"
#include "platform/picture_load.h"
#include "platform/show_surfaces.h"
#include "resources/builtin_pictures.h"
#include "scene/annotations.h"
#include "scene/world_scene.h"
#include "scene/scene_counters.h"
#include "scene/test_sprites_helpers.h"
#include "settings/settings.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Placement { int left, top, w, h; bool tiled; };

// Where a pw x ph picture lands on a W x H scene with stretching on.
Placement StretchedPlacement(int pw, int ph, int W, int H) {
    const float ratio = float(pw) / float(ph);
    if (std::fabs(ratio - 1.3333f) < 0.085f) return {0, 0, W, H, false};
    const int w = RoundHalfEven(H * ratio);
    return {RoundHalfEven((W - w) / 2.0), 0, w, H, true};
}

TEST(SampleBackgrounds, EachIsComposedByThePlacementRulesAndSaved) {
    TempFolder pack;
    const QString made = MakeSamplePack(pack.path());
    if (made == "not built") GTEST_SKIP() << "vo-make-samples is not built";
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();

    const SettingsRecord settings = Settings;
    const MediaListsRecord lists = MediaLists;
    const SceneCountersRecord counters = SceneCounters;
    const int16_t width = DisplayWidth, height = DisplayHeight;
    LoadBuiltInPictures();
    Settings.BackFolder = pack.folder() + "backgrounds/";
    Settings.SecondBgPath.clear();
    Settings.BackMode = 1;
    Settings.StretchToFit = true;
    Settings.KeepProportions = 0;  // the stretching placements, with the raster operation's pixels
    Settings.SmoothPictures = false;
    DisplayWidth = 1024;
    DisplayHeight = 768;
    Display = Filled(1024, 768, 0);
    const QString out = QStringLiteral(VO_BINARY_DIR "/scene-samples/");
    QDir().mkpath(out);

    const QStringList names = ListFolder(Settings.BackFolder, Settings.BackImageFilter);
    ASSERT_GE(names.size(), 6);
    MediaLists = MediaListsRecord();
    MediaLists.BackgroundList << QString();
    for (const QString& name : names) MediaLists.BackgroundList << name + "A";
    MediaLists.BackgroundCount = int16_t(names.size());
    MediaLists.BackgroundShown.assign(size_t(names.size()) + 1, 0);
    for (const QString& name : names) {
        if (name.endsWith('_')) continue;  // packed copies show the same pictures
        QString entry = name + "A", code;
        int32_t x = 0, y = 0;
        ASSERT_TRUE(ComposeBackground(entry, Display, code, x, y));
        ASSERT_EQ(entry, name + "A") << "fell back to the logo";
        // Decoded as the composer decodes it: a 4K JPEG shown at a quarter of its size comes
        // at a DCT scale, and the placement is taken from its own size.
        Surface picture;
        QSize full;
        ASSERT_TRUE(LoadPicture(picture, Settings.BackFolder + name, [](QSize own) {
            const Placement p = StretchedPlacement(own.width(), own.height(), 1024, 768);
            return QSize(p.w, p.h);
        }, full));
        EXPECT_EQ(full, QSize(3840, 2160)) << name.toStdString();
        const Placement p = StretchedPlacement(full.width(), full.height(), 1024, 768);
        Surface expected = Filled(1024, 768, 0);
        if (p.tiled) TileFill(tile, expected);
        StretchBlt(expected, p.left, p.top, p.w, p.h, picture, 0, 0, Width(picture), Height(picture), SRCCOPY);
        EXPECT_EQ(FirstDifference(Pbox[kSceneSurface], expected), "") << name.toStdString();
        SavePicture(Pbox[kSceneSurface], out + QFileInfo(name).completeBaseName() + ".png");
    }
    Settings.BackMode = 0;
    QString entry, code;
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ComposeBackground(entry, Display, code, x, y));
    SavePicture(Pbox[kSceneSurface], out + "LOGO.png");

    Settings = settings;
    MediaLists = lists;
    SceneCounters = counters;
    DisplayWidth = width;
    DisplayHeight = height;
}

// A world-time scene shows the Europe map for an aircraft whose airline is based in Europe
// and a whole-world map for the others: the pack's aircraft fly for airlines of several
// continents, so that the Europe map is one map among several, not every other one.
TEST(SampleBackgrounds, AircraftFlyForAirlinesOfSeveralContinents) {
    TempFolder pack;
    const QString made = MakeSamplePack(pack.path());
    if (made == "not built") GTEST_SKIP() << "vo-make-samples is not built";
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    const QString air = pack.folder() + "aircraft/";
    const QStringList names = ListFolder(air, "*.axb");
    ASSERT_GE(names.size(), 12);
    int european = 0;
    for (const QString& name : names) european += AirlineBasedInEurope(air + "orvane.dat", name + "A");
    EXPECT_GE(european, 2);                    // the Europe map still comes up
    EXPECT_LE(european * 5, names.size() * 2);  // for at most two aircraft in five
}

// The logo screen: the pack's tiles in their brick pattern, the logo, the title and the
// key help under it. Wherever the tiling puts a tile's wordmark, none of it shows inside the
// help line's box (its plate hides the tile): drawn on each tile and on a flat tile of that
// tile's own corner colour (which chooses the title's colours), the box is the same.
TEST(SampleBackgrounds, LogoTilesKeepTheirWordmarkClearOfTheKeyHelp) {
    TempFolder pack;
    const QString made = MakeSamplePack(pack.path());
    if (made == "not built") GTEST_SKIP() << "vo-make-samples is not built";
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    const int16_t width = DisplayWidth, height = DisplayHeight;
    const QStringList tiles = ListFolder(pack.folder() + "backgrounds/", "*.lgo");
    ASSERT_EQ(tiles.size(), 2);
    for (const QString& name : tiles)
        for (const QSize screen : {QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080), QSize(2560, 1440), QSize(3840, 2160)}) {
            const auto logoScreen = [&](const Surface& with) {
                LoadBuiltInPictures();
                tile = with;
                DisplayWidth = int16_t(screen.width());
                DisplayHeight = int16_t(screen.height());
                Display = Filled(screen.width(), screen.height(), 0);
                TileFill(tile, Display);
                int32_t logoBottom = 0;
                PaintLogo(Display, 0, logoBottom, 1.0f);
                DrawIntroTitle(Display, logoBottom);
                return Display;
            };
            Surface real;
            ASSERT_TRUE(LoadPicture(real, pack.folder() + "backgrounds/" + name));
            const Surface flat = Filled(Width(real), Height(real), GetPixel(real, 1, 1));
            const Surface plain = logoScreen(flat);
            // The help line: the lower of the two bands the title changes on the flat tiles.
            Surface bare = Filled(screen.width(), screen.height(), 0);
            TileFill(flat, bare);
            int32_t bareBottom = 0;
            PaintLogo(bare, 0, bareBottom, 1.0f);
            QRect help;
            bool inside = false;
            int bands = 0;
            for (int y = 0; y < screen.height(); ++y) {
                bool row = false;
                for (int x = 0; x < screen.width(); ++x)
                    if (GetPixel(plain, x, y) != GetPixel(bare, x, y)) {
                        row = true;
                        if (bands == 2) help |= QRect(x, y, 1, 1);
                    }
                if (row && !inside && ++bands == 2)
                    for (int x = 0; x < screen.width(); ++x)
                        if (GetPixel(plain, x, y) != GetPixel(bare, x, y)) help |= QRect(x, y, 1, 1);
                inside = row;
            }
            ASSERT_FALSE(help.isEmpty()) << name.toStdString();
            const Surface shown = logoScreen(real);
            int seen = 0;
            for (int y = help.top(); y <= help.bottom(); ++y)
                for (int x = help.left(); x <= help.right(); ++x) seen += GetPixel(shown, x, y) != GetPixel(plain, x, y);
            EXPECT_EQ(seen, 0) << name.toStdString() << " at " << screen.width() << " x " << screen.height();
            if (screen.width() == 1920) SavePicture(shown, QStringLiteral(VO_BINARY_DIR "/scene-samples/logo-screen-") +
                                                               QFileInfo(name).completeBaseName() + ".png");
        }
    LoadBuiltInPictures();
    DisplayWidth = width;
    DisplayHeight = height;
}

}  // namespace
