// Composes every background of the sample pack as a scene would, checks that it fills or
// is centred as the placement rules say, and saves each composed scene surface as a PNG
// in the build folder (scene-samples/) for a look by eye.
#include "scene/background.h"

#include "common/fixtures.h"
#include "core/numbers.h"
#include "media/catalogue.h"
#include "platform/files.h"
#include "platform/show_surfaces.h"
#include "resources/builtin_pictures.h"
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
    const QString tool = BuiltProgram("vo-make-samples");
    if (!QFileInfo(tool).isExecutable()) GTEST_SKIP() << "vo-make-samples is not built";
    TempFolder pack;
    QProcess run;
    run.start(tool, {pack.path()});
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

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
        EXPECT_EQ(FirstDifference(Pbox[5], expected), "") << name.toStdString();
        SavePicture(Pbox[5], out + QFileInfo(name).completeBaseName() + ".png");
    }
    Settings.BackMode = 0;
    QString entry, code;
    int32_t x = 0, y = 0;
    ASSERT_TRUE(ComposeBackground(entry, Display, code, x, y));
    SavePicture(Pbox[5], out + "LOGO.png");

    Settings = settings;
    MediaLists = lists;
    SceneCounters = counters;
    DisplayWidth = width;
    DisplayHeight = height;
}

}  // namespace
