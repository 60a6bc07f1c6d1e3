// SPDX-License-Identifier: MIT
// The scene cycle: the order of scene kinds from the counters alone, and whole cycles over
// the sample pack (kinds, titles, the minimum time before a transition, counters kept or
// reset, the one-picture mode), with the waits and the pacing cut short.
#include "scene/sequencer.h"

#include "common/fixtures.h"
#include "core/paths.h"
#include "effects/effects.h"
#include "effects/pacing.h"
#include "host/startup.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "platform/system.h"
#include "product/data_file.h"
#include "resources/builtin_pictures.h"
#include "resources/worldmap.h"
#include "scene/background.h"
#include "scene/flight.h"
#include "scene/sprites.h"
#include "scene/test_sprites_helpers.h"
#include "scene/titles.h"
#include "settings/settings.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The kinds of scenes from a reset cycle as letters: W world time, N ordinary, A the
// aircraft chooses the background, C cockpit. The counters move as the cycle moves them:
// SceneNumber in every scene, PictureSceneNumber in every scene that is not world time.
QString SceneOrder(int16_t wtFrequency, int16_t cockpitInterval, int scenes, int16_t associate = 0,
                   int16_t backMode = 3) {
    float sceneNumber = 0, pictureSceneNumber = 1;
    QString order;
    for (int i = 0; i < scenes; ++i) {
        const int16_t kind = DecideSceneKind(sceneNumber, pictureSceneNumber, wtFrequency, cockpitInterval, associate, backMode);
        order += QStringLiteral("NAWC").at(kind);
        if (kind != kSceneWorldTime) pictureSceneNumber += 1;
        sceneNumber += 1;
    }
    return order;
}

TEST(SceneOrder, ByTheKindDecisionAlone) {
    struct Case { int16_t wt, cockpit; const char* order; };
    const Case cases[] = {
        {3, 6, "WNNWNNWNCWNNWNNWNCWN"},    // the defaults
        {1, 6, "WWWWWWWWWWWWWWWWWWWW"},    // F1: world time only, never a cockpit
        {1, 1, "WWWWWWWWWWWWWWWWWWWW"},
        {11, 6, "NNNNNCNNNNNCNNNNNCNN"},   // no world time: a cockpit every sixth scene
        {2, 3, "WNWNCNWNCNWNCNWNCNWN"},    // the world time due at the fifth scene gives way
        {11, 1, "CCCCCCCCCCCCCCCCCCCC"},   // F3: cockpits only
        {11, 9999, "NNNNNNNNNNNNNNNNNNNN"}, // F2: pictures only
        {3, 9999, "WNNWNNWNNWNNWNNWNNWN"},
        {5, 2, "WNCNCWNCNCWNCNCWNCNC"},
    };
    for (const Case& c : cases) EXPECT_EQ(SceneOrder(c.wt, c.cockpit, 20), c.order) << c.wt << ", " << c.cockpit;
}

TEST(SceneOrder, TheAircraftChoosesTheBackgroundUnlessOnePictureIsShown) {
    EXPECT_EQ(SceneOrder(3, 6, 9, 2, 3), "WAAWAAWAC");
    EXPECT_EQ(SceneOrder(3, 6, 9, 2, 0), "WAAWAAWAC");
    EXPECT_EQ(SceneOrder(3, 6, 9, 2, 1), "WNNWNNWNC");
    EXPECT_EQ(SceneOrder(3, 6, 9, 1, 3), "WNNWNNWNC");
}

// Whole cycles over the sample pack on a 400 x 300 display, with no minimum time and no
// pacing unless a test asks for them.
class SceneCycle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pack = std::make_unique<TempFolder>();
        made = MakeSamplePack(pack->path());
        if (!made.isEmpty()) pack.reset();
    }
    static void TearDownTestSuite() { pack.reset(); }

    void SetUp() override {
        if (made == "not built") GTEST_SKIP() << "vo-make-samples is not built";
        ASSERT_TRUE(pack) << made.toStdString();
        savedMinimum = SceneMinimumMs;
        savedRunMode = RunMode;
        qputenv("VO_SAMPLES", pack->path().toLocal8Bit());
        UseFreshSettingsFolder();
        LoadSettings();
        Settings.ShowBackName = 1;
        RunMode = kRunFramed;
        LoadBuiltInPictures();
        LoadBuiltInMap();
        Settings.Speed = 0;  // the largest steps: fewest frames
        Display = Filled(400, 300, 0);
        DisplayWidth = 400;
        DisplayHeight = 300;
        CreateSurface(Pbox[kFlightScratch], 2, 2);
        for (int i = 2; i <= 7; ++i) CopySurface(Pbox[i], Pbox[kFlightScratch]);
        CreateSurface(Pbox[kSceneSurface], 400, 300);
        ASSERT_TRUE(BuildMediaLists());
        LoadProductData();
        ASSERT_GT(MediaLists.BackgroundCount, 3);
        ASSERT_GT(MediaLists.AircraftCount, 3);
        SceneMinimumMs = 0;
        PaceNoDelay = true;
        FirstScene = true;
        HoldBackground = false;
        BeginCycle();
    }
    void TearDown() override {
        SceneStartObserver = nullptr;
        TransitionStepObserver = nullptr;
        SceneMinimumMs = savedMinimum;
        RunMode = savedRunMode;
        PaceNoDelay = false;
        qunsetenv("VO_SAMPLES");
        BeginCycle();
    }

    // Runs a cycle for `scenes` whole scenes; `each` runs at the start of every later scene
    // with the scene just shown (kind, framed caption) and the Display as the flight left it.
    QString Run(int16_t wt, int16_t cockpit, int16_t keep, int scenes, const std::function<void()>& each = {}) {
        static int total, wanted;
        static QString kinds;
        static std::function<void()> check;
        total = 0;
        wanted = scenes;
        kinds.clear();
        check = each;
        SceneStartObserver = [] {
            if (total > 0) {
                kinds += QStringLiteral("NAWC").at(SceneKind);
                if (check) check();
            }
            if (++total > wanted) AbandonCycle();
        };
        RunSceneCycle(wt, cockpit, keep);
        SceneStartObserver = nullptr;
        BeginCycle();
        return kinds;
    }

    static std::unique_ptr<TempFolder> pack;
    static inline QString made;  // what making the pack said: empty when it was made
    double savedMinimum = 0;
    int16_t savedRunMode = 0;
};
std::unique_ptr<TempFolder> SceneCycle::pack;

TEST_F(SceneCycle, ScenesComeInTheirOrderAndEachFlightLeavesThePicture) {
    int scenes = 0;
    const QString kinds = Run(3, 6, 0, 10, [&] {
        ++scenes;
        EXPECT_EQ(FirstDifference(Display, Pbox[kSceneSurface]), "") << "scene " << scenes;
        EXPECT_TRUE(FlightOver());
        EXPECT_FALSE(FirstScene);
    });
    EXPECT_EQ(kinds, "WNNWNNWNCW");
    EXPECT_EQ(SceneCounters.SceneNumber, 10);
    EXPECT_EQ(SceneCounters.PictureSceneNumber, 7);
    EXPECT_EQ(SceneCounters.LastWorldTimeScene, 9);
    // Keeping the counters goes on where the last cycle stopped; a reset starts anew.
    EXPECT_EQ(Run(3, 6, 1, 4), "NNWN");
    EXPECT_EQ(Run(3, 6, 0, 4), "WNNW");
    EXPECT_EQ(Run(1, 9999, 1, 3), "WWW");
    EXPECT_EQ(Run(11, 9999, 1, 3), "NNN");
}

TEST_F(SceneCycle, TheSurfacesOfAFinishedSceneAreGivenBack) {
    // Every other picture scene a cockpit: after each scene, neither its frame's sprite and
    // mask nor the picture it was composed from is still held.
    int cockpits = 0;
    Run(kNoWorldTimeScenes, 2, 0, 6, [&] {
        if (SceneKind == kSceneCockpit) ++cockpits;
        EXPECT_TRUE(Pbox[kCockpitSprite].Pixels.isNull()) << int(SceneKind);
        EXPECT_TRUE(Pbox[kCockpitMask].Pixels.isNull()) << int(SceneKind);
        EXPECT_TRUE(Pbox[kLoadSurface].Pixels.isNull()) << int(SceneKind);
        EXPECT_TRUE(FlightOver());
    });
    EXPECT_GE(cockpits, 2);
}

TEST_F(SceneCycle, LongRunsKeepTheirOrderWhenTheSceneNumberIsTakenBack) {
    // Near 30000 scenes the scene numbers go back by a multiple of every frequency, so the
    // last world-time scene still fits its 16 bits and nothing else changes.
    SceneCounters.SceneNumber = 29998;
    SceneCounters.PictureSceneNumber = 100;
    SceneCounters.LastWorldTimeScene = 29997;
    EXPECT_EQ(Run(3, 9999, 1, 4), "NNWN");
    EXPECT_EQ(SceneCounters.SceneNumber, 30002 - 27720);
    EXPECT_EQ(SceneCounters.LastWorldTimeScene, 30000 - 27720);
}

TEST_F(SceneCycle, TitleModesInTheFramedCaption) {
    // Mode 1: the background's title; mode 2: the airline part of the aircraft caption.
    Settings.ShowBackName = 1;
    Run(11, 9999, 0, 3, [] { EXPECT_EQ(FramedCaption, BackTitle + "  "); });
    Settings.ShowBackName = 2;
    Run(11, 9999, 0, 3, [] {
        EXPECT_EQ(FramedCaption, AircraftCaption.left(AircraftCaption.indexOf('(')) + "  ");
        EXPECT_FALSE(FramedCaption.contains('('));
    });
    // Modes 3 and 4: a data card line; 0: no title at all, the window keeps its own caption.
    Settings.ShowBackName = 3;
    Run(11, 9999, 0, 2, [] { EXPECT_EQ(FramedCaption, BackTitle + "  "); });
    Settings.ShowBackName = 0;
    Run(11, 9999, 0, 2, [] { EXPECT_EQ(FramedCaption, " Vesper Orvane"); });
}

TEST_F(SceneCycle, BothPictureSceneKindsPlayTheSoundOfTheirBackgroundsRegion) {
    // The pack has sounds for the regions AL, ME, NA and NE; a background of another region
    // stops whatever plays. Whoever chooses (the background or the aircraft), the sound
    // follows the background on show. Packed backgrounds are expanded, so that every
    // background is shown.
    TempFolder temp;
    Settings.TempFolder = temp.folder();
    TempFileName = "ScrTmpQZ.tmp";
    Settings.SoundOn = true;
    for (int16_t associate : {0, 2}) {
        Settings.Associate = associate;
        SeedRandom(11);
        int played = 0;
        const QString kinds = Run(11, 9999, 0, 12, [&] {
            const QString region = CurrentBackground.left(2);
            const QString sound = QFileInfo(LastSoundRequest).fileName();
            if (QStringList{"AL", "ME", "NA", "NE"}.contains(region)) {
                EXPECT_TRUE(sound.startsWith(region + "-")) << CurrentBackground.toStdString() << ": " << sound.toStdString();
                ++played;
            } else {
                EXPECT_EQ(sound, "") << CurrentBackground.toStdString();
            }
        });
        EXPECT_EQ(kinds, QString(12, associate == 2 ? 'A' : 'N'));
        EXPECT_GT(played, 0) << "associate " << associate;
    }
    PlayWaveAsync(QString());
    TempFileName.clear();
}

TEST_F(SceneCycle, TheTransitionWaitsForTheScenesMinimumTime) {
    // However fast the composition, the first step of a transition comes no sooner than the
    // minimum time after its scene began.
    SceneMinimumMs = 250;
    static double start;
    static bool stepSeen;
    static int count;
    static std::vector<double> gaps;
    gaps.clear();
    count = 0;
    SceneStartObserver = [] {
        start = MonotonicMs();
        stepSeen = false;
        if (++count > 3) AbandonCycle();
    };
    TransitionStepObserver = [] {
        if (stepSeen) return;
        stepSeen = true;
        gaps.push_back(MonotonicMs() - start);
    };
    RunSceneCycle(11, 9999, 0);
    ASSERT_EQ(gaps.size(), 3u);
    for (double gap : gaps) EXPECT_GE(gap, 250);
}

TEST_F(SceneCycle, OnePictureModeShowsTheNamedBackground) {
    Settings.BackMode = 1;
    Settings.BackImage = Settings.BackFolder + "NEFJORD.BMP";
    Run(11, 9999, 0, 3, [] {
        EXPECT_TRUE(CurrentBackground.toUpper().startsWith("NEFJORD.BMP")) << CurrentBackground.toStdString();
    });
}

}  // namespace
