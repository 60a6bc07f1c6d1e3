// SPDX-License-Identifier: MIT
// The flight of a cockpit scene: the aircraft passes behind the frame of a composed cockpit,
// so on the Display its pixels appear only inside the windows.
#include "scene/cockpit.h"

#include "core/numbers.h"
#include "scene/flight.h"
#include "scene/sequencer.h"
#include "scene/sprites.h"
#include "scene/test_cockpit_fixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr Colour kKey = RGB(0, 255, 0);
constexpr Colour kFrame = RGB(90, 92, 100);

struct CockpitFlightTest : ::testing::Test {
    CockpitFolders f;
    int16_t savedKind = SceneKind;
    void TearDown() override { SceneKind = savedKind; }

    void SetUp() override {
        // A windscreen from row 60 to 349 split by a post, and a small window in the panel.
        QImage cockpit = FilledImage(640, 480, kFrame);
        FillRect(cockpit, 40, 60, 260, 290, kKey);
        FillRect(cockpit, 340, 60, 260, 290, kKey);
        FillRect(cockpit, 300, 400, 40, 30, kKey);
        cockpit.setPixelColor(0, 0, QColourOf(kKey));
        f.Write("LK20TEST.CPT", BitmapWithTrailer(cockpit, "0060    0350"));
        f.Write("CLEAR.SKY", Encoded(FilledImage(300, 100, RGB(40, 150, 250)), "BMP"));
        // A long aircraft on a magenta key, flying level left to right (path R0).
        QImage aircraft = FilledImage(260, 50, RGB(255, 0, 255));
        FillRect(aircraft, 5, 15, 250, 20, RGB(236, 236, 240));
        FillRect(aircraft, 5, 24, 250, 4, RGB(200, 20, 30));
        WriteFixture(f.air.file("QHXV20R0.AXB"), Encoded(aircraft, "BMP"));
        MediaListsRecord& lists = MediaLists;
        lists.CockpitList = {"", "LK20TEST.CPTA"};
        lists.CockpitCount = 1;
        lists.SkyList = {"", "CLEAR.SKYA"};
        lists.SkyCount = 1;
        lists.AircraftList = {"", "QHXV20R0.AXBA"};
        lists.AircraftCount = 1;
        lists.AircraftShown.assign(2, 0);
        Settings.Speed = 0;  // steps of 3 pixels
    }
};

TEST_F(CockpitFlightTest, AircraftShowsOnlyThroughTheWindows) {
    int16_t cockpitIndex = 0, skyIndex = 0, baseLine = 0, aircraftIndex = 1;
    QString codes;
    bool shown = false;
    ASSERT_TRUE(ComposeCockpitScene(cockpitIndex, skyIndex, codes, baseLine, shown));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(LoadAircraft(aircraftIndex, SpriteWidth, SpriteHeight, PathCode));
    ASSERT_EQ(PathCode, "R0");
    SceneKind = kSceneCockpit;
    float r = 1;
    SetUpFlight(PathCode, 0, 0, r, baseLine);
    CopySurface(Display, Pbox[kSceneSurface]);

    int frames = 0, seen = 0, hidden = 0;
    while (!FlightOver() && frames < 1000) {
        const int x = RoundHalfEven(FlightX), y = RoundHalfEven(FlightY);
        StepFlight();
        ++frames;
        for (int j = std::max(0, y); j < std::min(768, y + SpriteHeight); ++j)
            for (int i = std::max(0, x); i < std::min(1024, x + SpriteWidth); ++i) {
                const bool window = GetPixel(Pbox[kCockpitMask], i, j) == RGB(0, 0, 0);
                const bool changed = GetPixel(Display, i, j) != GetPixel(Pbox[kSceneSurface], i, j);
                if (changed) {
                    ASSERT_TRUE(window) << "aircraft over the frame at " << i << "," << j;
                    ++seen;
                }
                // The post between the panes (display columns 480..543) hides its middle.
                if (i >= 480 && i < 544 && j == baseLine) hidden += !changed;
            }
    }
    EXPECT_TRUE(FlightOver());
    EXPECT_GT(frames, 300);
    EXPECT_GT(seen, 100000);
    EXPECT_GT(hidden, 0);
    // Once it has gone the picture on the Display is the scene again.
    for (int y = 0; y < 768; y += 3)
        for (int x = 0; x < 1024; x += 3) ASSERT_EQ(GetPixel(Display, x, y), GetPixel(Pbox[kSceneSurface], x, y)) << x << "," << y;
}

}  // namespace
