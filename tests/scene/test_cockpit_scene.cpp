// SPDX-License-Identifier: MIT
// The cockpit scene as the scene cycle composes it: cockpits and skies in turn, the chosen
// cockpit, a "##" cockpit that is its own sky, the family's codes choosing the aircraft,
// and a cockpit that cannot be shown.
#include "scene/cockpit.h"

#include "platform/picture_load.h"
#include "scene/background.h"
#include "scene/choosers.h"
#include "scene/sprites.h"
#include "scene/test_cockpit_fixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr Colour kKey = RGB(0, 255, 0);
constexpr Colour kFrame = RGB(90, 92, 100);

struct CockpitSceneTest : ::testing::Test {
    CockpitFolders f;
    int16_t cockpitIndex = 0, skyIndex = 0, baseLine = 0;
    QString codes;
    bool shown = false;
    QImage ownSky = NumberedImage(512, 384, 5);

    void SetUp() override {
        QImage bitmap = FilledImage(640, 480, kFrame);
        FillRect(bitmap, 40, 60, 560, 290, kKey);
        bitmap.setPixelColor(0, 0, QColourOf(kKey));
        f.Write("LK20LARK.CPT", BitmapWithTrailer(bitmap, "0100    0300"));
        f.Write("TN40DECK.CPT", BitmapWithTrailer(bitmap, "0050    0200"));
        // A "##" JPEG cockpit whose windows show its own picture.
        QImage companion = FilledImage(512, 384, RGB(255, 255, 255));
        FillRect(companion, 50, 40, 412, 150, kCockpitWindowColour);
        FillRect(companion, 250, 40, 12, 150, RGB(0, 0, 0));
        f.Write("IB70 Ibis 700##.JCP", Encoded(ownSky, "JPEG", 95));
        f.Write("IB70 Ibis 700##.gif", Encoded(companion, "PNG"));
        f.Write("DAWN.SKY", Encoded(FilledImage(200, 100, RGB(250, 180, 120)), "BMP"));
        f.Write("XXSKYNOON.BMP", Encoded(FilledImage(200, 400, RGB(60, 140, 230)), "BMP"));

        MediaListsRecord& lists = MediaLists;
        lists.CockpitList = {"", "LK20LARK.CPTA", "IB70 Ibis 700##.JCPA", "TN40DECK.CPTA"};
        lists.CockpitCount = 3;
        lists.SkyList = {"", "DAWN.SKYA", "XXSKYNOON.BMPA"};
        lists.SkyCount = 2;
        // A Lark 200, a Tern 500 and an Ibis 610 for the aircraft chooser.
        lists.AircraftList = {"", "QHXV20R3.AXBA", "ZNRV50A3.AXBA", "QMSV61R4.AXBA"};
        lists.AircraftCount = 3;
        lists.AircraftShown.assign(4, 0);
        lists.CockpitInterval = 1;
    }
    void Compose() { ASSERT_TRUE(ComposeCockpitScene(cockpitIndex, skyIndex, codes, baseLine, shown)); }
};

TEST_F(CockpitSceneTest, CockpitsAndSkiesComeInTurnAsInTheCockpitsOnlyCycle) {
    struct Step {
        const char* background;
        const char* title;
        int cockpit, sky, baseLine;
    };
    const Step steps[] = {
        {"LK20LARK.CPTA, DAWN.SKYA", "Lark 200 flight deck", 1, 1, 294},
        {"IB70 Ibis 700##.JCPA, IB70 Ibis 700##.JCPA", "IB70 Ibis 700", 2, 1, 322},
        {"TN40DECK.CPTA, XXSKYNOON.BMPA", "Orvane flight deck", 3, 2, 181},
        {"LK20LARK.CPTA, DAWN.SKYA", "Lark 200 flight deck", 1, 1, 294},  // both wrap to 1
    };
    for (const Step& s : steps) {
        Compose();
        EXPECT_TRUE(shown);
        EXPECT_EQ(CurrentBackground, s.background);
        EXPECT_EQ(BackTitle, s.title);
        EXPECT_EQ(cockpitIndex, s.cockpit);
        EXPECT_EQ(skyIndex, s.sky);
        EXPECT_EQ(baseLine, s.baseLine);
        EXPECT_EQ(Width(Pbox[kSceneSurface]), 1024);
        EXPECT_EQ(Height(Pbox[kSceneSurface]), 768);
    }
}

TEST_F(CockpitSceneTest, ChosenCockpitIsShownEveryTime) {
    Settings.Cockpit = " TN40DECK.CPTA ";
    for (int i = 0; i < 2; ++i) {
        Compose();
        EXPECT_EQ(CurrentBackground.left(13), "TN40DECK.CPTA");
        EXPECT_EQ(cockpitIndex, 0);
    }
    EXPECT_EQ(skyIndex, 2);
}

TEST_F(CockpitSceneTest, FamilyModelCodesChooseTheAircraftWhenTheBackgroundChooses) {
    struct Case {
        const char* cockpit;
        const char* codes;
        const char* model;
    };
    for (const Case& c : {Case{"LK20LARK.CPTA", "V20VBJ", "V20"}, Case{"TN40DECK.CPTA", "V40V50", "V50"},
                          Case{"IB70 Ibis 700##.JCPA", "V61V71V75", "V61"}}) {
        Settings.Cockpit = c.cockpit;
        codes = "XAV";
        Compose();
        ASSERT_TRUE(shown);
        EXPECT_EQ(codes, c.codes);
        int16_t aircraftIndex = 0;
        ChooseAircraftIndex(1, codes, aircraftIndex);  // what the cycle does next
        EXPECT_EQ(MediaLists.AircraftList[aircraftIndex].mid(3, 3), c.model) << c.cockpit;
    }
}

TEST_F(CockpitSceneTest, OwnSkyShowsThePicturesOwnContentInItsWindows) {
    Settings.Cockpit = "IB70 Ibis 700##.JCPA";
    Compose();
    ASSERT_TRUE(shown);
    Surface decoded, stretched;
    ASSERT_TRUE(LoadPicture(decoded, f.back.file("IB70 Ibis 700##.JCP")));
    CreateSurface(stretched, 1024, 768);
    StretchBlt(stretched, 0, 0, 1024, 768, decoded, 0, 0, 512, 384, SRCCOPY);
    // Windows (picture rows 40..189) and the frame show the picture itself; the post drawn
    // by the companion stays black.
    for (int y = 0; y < 768; y += 7)
        for (int x = 0; x < 1024; x += 5) {
            const bool post = x >= 500 && x < 524 && y >= 80 && y < 380;
            if (post) {
                ASSERT_EQ(GetPixel(Pbox[kSceneSurface], x, y), RGB(0, 0, 0)) << x << "," << y;
            } else if (x < 496 || x >= 528) {
                ASSERT_EQ(GetPixel(Pbox[kSceneSurface], x, y), GetPixel(stretched, x, y)) << x << "," << y;
            }
        }
    // In the windows the mask lets the aircraft through; on the frame it does not.
    EXPECT_EQ(GetPixel(Pbox[kCockpitMask], 300, 200), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(Pbox[kCockpitMask], 300, 600), RGB(255, 255, 255));
}

TEST_F(CockpitSceneTest, CockpitThatCannotBeLoadedIsNotShown) {
    f.Write("LK20LARK.CPT", QByteArray("BM not a picture"));
    Compose();
    EXPECT_FALSE(shown);
    EXPECT_EQ(cockpitIndex, 1);
    EXPECT_EQ(skyIndex, 0);  // no sky was used: the scene is composed otherwise
    Compose();               // the next cockpit comes as usual
    EXPECT_TRUE(shown);
    EXPECT_EQ(cockpitIndex, 2);
}

TEST_F(CockpitSceneTest, AbandonedCycleStopsTheComposition) {
    AbandonCycle();
    EXPECT_FALSE(ComposeCockpitScene(cockpitIndex, skyIndex, codes, baseLine, shown));
    EXPECT_EQ(skyIndex, 0);
}

}  // namespace
