// SPDX-License-Identifier: MIT
// The whole program on the sample pack, on an Xvfb display of the test's own: ten scenes in
// a row in the framed window (scenes counted by the titles the caption shows), an aircraft
// in flight, the title on the picture of the full-screen show, the keys F2, F6, F8 and F9
// while the show runs, and Escape ending the saver. Screenshots go to scene-show/ in the
// build folder for a look by eye.
#include "common/fixtures.h"

#include <QColor>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "common/whole_program.h"

namespace {

const QString kShots = QStringLiteral(VO_BINARY_DIR "/scene-show/");
const QRgb kGold = qRgb(255, 220, 63);
const QRgb kPanelGrey = qRgb(224, 224, 224);

// The pack, the program copy and the display are made once for all the tests here.
class WholeShow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!ToolsInstalled({"Xvfb", "xdotool"}) || ProgramCopy().isEmpty() || SamplePack().isEmpty()) return;
        x = std::make_unique<XSession>();
        if (!x->Start()) x.reset();
    }
    static void TearDownTestSuite() { x.reset(); }

    void SetUp() override {
        if (!x) GTEST_SKIP() << "Xvfb, xdotool or the built program and pack are missing";
        QDir().mkpath(kShots);
        show = std::make_unique<ProgramRun>(*x);
    }
    void TearDown() override { show.reset(); }

    // Starts the program with fresh settings folders and these options.
    void Start(const QString& command, const QStringList& options) {
        WriteFixture(show->StoreFile(), "[Options]\n" + options.join('\n').toUtf8() + "\n");
        show->SetEnvironment("VO_SAMPLES", SamplePack());
        ASSERT_TRUE(show->Start({command}));
        window = WaitForWindowOf(*x, show->Pid());
        ASSERT_NE(window, 0u) << "no show window";
    }

    QString Caption() { return ::Caption(*x, window); }
    void Key(const QString& key) { Xdotool(*x, {"key", key}); }
    QImage Screenshot(const QString& name) { return ::Screenshot(*x, kShots + name + ".png"); }
    // Left and top of the show window on the screen.
    QPoint WindowPosition() { return WindowRect(x->X(), window).topLeft(); }

    // Waits up to ms for the caption to change from `from`; gives the new caption, or `from`.
    QString NextCaption(const QString& from, int ms) {
        QString c;
        return WaitUntil([&] { c = Caption(); return c != from && !c.isEmpty(); }, ms) ? c : from;
    }

    static std::unique_ptr<XSession> x;
    std::unique_ptr<ProgramRun> show;
    XWindow window = 0;
    QTemporaryDir home;
};
std::unique_ptr<XSession> WholeShow::x;

// The rectangle in which two screenshots differ, empty when they do not.
QRect Difference(const QImage& a, const QImage& b) {
    QRect r;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
    return r;
}

// A world-time scene's title carries the date with its year.
bool IsWorldTimeTitle(const QString& caption) { return caption.contains(QString::number(QDate::currentDate().year())); }

TEST_F(WholeShow, TheFramedShowRunsTenScenesWithFlyingAircraft) {
    // The fastest pace, frames by the step timer, the background's title in the caption and
    // only picture scenes, so that every scene changes the caption.
    Start("/f", {"Speed=0", "SpeedReduce=0.01", "UseTimer=1", "ShowBackName=1", "WTFrequency=11"});
    QStringList titles;
    QString caption = Caption();
    bool flightSeen = false;
    while (titles.size() < 10) {
        const QString next = NextCaption(caption, 15000);
        ASSERT_NE(next, caption) << "the show stopped after " << titles.size() << " scenes";
        caption = next;
        titles << caption;
        EXPECT_TRUE(caption.endsWith("  ")) << caption.toStdString();
        if (!flightSeen && titles.size() >= 3) {
            // The flight follows the transition: two looks a moment apart see the aircraft
            // move inside the picture, and nothing else change.
            // On a loaded machine a pair of looks may straddle the next transition (the
            // whole picture changes) or see nothing move; a few pairs settle it.
            const QRect picture(WindowPosition(), QSize(640, 480));
            for (int look = 0; look < 6 && !flightSeen; ++look) {
                Pause(150);
                const QImage a = Screenshot("flight-1");
                Pause(60);
                const QImage b = Screenshot("flight-2");
                const QRect moved = Difference(a, b);
                flightSeen = !moved.isEmpty() && picture.contains(moved) && moved.width() < 640;
            }
            caption = Caption();
            if (caption != titles.back()) titles << caption;  // the next scene came meanwhile
        }
    }
    EXPECT_TRUE(flightSeen);
    EXPECT_TRUE(show->Running());
}

TEST_F(WholeShow, TheFullScreenShowWritesTheTitleUnderItsRule) {
    Start("/n", {"Speed=0", "SpeedReduce=0.01", "ShowBackName=1"});
    // 1024 pixels wide: title size 1024 / 60 points, the rule 2.5 sizes above the bottom on
    // row round(768 - 42.67) = 725, two pixels wide (rows 724 and 725), its shadow two rows
    // below.
    QImage shot;
    const bool rule = WaitUntil(
        [&] {
            shot = Screenshot("title");
            return shot.pixel(1023, 725) == kGold && shot.pixel(1023, 724) == kGold && shot.pixel(1000, 725) == kGold;
        },
        12000, 250);
    ASSERT_TRUE(rule) << "no title rule on the picture";
    EXPECT_EQ(shot.pixel(1023, 726), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(1023, 727), qRgb(0, 0, 0));
    EXPECT_NE(shot.pixel(1023, 723), kGold);
    // Any key ends this show.
    Key("Escape");
    ASSERT_TRUE(show->WaitForEnd(8000));
    EXPECT_EQ(show->ExitCode(), 0);
}

TEST_F(WholeShow, F2ShowsPicturesOnlyAndF6ChangesTheTitleMode) {
    Start("/f", {"Speed=0", "SpeedReduce=0.01", "UseTimer=1", "ShowBackName=1"});
    QString caption = NextCaption(Caption(), 10000);
    Key("F2");
    // The cycle starts anew with neither world-time nor cockpit scenes: of the next three
    // scenes none is a world-time scene (without F2 one in three would be).
    for (int i = 0; i < 3; ++i) {
        caption = NextCaption(caption, 12000);
        EXPECT_FALSE(IsWorldTimeTitle(caption)) << caption.toStdString();
    }
    // F6 from mode 1 gives mode 2: the airline part of the aircraft caption, up to its "(".
    Key("F6");
    caption = NextCaption(caption, 12000);
    caption = NextCaption(caption, 12000);
    EXPECT_TRUE(caption.endsWith("   ")) << caption.toStdString();
    EXPECT_FALSE(caption.contains('(')) << caption.toStdString();
}

TEST_F(WholeShow, F8HoldsTheBackgroundAndF9ShowsTheFileNames) {
    // Only backgrounds with a title of their own: a picture without one is captioned with the
    // next slogan at every scene, held or not, so its caption would not show the hold.
    const QString titled = home.path() + "/titled";
    QDir().mkpath(titled);
    const QDir pack(SamplePack() + "/backgrounds");
    for (const QString& name : pack.entryList({"*.jpg"}, QDir::Files)) {
        if (name.mid(2, 1) == " " || name.contains("SKY", Qt::CaseInsensitive)) continue;
        ASSERT_TRUE(QFile::copy(pack.filePath(name), titled + "/" + name));
    }
    ASSERT_GE(QDir(titled).entryList(QDir::Files).size(), 3);
    Start("/f", {"Speed=0", "SpeedReduce=0.01", "UseTimer=1", "ShowBackName=1", "WTFrequency=11",
                 "BackImage=" + titled + "/"});
    QString caption = NextCaption(Caption(), 10000);
    caption = NextCaption(caption, 12000);
    // The next scenes keep the background last composed: on a loaded machine the key may
    // arrive after the next scene was already composed, so the caption may change once more,
    // and then it holds.
    Key("F8");
    QStringList seen{caption};
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 12000) {
        if (Caption() != seen.back()) seen << Caption();
        Pause(200);
    }
    EXPECT_LE(seen.size(), 2) << seen.join(" | ").toStdString();
    caption = seen.back();
    Key("F8");
    EXPECT_NE(NextCaption(caption, 12000), caption);

    // F9: the light grey panel with the two names at the top left of the picture.
    const QPoint at = WindowPosition();
    const auto panel = [&](const QImage& shot) {
        return shot.pixel(at + QPoint(2, 2)) == kPanelGrey && shot.pixel(at + QPoint(254, 33)) == kPanelGrey;
    };
    QImage shot;
    Key("F9");
    WaitUntil([&] { return panel(shot = Screenshot("file-names")); }, 3000);
    EXPECT_EQ(shot.pixel(at + QPoint(2, 2)), kPanelGrey);
    EXPECT_EQ(shot.pixel(at + QPoint(254, 33)), kPanelGrey);
    Key("F9");
    WaitUntil([&] { return !panel(shot = Screenshot("file-names-hidden")); }, 3000);
    EXPECT_FALSE(shot.pixel(at + QPoint(2, 2)) == kPanelGrey && shot.pixel(at + QPoint(254, 33)) == kPanelGrey);
}

TEST_F(WholeShow, WithoutAnAudioDeviceTheSaverSaysSoInOneLine) {
    // Sound on, no sound server to be reached, no runtime folder: the saver's standard error
    // (its host's log) gets one line saying what is missing, however many sounds the scenes
    // ask for, and the show goes on to its end.
    // Without a runtime folder the single-instance lock lives in the private folder of the
    // system temporary folder: a folder of the test's own, so that a saver of this user
    // running elsewhere on the machine (another test, a show on a desktop) cannot take it.
    show->Unset("XDG_RUNTIME_DIR");
    QDir().mkpath(home.path() + "/system-tmp");
    show->SetEnvironment("TMPDIR", home.path() + "/system-tmp");
    show->SetEnvironment("PULSE_SERVER", "unix:" + home.path() + "/no-sound-server");
    show->SetEnvironment("VO_SOAK_SCENES", "8");
    show->SetEnvironment("VO_SOAK_MINIMUM_MS", "300");
    show->KeepErrors();
    Start("/s", {"PlaySound=-1", "Speed=0", "SpeedReduce=0.01", "UseTimer=1", "WTFrequency=11"});
    ASSERT_TRUE(show->WaitForEnd(120000)) << "the show did not end after its scenes";
    EXPECT_TRUE(show->EndedNormally());
    EXPECT_EQ(show->ExitCode(), 0);
    QStringList lines = show->ReadErrors().split('\n', Qt::SkipEmptyParts);
    // The runtime folder's own warning is not about sound.
    lines.removeIf([](const QString& line) { return line.startsWith("QStandardPaths: XDG_RUNTIME_DIR"); });
    EXPECT_EQ(lines, QStringList{"vesper-orvane: no audio device, the show goes on without sound"});
}

TEST_F(WholeShow, EscapeEndsTheSaver) {
    Start("/s", {"Speed=0", "SpeedReduce=0.01"});
    // The show window is up and has drawn its first picture: the saver is under way.
    ASSERT_TRUE(WaitUntil([&] { return ShowStarted(x->X(), window); }, 10000));
    ASSERT_TRUE(show->Running());
    Key("Escape");
    ASSERT_TRUE(show->WaitForEnd(8000));
    EXPECT_TRUE(show->EndedNormally());
    EXPECT_EQ(show->ExitCode(), 0);
}

}  // namespace
