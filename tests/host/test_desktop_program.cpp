// SPDX-License-Identifier: MIT
// The whole program as a good citizen of a Linux desktop, on an X display of its own: the
// XScreenSaver hack modes, SIGTERM and SIGINT in every mode, several screens, and a screen
// that doubles its desktop units.
#include "common/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include "common/whole_program.h"

#include <X11/Xlib.h>

namespace {

constexpr unsigned long kWhite = 0xFFFFFF;

// A plain window of the test's own, as a daemon or a settings dialog would make it.
::Window MakeHostWindow(::Display* d, int width, int height) {
    const ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, unsigned(width), unsigned(height), 0,
                                           0, kWhite);
    XMapWindow(d, w);
    XSync(d, False);
    return w;
}

QString HexId(::Window w) { return QStringLiteral("0x") + QString::number(qulonglong(w), 16); }

// True once the program has drawn over the window's white background at (x, y).
bool DrawnAt(::Display* d, ::Window w, int x, int y) {
    const QImage p = WindowPixels(d, w, QRect(x, y, 1, 1));
    return !p.isNull() && (p.pixel(0, 0) & 0xFFFFFF) != kWhite;
}

// Every viewable window on the screen, at any depth.
int ViewableWindows(::Display* d, ::Window from) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, from, &root, &parent, &children, &n)) return 0;
    int count = 0;
    for (unsigned int i = 0; i < n; ++i) count += (Viewable(d, children[i]) ? 1 : 0) + ViewableWindows(d, children[i]);
    if (children) XFree(children);
    return count;
}

// The sample pack the build wrote, so that the show has scenes to show.
QString BuiltSamples() { return QStringLiteral(VO_BINARY_DIR "/samples"); }

// A settings store whose media folders are empty: the show keeps the built-in tile and logo.
void StoreEmptyMediaFolders(const ProgramRun& run, const QString& emptyFolder) {
    WriteFixture(run.StoreFile(), QStringLiteral("[Options]\nBackImage=%1/\nAircraft=%1/\n").arg(emptyFolder).toUtf8());
}

void WriteTempFixtures(const ProgramRun& run) {
    for (const char* name : {"ScrTmpAB.tmp", "keep.txt"}) WriteFixture(run.PrivateTemp() + "/" + name, "x");
}

void ExpectTempFilesGone(const ProgramRun& run) {
    EXPECT_FALSE(QFileInfo::exists(run.PrivateTemp() + "/ScrTmpAB.tmp"));
    EXPECT_TRUE(QFileInfo::exists(run.PrivateTemp() + "/keep.txt"));
}

class DesktopProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
        if (!x.Start(Screens())) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    virtual QStringList Screens() const { return {"-screen", "0", "1024x768x24"}; }
    XSession x;
};

TEST_F(DesktopProgram, WindowIdDrawsIntoTheWindowFollowsItsSizeAndEndsOnSigterm) {
    ::Display* d = x.X();
    const ::Window host = MakeHostWindow(d, 320, 240);
    const int viewableBefore = ViewableWindows(d, DefaultRootWindow(d));
    ProgramRun run(x);
    run.SetEnvironment("VO_SAMPLES", BuiltSamples());
    WriteTempFixtures(run);
    run.Start({"--window-id", HexId(host)});
    ASSERT_TRUE(WaitUntil([&] { return DrawnAt(d, host, 160, 120) && DrawnAt(d, host, 319, 239); }, 10000));
    // The show draws into the window it was given and makes none of its own.
    XSync(d, False);
    EXPECT_EQ(ViewableWindows(d, DefaultRootWindow(d)), viewableBefore);
    EXPECT_TRUE(run.Running());
    // The scenes follow one another in it: the logo screen gives way to the first scene.
    const QImage first = WindowPixels(d, host);
    EXPECT_TRUE(WaitUntil([&] { return WindowPixels(d, host) != first; }, 15000));

    // What the daemon's server wipes (an exposure) is drawn again.
    XClearArea(d, host, 0, 0, 0, 0, True);
    XSync(d, False);
    EXPECT_TRUE(WaitUntil([&] { return DrawnAt(d, host, 160, 120); }, 5000));

    // The scene in progress keeps its size; the grown part is drawn by the next scene at the
    // latest, which on a loaded machine may be a flight and a transition away.
    XResizeWindow(d, host, 480, 360);
    XSync(d, False);
    EXPECT_TRUE(WaitUntil([&] { return DrawnAt(d, host, 470, 350); }, 20000));

    run.Signal(SIGTERM);
    ASSERT_TRUE(run.EndsCleanly(5000));
    ExpectTempFilesGone(run);
}

TEST_F(DesktopProgram, RootDrawsIntoTheDaemonsWindow) {
    ::Display* d = x.X();
    const ::Window host = MakeHostWindow(d, 200, 150);
    ProgramRun run(x);
    QTemporaryDir empty;
    StoreEmptyMediaFolders(run, empty.path());
    run.SetEnvironment("XSCREENSAVER_WINDOW", HexId(host));
    run.Start({"-root"});
    // The logo screen's tiles, pixel for pixel and in their colours.
    const QRect corner(0, 0, 64, 48);
    const QImage expected = BuiltInTilePattern(200, 150).copy(corner);
    ASSERT_TRUE(WaitUntil([&] { return WindowPixels(d, host, corner) == expected; }, 10000));
    // A daemon that takes its window away ends the show as well.
    XDestroyWindow(d, host);
    XSync(d, False);
    EXPECT_TRUE(run.EndsCleanly(5000));
}

TEST_F(DesktopProgram, SignalsEndTheSaverWithoutItsPassword) {
    ProgramRun run(x);
    const QString set = StoreSaverPasswordFor(run, "heron-7");
    ASSERT_TRUE(set.isEmpty()) << set.toStdString();
    WriteTempFixtures(run);

    run.Start({"/s"});
    ASSERT_NE(WaitForWindow(x, QStringLiteral("VesperOrvane")), 0u);
    ASSERT_TRUE(KeyboardGrabbedElsewhere(x.X(), 3000));
    // The prompt is up when the signal comes: it goes with the show.
    Xdotool(x, {"key", "a"});
    ASSERT_NE(WaitForWindow(x, QStringLiteral("Vesper Orvane password"), 5000), 0u);
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.EndsCleanly(5000));
    ExpectTempFilesGone(run);
    EXPECT_FALSE(KeyboardGrabbedElsewhere(x.X(), 0));
}

TEST_F(DesktopProgram, SigintEndsTheWindowAndKeepsTheChangedSpeed) {
    ProgramRun run(x);
    run.Start({"-window"});  // as "/f"
    ASSERT_NE(PressInWindow(x, QStringLiteral(" Vesper Orvane"), "Left"), 0u);
    run.Signal(SIGINT);
    ASSERT_TRUE(run.EndsCleanly(5000));
    QFile store(run.StoreFile());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_TRUE(store.readAll().contains("Speed=21"));
}

TEST_F(DesktopProgram, SigtermEndsThePreviewAndTheDialogs) {
    ::Display* d = x.X();
    const ::Window host = MakeHostWindow(d, 160, 120);
    ProgramRun preview(x);
    preview.Start({"/p", QString::number(host)});
    ASSERT_TRUE(WaitUntil([&] { return DrawnAt(d, host, 80, 60); }, 10000));
    preview.Signal(SIGTERM);
    EXPECT_TRUE(preview.EndsCleanly(5000));

    // A modal dialog closes as by Cancel: the setup dialog stores nothing.
    const struct {
        const char* command;
        const char* title;
    } dialogs[] = {{"/a", "Vesper Orvane - screen saver password"}, {"/c", "Vesper Orvane - Setup"}};
    for (const auto& row : dialogs) {
        SCOPED_TRACE(row.command);
        ProgramRun dialog(x);
        dialog.Start({row.command});
        ASSERT_NE(WaitForWindow(x, QString::fromLatin1(row.title)), 0u);
        dialog.Signal(SIGTERM);
        EXPECT_TRUE(dialog.EndsCleanly(5000));
        EXPECT_FALSE(QFileInfo::exists(dialog.StoreFile()));
    }
}

// Two X screens of one display.
class TwoScreens : public DesktopProgram {
protected:
    QStringList Screens() const override { return {"-screen", "0", "800x600x24", "-screen", "1", "640x480x24"}; }
};

// The show on screen `screen`: a viewable window of the program's own directly on that root.
::Window ShowOn(::Display* d, int screen, const char* name = "VesperOrvane") {
    return FindViewable(d, RootWindow(d, screen), QString::fromLatin1(name));
}

// The ids of the processes that `pid` started and that still run, blank-separated.
QString ChildProcesses(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QStringLiteral("?");
}

// True once the window shows something else than `before` (a scene followed the logo screen).
bool ChangesFrom(::Display* d, ::Window w, const QImage& before, int ms) {
    return WaitUntil([&] { return WindowPixels(d, w) != before; }, ms);
}

TEST_F(TwoScreens, EachScreenRunsAShowOfItsOwnAndAKeyOnEitherEndsBoth) {
    ::Display* d = x.X();
    ASSERT_EQ(ScreenCount(d), 2);
    for (int keyScreen : {1, 0}) {
        SCOPED_TRACE(keyScreen);
        ProgramRun run(x);
        run.SetEnvironment("VO_SAMPLES", BuiltSamples());
        WriteTempFixtures(run);
        run.Start({"/s"});
        ::Window shows[2] = {0, 0};
        ASSERT_TRUE(WaitUntil([&] { return (shows[0] = ShowOn(d, 0)) && (shows[1] = ShowOn(d, 1)); }, 15000));
        // Each sized to its own screen, each changing scenes by itself.
        EXPECT_EQ(WindowSize(d, shows[0]), QSize(800, 600));
        EXPECT_EQ(WindowSize(d, shows[1]), QSize(640, 480));
        for (::Window w : shows) {
            ASSERT_TRUE(WaitUntil([&] { return DrawnAt(d, w, 320, 240); }, 10000));
            EXPECT_TRUE(ChangesFrom(d, w, WindowPixels(d, w), 20000));
        }
        // One saver: a second start while the set runs ends at once.
        ProgramRun again(x, &run);
        again.Start({"/s"});
        EXPECT_TRUE(again.EndsCleanly(5000));

        Xdotool(x, {"windowfocus", "--sync", QString::number(shows[keyScreen])});
        Xdotool(x, {"key", "a"});
        ASSERT_TRUE(run.EndsCleanly(10000));
        // The other screen's show has gone with it, and so have its temporary files.
        XSync(d, False);
        EXPECT_EQ(ShowOn(d, 1), 0u);
        ExpectTempFilesGone(run);
        EXPECT_EQ(QDir(run.PrivateTemp()).entryList({"vesper-orvane-screen*"}, QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList{});
    }
}

TEST_F(TwoScreens, TheSecondScreensShowExpandsPackedPicturesIntoAFolderOfItsOwn) {
    ProgramRun run(x);
    // Only a packed background: every picture scene expands it into the temporary folder.
    QTemporaryDir media;
    ASSERT_TRUE(QFile::copy(BuiltSamples() + "/backgrounds/ALGLACIER.BM_", media.filePath("ALGLACIER.BM_")));
    WriteFixture(run.StoreFile(), QStringLiteral("[Options]\nBackImage=%1/\nWTFrequency=11\n").arg(media.path()).toUtf8());
    WriteTempFixtures(run);
    run.Start({"/s"});
    // The expanded copy of the second screen's show lies in its own folder, apart from the
    // saver's, so that neither overwrites the other's copy while it is read.
    QString memberCopy;
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The member makes its own private folder inside the one it was given.
            const QDir temp(run.PrivateTemp());
            for (const QString& sub : temp.entryList({"vesper-orvane-screen*"}, QDir::Dirs)) {
                QDirIterator files(temp.filePath(sub), {"ScrTmp*"}, QDir::Files, QDirIterator::Subdirectories);
                if (files.hasNext()) memberCopy = files.next();
            }
            return !memberCopy.isEmpty();
        },
        20000));
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.EndsCleanly(10000));
    EXPECT_EQ(QDir(run.PrivateTemp()).entryList({"vesper-orvane-screen*"}, QDir::Dirs), QStringList{});
}

TEST_F(TwoScreens, WhenTheDisplayServerGoesTheWholeSetEndsWithoutACrash) {
    ::Display* d = x.X();
    ProgramRun run(x);
    run.Start({"/s"});
    ASSERT_TRUE(WaitUntil([&] { return ShowOn(d, 0) && ShowOn(d, 1); }, 15000));
    const QString members = ChildProcesses(run.Pid());
    ASSERT_FALSE(members.isEmpty());
    x.Stop();
    // Qt ends the program itself, with status 1, when its display goes.
    EXPECT_EQ(run.EndStatus(10000), 1);
    for (const QString& pid : members.split(' '))
        EXPECT_TRUE(WaitUntil([&] { return kill(pid_t(pid.toInt()), 0) != 0; }, 10000)) << pid.toStdString();
}

TEST_F(TwoScreens, ThePasswordIsAskedOnceForBothShows) {
    ::Display* d = x.X();
    ProgramRun run(x);
    const QString set = StoreSaverPasswordFor(run, "heron-7");
    ASSERT_TRUE(set.isEmpty()) << set.toStdString();
    run.Start({"/s"});
    ::Window shows[2] = {0, 0};
    ASSERT_TRUE(WaitUntil([&] { return (shows[0] = ShowOn(d, 0)) && (shows[1] = ShowOn(d, 1)); }, 15000));
    ASSERT_TRUE(KeyboardGrabbedElsewhere(d, 3000));
    // The saver holds the keyboard for both screens: a key while the second screen's show
    // has the focus is the saver's, and its prompt is the only one.
    Xdotool(x, {"windowfocus", QString::number(shows[1])});
    Xdotool(x, {"key", "a"});
    const QString prompt = QStringLiteral("Vesper Orvane password");
    ASSERT_NE(WaitForWindow(x, prompt, 5000), 0u);
    EXPECT_EQ(FindViewable(d, RootWindow(d, 1), prompt), 0u);
    EXPECT_NE(ShowOn(d, 1), 0u);
    Xdotool(x, {"type", "heron-7"});
    Xdotool(x, {"key", "Return"});
    ASSERT_TRUE(run.EndsCleanly(10000));
    XSync(d, False);
    EXPECT_EQ(ShowOn(d, 1), 0u);
}

TEST_F(TwoScreens, WithTheOptionOffTheSecondScreenIsBlackAndAKeyThereEndsTheSaver) {
    ::Display* d = x.X();
    ProgramRun run(x);
    WriteFixture(run.StoreFile(), "[Options]\nEveryScreen=0\n");
    run.Start({"/s"});
    const ::Window show = WaitForWindow(x, QStringLiteral("VesperOrvane"));
    ASSERT_NE(show, 0u);
    EXPECT_EQ(WindowSize(d, show), QSize(800, 600));
    ::Window cover = 0;
    ASSERT_TRUE(WaitUntil([&] { return (cover = ShowOn(d, 1, "VesperOrvane cover")) != 0; }, 10000));
    EXPECT_EQ(WindowSize(d, cover), QSize(640, 480));
    ASSERT_TRUE(WaitUntil([&] { return WindowPixels(d, cover, QRect(320, 240, 1, 1)).pixel(0, 0) == 0xFF000000u; },
                          5000));
    // The other screens' shows are started before the logo screen is drawn: once it is up,
    // none has been.
    ASSERT_TRUE(WaitUntil([&] { return (WindowPixels(d, show, QRect(2, 2, 1, 1)).pixel(0, 0) & 0xFFFFFF) != 0; },
                          10000));
    EXPECT_EQ(ChildProcesses(run.Pid()), "");
    Xdotool(x, {"windowfocus", "--sync", QString::number(cover)});
    Xdotool(x, {"key", "a"});
    EXPECT_TRUE(run.EndsCleanly(5000));
}

// A 4K screen whose desktop doubles its units.
class DoubledScreen : public DesktopProgram {
protected:
    QStringList Screens() const override { return {"-screen", "0", "3840x2160x24"}; }
};

TEST_F(DoubledScreen, TheShowDrawsEveryDevicePixel) {
    ProgramRun run(x);
    QTemporaryDir empty;
    StoreEmptyMediaFolders(run, empty.path());
    run.SetEnvironment("QT_SCALE_FACTOR", "2");
    run.Start({"/s"});
    const ::Window w = WaitForWindow(x, QStringLiteral("VesperOrvane"));
    ASSERT_NE(w, 0u);
    EXPECT_EQ(WindowSize(x.X(), w), QSize(3840, 2160));
    // The logo screen's tiles, laid out over 3840 x 2160 pixels and shown one picture pixel
    // to one screen pixel: a picture of half the size scaled up would show every pixel twice.
    const QRect corner(0, 0, 256, 128);
    const QImage expected = BuiltInTilePattern(3840, 2160).copy(corner);
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(WaitUntil([&] { return WindowPixels(x.X(), w, corner) == expected; }, 10000));
    Xdotool(x, {"key", "a"});
    EXPECT_TRUE(run.EndsCleanly(5000));
}

}  // namespace
