// SPDX-License-Identifier: MIT
// The whole program shows the sample cockpits, on an Xvfb display of the test's own. In a
// full-screen show of cockpit scenes only, one sample cockpit at a time, the frame stays
// exactly the picture's own once it is up, while the skies change and the aircraft passes
// behind it, seen only in the windows. In the default cycle F3 brings cockpit scenes one
// after another. Screenshots of
// the aircraft behind the frame go to cockpit-show/ in the build folder for a look by eye.
#include "scene/cockpit.h"

#include "scene/test_cockpit_fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <set>
#include <vector>

#include "common/whole_program.h"

namespace {

const QString kShots = QStringLiteral(VO_BINARY_DIR "/cockpit-show/");

// The pack, a copy of the program and the screen are made once for each suite.
class CockpitShowBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!ToolsInstalled({"Xvfb", "xdotool"}) || ProgramCopy().isEmpty() || SamplePack().isEmpty()) return;
        screen = std::make_unique<XSession>();
        if (!screen->Start()) screen.reset();
    }
    static void TearDownTestSuite() { screen.reset(); }
    static inline std::unique_ptr<XSession> screen;

    void SetUp() override {
        if (!screen) GTEST_SKIP() << "Xvfb, xdotool or the built program and pack are missing";
        QDir().mkpath(kShots);
        Settings.BackFolder = SamplePack() + "/backgrounds/";
        show = std::make_unique<ProgramRun>(*screen);
    }
    void TearDown() override { show.reset(); }

    // A cockpit as the show composes it on a 1024 x 768 display, from the same pack: its
    // scene surface (where the frame is) and its mask (black in the windows).
    struct Frame {
        Surface scene, windows;
    };
    Frame Prepare(const QString& entry) {
        int16_t top = 0, horizon = 0, bottom = 0;
        bool loaded = false;
        EXPECT_TRUE(PrepareCockpit(entry, top, horizon, bottom, loaded));
        EXPECT_TRUE(loaded) << entry.toStdString();
        return {Pbox[kSceneSurface], Pbox[kCockpitMask]};
    }
    // Pixels of the frame that are not the cockpit's own.
    static int OffFrame(const QImage& shot, const Frame& frame) {
        if (shot.size() != QSize(Width(frame.scene), Height(frame.scene))) return shot.width() * shot.height();
        int off = 0;
        for (int y = 0; y < shot.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x)
                off += GetPixel(frame.windows, x, y) != RGB(0, 0, 0) && ColourOfPixel(line[x]) != GetPixel(frame.scene, x, y);
        }
        return off;
    }

    // Starts the full-screen show with fresh settings holding these options.
    void Launch(const QByteArray& options) {
        WriteFixture(show->StoreFile(), "[Options]\n" + options);
        show->SetEnvironment("VO_SAMPLES", SamplePack());
        ASSERT_TRUE(show->Start({"/n"}));
    }
    QImage Look(const QString& name) { return Screenshot(*screen, kShots + name + ".png"); }
    void Key(const QString& key) { Xdotool(*screen, {"key", key}); }

    CockpitFolders folders;
    std::unique_ptr<ProgramRun> show;
};

struct ShowCase {
    const char* cockpit;
    const char* aircraft;  // one of the cockpit's family, on a path across the windows
};
void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.cockpit << " with " << c.aircraft; }

class CockpitShow : public CockpitShowBase, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(CockpitShow, AircraftPassesBehindTheFrame) {
    const QString cockpit = GetParam().cockpit, name = cockpit.left(4);
    const Frame frame = Prepare(cockpit);
    // Cockpit scenes only, this cockpit and aircraft, no title, flights of about four seconds.
    Launch("CPFrequency=1\nWTFrequency=11\nShowBackName=0\nSpeed=10\nUseTimer=1\nCockpit=" + cockpit.toUtf8() +
           "\nLivery=1\nAircraft=" + SamplePack().toUtf8() + "/aircraft/" + GetParam().aircraft + "\n");

    QImage previous;
    int passing = 0, outside = 0;  // looks that saw a flight; frame pixels not the cockpit's
    QElapsedTimer t;
    t.start();
    while (passing < 3 && t.elapsed() < 24000) {
        Pause(120);
        const QImage shot = Look(name + "-latest");
        const int off = OffFrame(shot, frame);
        // The first look with the whole frame on screen starts the watch: before it the logo
        // screen and the first transition are up. From then on the frame never changes.
        if (previous.isNull()) {
            if (off == 0) previous = shot;
            continue;
        }
        outside += off;
        QRect changed;
        for (int y = 0; y < 768; ++y) {
            const auto* now = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            const auto* before = reinterpret_cast<const QRgb*>(previous.constScanLine(y));
            if (std::equal(now, now + 1024, before)) continue;
            for (int x = 0; x < 1024; ++x)
                if (now[x] != before[x]) changed |= QRect(x, y, 1, 1);
        }
        // A moving aircraft changes a box of its own size, a transition whole windows.
        if (!changed.isEmpty() && changed.width() < 560) {
            if (passing == 0 || (changed.left() < 512 && changed.right() > 512)) shot.save(kShots + name + "-passing.png");
            ++passing;
        }
        previous = shot;
    }
    EXPECT_EQ(outside, 0) << "something changed on the cockpit frame";
    EXPECT_GE(passing, 2) << "no aircraft was seen passing";
}

INSTANTIATE_TEST_SUITE_P(SampleCockpits, CockpitShow,
                         ::testing::Values(ShowCase{"LK20LARK.CPTA", "QHXV20R3.AXB"},
                                           ShowCase{"Tern 500 flight deck#261-1079.JCPA", "ZNRV50A3.AXB"}),
                         [](const auto& info) { return std::string(info.param.cockpit).substr(0, 4); });

using CockpitsOnly = CockpitShowBase;

TEST_F(CockpitsOnly, F3ShowsOneCockpitAfterAnother) {
    const MediaListsRecord& lists = MediaLists;
    ASSERT_TRUE(BuildMediaLists());
    ASSERT_EQ(lists.CockpitCount, 3);
    std::vector<Frame> frames;
    for (int i = 1; i <= 3; ++i) frames.push_back(Prepare(lists.CockpitList[i]));
    // The default cycle (world time every third scene, a cockpit every sixth picture scene)
    // at the fastest pace; F3 switches to cockpits only once the first scene is up.
    Launch("Speed=0\nUseTimer=1\nShowBackName=0\n");
    QElapsedTimer t;
    t.start();
    QImage shot;
    WaitUntil(
        [&] {
            shot = Look("cockpits-only-start");
            return !shot.isNull() && shot.pixel(512, 384) != shot.pixel(0, 0);
        },
        8000, 200);
    Key("F3");
    std::set<int> seen;
    int lastSeen = -1, changes = 0;
    while (seen.size() < 2 && t.elapsed() < 60000) {
        Pause(150);
        shot = Look("cockpits-only");
        for (int i = 0; i < 3; ++i)
            if (OffFrame(shot, frames[size_t(i)]) == 0) {
                if (i != lastSeen) ++changes;
                lastSeen = i;
                seen.insert(i);
            }
    }
    EXPECT_GE(seen.size(), 2u) << "cockpit scenes did not follow one another";
    EXPECT_GE(changes, 2);
}

}  // namespace
