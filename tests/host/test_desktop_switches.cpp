// SPDX-License-Identifier: MIT
// XScreenSaver's hack switches, the window they name, and the end of the program on SIGTERM
// and SIGINT.
#include "host/desktop.h"
#include "host/show.h"
#include "host/startup.h"
#include "platform/embed_window.h"
#include "platform/end_signals.h"
#include "platform/host_window.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace {

bool DesktopSaysYes() { return true; }

struct HackRow {
    const char* line;
    StartupTask task;
    int16_t mode;
    ShowWindowRef window;
    uint32_t embedWindow;
    bool embedInRoot;
};

TEST(HackSwitches, GiveTheRunModes) {
    using T = StartupTask;
    const HackRow rows[] = {
        {"-root", T::Show, kRunSaver, frmMain, 0, true},
        {"--root", T::Show, kRunSaver, frmMain, 0, true},
        {"-window-id 0x1a00005", T::Show, kRunSaver, frmMain, 0x1a00005, false},
        {"--window-id 27262981", T::Show, kRunSaver, frmMain, 27262981, false},
        {"--window-id=0X1A00005", T::Show, kRunSaver, frmMain, 0x1a00005, false},
        // A settings dialog adds its preview's id to the daemon's command: the id wins.
        {"-root --window-id 0x400007", T::Show, kRunSaver, frmMain, 0x400007, false},
        {"--window-id 0x400007 -root", T::Show, kRunSaver, frmMain, 0x400007, false},
        {"-window", T::Show, kRunFramed, frmMainFramed, 0, false},
        {"--window", T::Show, kRunFramed, frmMainFramed, 0, false},
        // The frame rate, which the daemon's settings dialog offers every hack.
        {"-root -fps", T::Show, kRunSaver, frmMain, 0, true},
        {"  -root  ", T::Show, kRunSaver, frmMain, 0, true},
        // A window id that cannot be read: there is nothing to draw into, which is a mistake.
        {"-window-id", T::Mistake, kRunDemo, frmMain, 0, false},
        {"--window-id 0", T::Mistake, kRunDemo, frmMain, 0, false},
        {"--window-id 0x", T::Mistake, kRunDemo, frmMain, 0, false},
        {"--window-id 12ab", T::Mistake, kRunDemo, frmMain, 0, false},
        {"--window-id= -root", T::Mistake, kRunDemo, frmMain, 0, false},
        // A switch the program does not know is a mistake too, not a silent run.
        {"-s", T::Mistake, kRunDemo, frmMain, 0, false},
        {"-root -visual default", T::Mistake, kRunDemo, frmMain, 0, false},
        // The frame rate alone: the show in a window of its own, as a hack from a terminal.
        {"-fps", T::Show, kRunFramed, frmMainFramed, 0, false},
        {"/s -root", T::Show, kRunSaver, frmMain, 0, false},
    };
    for (const HackRow& r : rows) {
        SCOPED_TRACE(r.line);
        // The program's folder would make a Windows saver the demo; the hack modes keep theirs.
        const StartupPlan p = PlanStartup(QString::fromLatin1(r.line), "/opt/VESPER/bin", DesktopSaysYes);
        EXPECT_EQ(p.Task, r.task);
        if (r.task != T::Show) continue;
        EXPECT_EQ(p.EmbedWindow, r.embedWindow);
        EXPECT_EQ(p.EmbedInRoot, r.embedInRoot);
        if (QString::fromLatin1(r.line).startsWith('/')) continue;
        EXPECT_EQ(p.RunMode, r.mode);
        EXPECT_EQ(p.Window, r.window);
        // The daemon owns the password and runs one copy per monitor.
        EXPECT_FALSE(p.UsePassword);
        EXPECT_FALSE(p.SingleInstance);
        EXPECT_FALSE(p.NoMouseMode);
    }
}

TEST(ScreenShowSwitch, MakesAMemberOfTheSaversSetOrEndsTheProgram) {
    using T = StartupTask;
    const struct {
        const char* line;
        const char* folder;
        StartupTask task;
        int16_t mode;
        int place;
        bool noMouse;
    } rows[] = {
        {"--screen-show 1 /s", "/usr/bin", T::Show, kRunSaver, 1, false},
        {"--screen-show 2 /S", "/usr/bin", T::Show, kRunSaver, 2, false},
        {"--screen-show 3 /n", "/usr/bin", T::Show, kRunSaver, 3, true},
        // Where the saver is the demo, so is its member.
        {"--screen-show 1 /s", "/opt/VESPER/bin", T::Show, kRunDemo, 1, false},
        // Only a full-screen show of its own window has members.
        {"--screen-show 1 /f", "/usr/bin", T::End, kRunDemo, -1, false},
        {"--screen-show 1 /c", "/usr/bin", T::End, kRunDemo, -1, false},
        {"--screen-show 1 -root", "/usr/bin", T::End, kRunDemo, -1, false},
        {"--screen-show 1 --screen-show 2 /s", "/usr/bin", T::End, kRunDemo, -1, false},
        {"--screen-show x /s", "/usr/bin", T::End, kRunDemo, -1, false},
        {"--screen-show -1 /s", "/usr/bin", T::End, kRunDemo, -1, false},
        {"--screen-show", "/usr/bin", T::End, kRunDemo, -1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const StartupPlan p = PlanStartup(QString::fromLatin1(r.line), QString::fromLatin1(r.folder), DesktopSaysYes);
        EXPECT_EQ(p.Task, r.task);
        EXPECT_EQ(p.ScreenPlace, r.place);
        if (r.task != T::Show) continue;
        EXPECT_EQ(p.RunMode, r.mode);
        EXPECT_EQ(p.Window, frmMain);
        EXPECT_EQ(p.NoMouseMode, r.noMouse);
        // The saver holds the lock and asks the password for the whole set.
        EXPECT_FALSE(p.SingleInstance);
        EXPECT_FALSE(p.UsePassword);
    }
    // The saver itself is no member.
    EXPECT_EQ(PlanStartup("/s", "/usr/bin", DesktopSaysYes).ScreenPlace, -1);
}

TEST(HackSwitches, TheModesThatDrawIntoAnX11WindowAreKnown) {
    for (const char* line : {"/p 1234", "-root", "--window-id 0x400007"})
        EXPECT_TRUE(DrawsIntoX11Window(PlanStartup(QString::fromLatin1(line), "/usr/bin", DesktopSaysYes))) << line;
    for (const char* line : {"/s", "/n", "/f", "/c", "/a", "-window", "--screen-show 1 /s", "--window-id 0"})
        EXPECT_FALSE(DrawsIntoX11Window(PlanStartup(QString::fromLatin1(line), "/usr/bin", DesktopSaysYes))) << line;
}

TEST(HackSwitches, ReadWindowIdsInDecimalAndHexadecimal) {
    const struct {
        const char* text;
        uint32_t id;
    } rows[] = {
        {"0x1A00005", 0x1A00005}, {"0X1a", 26}, {"123", 123}, {" 42 ", 42}, {"4294967295", 0xFFFFFFFFu},
        {"0xffffffff", 0xFFFFFFFFu}, {"4294967296", 0}, {"0x100000000", 0}, {"", 0}, {"0x", 0},
        {"12ab", 0}, {"+5", 0}, {"-5", 0}, {"0x 12", 0}, {"1 2", 0}, {"00000000042", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ReadHackWindowId(QString::fromLatin1(r.text)), r.id);
    }
    EXPECT_EQ(ReadHackWindowId(QString::fromUtf8("\u0663")), 0u);  // a digit of another script
}

// Sets an environment variable for the length of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        old_ = qgetenv(name);
        if (value) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(HackSwitches, RootDrawsIntoTheDaemonsWindowElseTheRootWindow) {
    StartupPlan root;
    root.EmbedInRoot = true;
    {
        ScopedEnvironment env("XSCREENSAVER_WINDOW", "0x2a");
        EXPECT_EQ(EmbedTargetWindow(root), 42u);
        StartupPlan given;
        given.EmbedWindow = 7;
        EXPECT_EQ(EmbedTargetWindow(given), 7u);
        EXPECT_EQ(EmbedTargetWindow(StartupPlan{}), 0u);
    }
    {
        ScopedEnvironment env("XSCREENSAVER_WINDOW", "42");
        EXPECT_EQ(EmbedTargetWindow(root), 42u);
    }
    for (const char* unusable : {"window", "", static_cast<const char*>(nullptr)}) {
        ScopedEnvironment env("XSCREENSAVER_WINDOW", unusable);
        EXPECT_EQ(EmbedTargetWindow(root), DesktopRootWindow());
    }
}

TEST(HackSwitches, WindowsOfAnySizeHaveNoTitleLimit) {
    // A 4K screen that doubles its desktop units: 3840 device pixels at 192 dots per inch
    // give the same title height as 1920 pixels at 96.
    EXPECT_FLOAT_EQ(TitleFontSizeFor(3840, 1440.0 / 192.0, false), 32.0f);
    EXPECT_FLOAT_EQ(TitleFontSizeFor(1920, 15.0, false), 32.0f);
    EXPECT_FLOAT_EQ(TitleFontSizeFor(300, 15.0, true), 5.0f);
    EXPECT_FLOAT_EQ(TitleFontSizeFor(300, 15.0, false), 13.5f);
}

int SignalsSeen = 0;
int LastSignal = 0;
void NoteSignal(int number) {
    ++SignalsSeen;
    LastSignal = number;
}

bool WaitForSignals(int count) {
    QElapsedTimer t;
    t.start();
    while (SignalsSeen < count && t.elapsed() < 3000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return SignalsSeen >= count;
}

TEST(EndSignals, ArriveOnTheEventLoop) {
    SignalsSeen = 0;
    CatchEndSignals(NoteSignal);
    raise(SIGTERM);
    // The handler only wrote to the pipe; the program's handler runs in the event loop.
    EXPECT_EQ(SignalsSeen, 0);
    ASSERT_TRUE(WaitForSignals(1));
    EXPECT_EQ(LastSignal, SIGTERM);
    raise(SIGINT);
    ASSERT_TRUE(WaitForSignals(2));
    EXPECT_EQ(LastSignal, SIGINT);
    ReleaseEndSignals();
}

TEST(EndSignals, CloseTheOpenDialogs) {
    QDialog outer;
    QDialog inner(&outer);
    int results[2] = {-1, -1};
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [] { CloseModalWindows(); });
        results[1] = inner.exec();
    });
    results[0] = outer.exec();
    EXPECT_EQ(results[0], QDialog::Rejected);
    EXPECT_EQ(results[1], QDialog::Rejected);
}

}  // namespace
