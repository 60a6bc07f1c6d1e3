// SPDX-License-Identifier: MIT
// The cockpits and skies of the sample pack: the default cycle gets cockpit scenes, every
// sample cockpit is composed with each sky, its sky fills every window, each family's deck
// has windows of its own shape, each composed scene is saved in the build folder
// (scene-samples/) for a look by eye, and every aircraft of the pack is seen through the
// windows of every cockpit.
#include "scene/cockpit.h"

#include "core/numbers.h"
#include "media/catalogue.h"
#include "platform/picture_load.h"
#include "scene/background.h"
#include "scene/flight.h"
#include "scene/sequencer.h"
#include "scene/scene_counters.h"
#include "scene/sprites.h"
#include "scene/test_cockpit_fixtures.h"
#include "platform/surface.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(SampleCockpits, DefaultCycleShowsThemWithTheirSkyInEveryWindow) {
    CockpitFolders f;
    const QString made = MakeSamplePack(f.back.path());
    if (made == "not built") GTEST_SKIP() << "vo-make-samples is not built";
    ASSERT_EQ(made.toStdString(), "");
    Settings.BackFolder = f.back.folder() + "backgrounds/";
    Settings.BackImage = Settings.BackFolder;
    Settings.AircraftFolder = f.back.folder() + "aircraft/";
    Settings.Aircraft = Settings.AircraftFolder;
    ASSERT_TRUE(BuildMediaLists());
    const MediaListsRecord& lists = MediaLists;
    EXPECT_EQ(lists.CockpitInterval, 6);
    ASSERT_EQ(lists.CockpitCount, 3);
    ASSERT_EQ(lists.SkyCount, 4);
    QStringList cockpits = lists.CockpitList.mid(1, 3), skies = lists.SkyList.mid(1, 4);
    cockpits.sort();
    skies.sort();
    EXPECT_EQ(cockpits, QStringList({"Ibis 700 ready for departure##.JCPA", "LK20LARK.CPTA",
                                     "Tern 500 flight deck#261-1079.JCPA"}));
    EXPECT_EQ(skies, QStringList({"CLOUDTOPS.SKYA", "DAWN.SKYA", "XXSKYNIGHT.BMPA", "XXSKYSUNSET.BMPA"}));
    // Drawn for screens up to 4K: every deck 3840 x 2160 (16:9, so its round gauges stay
    // round on a wide screen), every sky at least as wide as a deck.
    for (const QString& c : cockpits) {
        Surface picture;
        ASSERT_TRUE(LoadPicture(picture, Settings.BackFolder + c.chopped(1))) << c.toStdString();
        EXPECT_EQ(QSize(Width(picture), Height(picture)), QSize(3840, 2160)) << c.toStdString();
    }
    for (const QString& sky : skies) {
        Surface picture;
        ASSERT_TRUE(LoadPicture(picture, Settings.BackFolder + sky.chopped(1))) << sky.toStdString();
        EXPECT_GE(Width(picture), 3840) << sky.toStdString();
        EXPECT_GE(Width(picture), 3 * Height(picture) / 2) << sky.toStdString();  // a sky's band or a 16:9 picture
    }

    const QString out = QStringLiteral(VO_BINARY_DIR "/scene-samples/");
    QDir().mkpath(out);
    const struct {
        const char* cockpit;
        const char* title;
    } expected[] = {
        {"LK20LARK.CPTA", "Lark 200 flight deck"},
        {"Tern 500 flight deck#261-1079.JCPA", "Tern 500 flight deck"},
        {"Ibis 700 ready for departure##.JCPA", "Ibis 700 ready for departure"},
    };
    std::vector<QImage> windows;  // each cockpit's mask: black in its windows
    for (const auto& e : expected)
        for (int sky = 0; sky < 4; ++sky) {
            Settings.Cockpit = e.cockpit;
            int16_t cockpitIndex = 0, skyIndex = int16_t(sky), baseLine = 0;
            QString codes;
            bool shown = false;
            ASSERT_TRUE(ComposeCockpitScene(cockpitIndex, skyIndex, codes, baseLine, shown));
            ASSERT_TRUE(shown) << e.cockpit;
            EXPECT_EQ(BackTitle, e.title);
            EXPECT_GT(baseLine, 150) << e.cockpit;  // the horizon lies in the windows
            EXPECT_LT(baseLine, 420) << e.cockpit;
            // The band covers every window: the mask lets the aircraft through (black) only
            // inside it, but for the corner pixel that holds the key.
            const QString name =
                QString(e.cockpit).left(4) + "-" + CurrentBackground.section(", ", 1).section(QLatin1Char('.'), 0, 0);
            SavePicture(Pbox[kSceneSurface], out + "cockpit-" + name + ".png");
            int16_t top = 0, horizon = 0, bottom = 0;
            ASSERT_TRUE(PrepareCockpit(e.cockpit, top, horizon, bottom, shown));
            EXPECT_EQ(horizon, baseLine);
            int outside = 0, window = 0;
            for (int y = 0; y < Height(Pbox[kCockpitMask]); ++y)
                for (int x = 0; x < Width(Pbox[kCockpitMask]); ++x)
                    if (GetPixel(Pbox[kCockpitMask], x, y) == RGB(0, 0, 0)) {
                        ++window;
                        outside += y < top || y >= bottom;
                    }
            EXPECT_LE(outside, 1) << e.cockpit;
            // A wide windscreen: a sixth of the 1024 x 576 the 16:9 deck fills on this screen.
            EXPECT_GT(window, 1024 * 576 / 6) << e.cockpit;
            if (sky == 0) windows.push_back(Pbox[kCockpitMask].Pixels.copy());
        }
    // Every family has a deck of its own: no two cockpits share their window shape.
    for (size_t a = 0; a < windows.size(); ++a)
        for (size_t b = a + 1; b < windows.size(); ++b) {
            int differ = 0;
            for (int y = 0; y < windows[a].height(); y += 2)
                for (int x = 0; x < windows[a].width(); x += 2) differ += windows[a].pixel(x, y) != windows[b].pixel(x, y);
            EXPECT_GT(differ, 1024 * 768 / 4 / 50) << expected[a].cockpit << " and " << expected[b].cockpit;
        }
}

// The Ibis deck shows its own view through the windows: the runway ahead, its horizon where
// the flight's horizon lies (42 % of the height), so that the aircraft climbs out over the
// horizon and not up from the grass in front of the glare shield. Read down a column of a
// side pane: the first row of grass (green well above blue) below the sky and the hills.
TEST(SampleCockpits, IbisRunwayHorizonIsTheFlightsHorizon) {
    CockpitFolders f;
    const QString made = MakeSamplePack(f.back.path());
    if (made == "not built") GTEST_SKIP() << "vo-make-samples is not built";
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    Surface deck;
    ASSERT_TRUE(LoadPicture(deck, f.back.folder() + "backgrounds/Ibis 700 ready for departure##.JCP"));
    const int h = Height(deck), w = Width(deck);
    ASSERT_GT(h, 0);
    for (const double across : {0.2, 0.8}) {  // the second pane on either side
        const int x = int(w * across);
        int grass = -1;
        for (int y = h / 5; y < h * 3 / 5 && grass < 0; ++y) {
            const Colour c = GetPixel(deck, x, y);
            if (GreenOf(c) > BlueOf(c) + 25 && GreenOf(c) > RedOf(c)) grass = y;
        }
        EXPECT_NEAR(grass, kHorizonShare * h, 0.006 * h) << "column " << x;
    }
}

// Of the aircraft's pixels, the largest share that one frame of its flight shows through the
// cockpit's windows. The flight is stepped as the show steps it; a frame is sampled every few
// steps and every third pixel, enough to tell a crossing of the windscreen from a pass
// behind the panel.
double BestShareSeen() {
    const QImage& aircraft = Pbox[kMaskSurface].Pixels;  // white on the aircraft
    const QImage& windows = Pbox[kCockpitMask].Pixels;   // black in the windows
    int body = 0;
    for (int j = 0; j < aircraft.height(); j += 3)
        for (int i = 0; i < aircraft.width(); i += 3) body += (aircraft.pixel(i, j) & 0xFFFFFF) != 0;
    if (body == 0) return 0;
    int best = 0;
    for (int frame = 0; !FlightOver() && frame < 20000; ++frame) {
        if (frame % 8 == 0) {
            const int x = RoundHalfEven(FlightX), y = RoundHalfEven(FlightY);
            int seen = 0;
            for (int j = 0; j < aircraft.height(); j += 3) {
                if (y + j < 0 || y + j >= windows.height()) continue;
                const auto* a = reinterpret_cast<const QRgb*>(aircraft.constScanLine(j));
                const auto* w = reinterpret_cast<const QRgb*>(windows.constScanLine(y + j));
                for (int i = 0; i < aircraft.width(); i += 3)
                    if (x + i >= 0 && x + i < windows.width()) seen += (a[i] & 0xFFFFFF) != 0 && (w[x + i] & 0xFFFFFF) == 0;
            }
            best = std::max(best, seen);
        }
        FlightX += StepX;
        FlightY -= StepY;
    }
    return double(best) / body;
}

// With the default settings any aircraft of the pack may fly in a cockpit scene, so every one
// must cross the windows of every sample cockpit at the sizes of common screens: at its best
// moment a quarter of it at least is seen (a vertical path in the middle passes behind the
// centre post, the wings showing on both sides). The vertical paths and an aircraft without
// a path code are set up many times, since their start is drawn at random.
TEST(SampleCockpits, EveryAircraftIsSeenThroughTheWindowsOfEveryCockpit) {
    CockpitFolders f;
    const QString made = MakeSamplePack(f.back.path());
    if (made == "not built") GTEST_SKIP() << "vo-make-samples is not built";
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    Settings.BackFolder = f.back.folder() + "backgrounds/";
    Settings.BackImage = Settings.BackFolder;
    Settings.AircraftFolder = f.back.folder() + "aircraft/";
    Settings.Aircraft = Settings.AircraftFolder;
    ASSERT_TRUE(BuildMediaLists());
    ASSERT_EQ(MediaLists.CockpitCount, 3);
    ASSERT_GE(MediaLists.AircraftCount, 12);
    const int16_t savedKind = SceneKind;
    SceneKind = kSceneCockpit;
    for (const QSize screen : {QSize(1920, 1080), QSize(1024, 768), QSize(1280, 1024)})
        for (int c = 1; c <= MediaLists.CockpitCount; ++c) {
            CockpitFolders::SetDisplay(screen.width(), screen.height());
            Settings.Cockpit = MediaLists.CockpitList[c];
            int16_t cockpitIndex = 0, skyIndex = 0, horizon = 0;
            QString codes;
            bool shown = false;
            ASSERT_TRUE(ComposeCockpitScene(cockpitIndex, skyIndex, codes, horizon, shown));
            ASSERT_TRUE(shown);
            for (int16_t a = 1; a <= MediaLists.AircraftCount; ++a) {
                int16_t index = a;
                ASSERT_TRUE(LoadAircraft(index, SpriteWidth, SpriteHeight, PathCode));
                const bool drawn = PathCode == "XX" || PathCode.startsWith('U') || PathCode.startsWith('D');
                double worst = 1;
                for (int run = 0; run < (drawn ? 16 : 1); ++run) {
                    float r = 1;
                    int16_t baseLine = horizon;
                    SetUpFlight(PathCode, 0, 0, r, baseLine);
                    worst = std::min(worst, BestShareSeen());
                }
                EXPECT_GE(worst, 0.25) << screen.width() << " x " << screen.height() << ": "
                                      << MediaLists.AircraftList[a].toStdString() << " behind "
                                      << Settings.Cockpit.toStdString();
            }
        }
    SceneKind = savedKind;
}

}  // namespace
