// SPDX-License-Identifier: MIT
// Annotated world-time maps on the sample content, as the show composes them, saved as
// pictures: a route map, a route network, operator maps, the support sites, and a region
// compass with the clock wipe that follows it caught half way.
#include "core/paths.h"
#include "effects/effects.h"
#include "effects/pacing.h"
#include "host/startup.h"
#include "media/catalogue.h"
#include "platform/events.h"
#include "platform/picture_load.h"
#include "platform/show_surfaces.h"
#include "product/content.h"
#include "product/product_fixtures.h"
#include "resources/builtin_pictures.h"
#include "resources/emblems.h"
#include "resources/worldmap.h"
#include "scene/annotations.h"
#include "scene/background.h"
#include "scene/world_scene.h"
#include "worldtime/locations.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QString ShotPath(const QString& name) {
    const QString dir = QStringLiteral(VO_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);
    return dir + "/" + name;
}

class AnnotatedMaps : public ::testing::Test {
protected:
    TempFolder pack;

    void SetUp() override {
        const QString made = MakeSamplePack(pack.path());
        if (made == "not built") GTEST_SKIP() << "vo-make-samples is not built";
        ASSERT_EQ(made.toStdString(), "");
        ResetProductState();
        Settings = SettingsRecord();
        SetProductDefaults();
        LoadBuiltInLocations();
        LoadBuiltInPictures();
        LoadEmblemPictures();
        LoadBuiltInMap();
        Settings.BackFolder = pack.folder() + "backgrounds/";
        Settings.TempFolder = pack.folder();
        LoadFrom(pack.folder() + "aircraft/");
        ASSERT_FALSE(ProductData.Path.isEmpty());
        MediaLists = MediaListsRecord();
        MediaLists.MapList = QStringList{QString()};  // no map files: the built-in map
        MediaLists.AircraftList = QStringList{QString(), "ZPVV12T5.AXBA", "ZNRV20U5.AXBA", "XAVV71.AXBA"};
        MediaLists.AircraftCount = 3;
        MapRotation = 0;
        RunMode = kRunDemo;
        FirstScene = false;
        CreateSurface(Display, 1024, 768);
        DisplayWidth = 1024;
        DisplayHeight = 768;
        TitleFontSize = 1024 / 60.0f;
        TwipsPerPixelX = TwipsPerPixelY = 15;
        SeedRandom(5);
    }

    // One world-time scene whose annotation is the one the count picks.
    QString Compose(float count, int16_t aircraft) {
        AnnotationState.MapAnnotationCount = count;
        ForcedEffect = 0;
        QString caption;
        int32_t margin = 0, bottom = 0;
        EXPECT_TRUE(RunWorldTimeScene(Display, margin, bottom, aircraft, caption));
        return caption;
    }
};

TEST_F(AnnotatedMaps, RouteMap) {
    // A Lark 120 of Pavona, Auckland: from the second site, east of it, so wipe 2.
    const QString caption = Compose(7, 1);
    EXPECT_EQ(ForcedEffect, 2);
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_TRUE(SavePicture(Pbox[kSceneSurface], ShotPath("annotations-route.png")));
}

TEST_F(AnnotatedMaps, RouteNetwork) {
    const QString caption = Compose(15, 2);  // Lark 200: family 2
    EXPECT_EQ(ForcedEffect, 14);
    EXPECT_TRUE(caption.startsWith("Lark 200")) << caption.toStdString();
    EXPECT_TRUE(SavePicture(Pbox[kSceneSurface], ShotPath("annotations-network.png")));
}

TEST_F(AnnotatedMaps, OperatorMaps) {
    FirstScene = true;
    Compose(6, 3);  // the first of a show: every operator
    EXPECT_TRUE(SavePicture(Pbox[kSceneSurface], ShotPath("annotations-operators-all.png")));
    FirstScene = false;
    const QString caption = Compose(12, 3);  // then the Ibis 710's group
    EXPECT_TRUE(caption.startsWith("Ibis ")) << caption.toStdString();
    EXPECT_TRUE(SavePicture(Pbox[kSceneSurface], ShotPath("annotations-operators-ibis.png")));
}

TEST_F(AnnotatedMaps, SupportSites) {
    bool support = false, training = false;
    for (int i = 0; i < 30 && !(support && training); ++i) {
        const QString caption = Compose(9, 1);
        if (caption == kSupportCaption && !support) {
            support = true;
            EXPECT_TRUE(SavePicture(Pbox[kSceneSurface], ShotPath("annotations-support.png")));
        } else if (caption == kTrainingSparesCaption && !training) {
            training = true;
            EXPECT_TRUE(SavePicture(Pbox[kSceneSurface], ShotPath("annotations-training-spares.png")));
        }
    }
    EXPECT_TRUE(support && training);
}

int StepsSeen = 0;
void ShootHalfWay() {
    if (++StepsSeen == 36) SavePicture(Display, ShotPath("annotations-compass-clockwipe.png"));
}

TEST_F(AnnotatedMaps, RegionCompassAndItsClockWipe) {
    // The map scene is on show; the next scene's background is a picture of the region "NE".
    Compose(7, 2);
    CopySurface(Display, Pbox[kSceneSurface]);
    ASSERT_TRUE(LoadPicture(Pbox[kLoadSurface], Settings.BackFolder + "NE Runway at Dusk.jpg"));
    StretchBlt(Pbox[kSceneSurface], 0, 0, 1024, 768, Pbox[kLoadSurface], 0, 0, Width(Pbox[kLoadSurface]), Height(Pbox[kLoadSurface]), SRCCOPY);

    ForcedEffect = 0;
    int32_t cx = 0, cy = 0;
    DrawRegionCompass("NE", cx, cy);
    EXPECT_EQ(ForcedEffect, 99);
    EXPECT_GT(cx, 412);  // Scandinavia and Scotland: right of the middle, high on the map
    EXPECT_LT(cx, 612);
    EXPECT_LT(cy, 300);
    EXPECT_TRUE(SavePicture(Display, ShotPath("annotations-compass.png")));

    PaceNoDelay = true;
    StepsSeen = 0;
    TransitionStepObserver = ShootHalfWay;
    BeginCycle();
    const int32_t pivotX = cx, pivotY = cy;
    EXPECT_TRUE(RunTransition(cx, cy));
    TransitionStepObserver = nullptr;
    PaceNoDelay = false;
    EXPECT_EQ(cx, pivotX);
    EXPECT_EQ(cy, pivotY);
    EXPECT_GE(StepsSeen, 36);
}

// The logo screen of the show start with the intro title, on the built-in tile and on the
// sample pack's busiest logo tile, in English and German.
TEST_F(AnnotatedMaps, IntroTitleOnTheLogoScreen) {
    struct Case {
        const char* Tile;  // a logo file of the pack, or none for the built-in tile
        int16_t Language;
        const char* Shot;
    };
    for (const Case& c : {Case{nullptr, 1, "annotations-intro.png"}, Case{"ORVANE1.LGO", 2, "annotations-intro-de.png"}}) {
        LoadBuiltInPictures();
        if (c.Tile) {
            ASSERT_TRUE(LoadPicture(tile, Settings.BackFolder + c.Tile));
        }
        Settings.Language = c.Language;
        TileFill(tile, Display);
        int32_t logoBottom = 0;
        PaintLogo(Display, 0, logoBottom, 1.0f);
        Surface before;
        CopySurface(before, Display);
        DrawIntroTitle(Display, logoBottom);
        EXPECT_FALSE(Display.Pixels == before.Pixels);
        EXPECT_TRUE(SavePicture(Display, ShotPath(c.Shot)));
    }
}

}  // namespace
