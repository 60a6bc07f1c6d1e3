// SPDX-License-Identifier: MIT
// The lock of a saver with a password, the whole program on a display server of its own:
// the screen stays covered and grabbed whatever another client or a crash does to it.
#include "common/fixtures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include "common/whole_program.h"

#include <X11/Xlib.h>

namespace {

const QString kShow = QStringLiteral("VesperOrvane");
const QString kPrompt = QStringLiteral("Vesper Orvane password");

class LockHolds : public ::testing::Test {
protected:
    void SetUp() override {
        if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
        if (!x.Start()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XSession x;
};

// Starts the saver locked by the password "heron-7"; its window once it is up (0: none).
::Window StartLocked(const XSession& x, ProgramRun& run) {
    if (!StoreSaverPasswordFor(run, "heron-7").isEmpty()) return 0;
    run.Start({"/s"});
    return WaitForWindow(x, kShow, Patiently(10000));
}

// A key brings the prompt (once it takes typing), the right password ends the program.
void EndWithThePassword(const XSession& x, ProgramRun& run, const char* key) {
    Xdotool(x, {"key", key});
    ASSERT_NE(WaitForWindow(x, kPrompt, Patiently(5000)), 0u);
    Xdotool(x, {"type", "heron-7"});
    Xdotool(x, {"key", "Return"});
    EXPECT_TRUE(run.EndsCleanly(Patiently(5000)));
}

// Milliseconds until `state` holds, polled every 10 ms; -1 when it did not within ms.
template <typename State>
qint64 MsUntil(State state, int ms) {
    QElapsedTimer t;
    t.start();
    do {
        if (state()) return t.elapsed();
        Pause(10);
    } while (t.elapsed() < ms);
    return -1;
}

TEST_F(LockHolds, AnUnmappedShowWindowIsMappedAndGrabbedAgainWithinASecond) {
    ProgramRun run(x);
    const ::Window shown = StartLocked(x, run);
    ASSERT_NE(shown, 0u);
    ASSERT_TRUE(KeyboardGrabbedElsewhere(x.X(), Patiently(3000)));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QElapsedTimer t;
        XUnmapWindow(x.X(), shown);  // as `xdotool windowunmap` does, from another client
        XSync(x.X(), False);
        t.start();
        ASSERT_GE(MsUntil([&] { return !Viewable(x.X(), shown); }, 1000), 0) << "the unmap did not happen";
        // Unmapped, the window lost its grab; it must be back, mapped and grabbed.
        const qint64 mapped = MsUntil([&] { return Viewable(x.X(), shown); }, 1000);
        EXPECT_GE(mapped, 0);
        EXPECT_TRUE(KeyboardGrabbedElsewhere(x.X(), int(std::max<qint64>(1000 - t.elapsed(), 0))))
            << "not grabbed again within a second of the unmap";
        EXPECT_LE(t.elapsed(), 1100);
    }
    EXPECT_TRUE(run.Running());
    EndWithThePassword(x, run, "a");
}

}  // namespace

namespace {

// The ids of the processes that `pid` started and that still run.
QList<qint64> ChildrenOf(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QList<qint64> pids;
    if (!f.open(QIODevice::ReadOnly)) return pids;
    for (const QByteArray& word : f.readAll().simplified().split(' '))
        if (!word.isEmpty()) pids << word.toLongLong();
    return pids;
}

bool Gone(qint64 pid) { return kill(pid_t(pid), 0) != 0; }

// Two X screens of one display: the guard covers both and a show draws into each.
class LockHoldsOnTwoScreens : public LockHolds {
protected:
    void SetUp() override {
        if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
        if (!x.Start({"-screen", "0", "800x600x24", "-screen", "1", "640x480x24"}))
            GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
};

bool DrawnOn(::Display* d, ::Window w) {
    const QSize size = WindowSize(d, w);
    if (size.isEmpty()) return false;
    const QImage centre = WindowPixels(d, w, QRect(size.width() / 2, size.height() / 2, 1, 1));
    return !centre.isNull() && (centre.pixel(0, 0) & 0xFFFFFF) != 0;
}

TEST_F(LockHoldsOnTwoScreens, AShowThatCrashesOrIsKilledLeavesEveryScreenCoveredAndLocked) {
    ::Display* d = x.X();
    ProgramRun run(x);
    ASSERT_TRUE(StoreSaverPasswordFor(run, "heron-7").isEmpty());
    run.Start({"/s"});
    ::Window covers[2] = {0, 0};
    ASSERT_GE(MsUntil(
                  [&] {
                      covers[0] = FindViewable(d, RootWindow(d, 0), kShow);
                      covers[1] = FindViewable(d, RootWindow(d, 1), kShow);
                      return covers[0] && covers[1];
                  },
                  Patiently(15000)),
              0);
    ASSERT_TRUE(KeyboardGrabbedElsewhere(d, Patiently(3000)));
    // One show for each screen, in processes of their own, each drawing into its cover.
    QList<qint64> shows;
    ASSERT_GE(MsUntil([&] { return (shows = ChildrenOf(run.Pid())).size() == 2; }, Patiently(10000)), 0);
    for (::Window w : covers) EXPECT_GE(MsUntil([&] { return DrawnOn(d, w); }, Patiently(10000)), 0);

    // A crash of one show and the kernel's kill of the other.
    kill(pid_t(shows[0]), SIGSEGV);
    kill(pid_t(shows[1]), SIGKILL);
    ASSERT_GE(MsUntil([&] { return Gone(shows[0]) && Gone(shows[1]); }, Patiently(5000)), 0);
    EXPECT_TRUE(run.Running());
    for (::Window w : covers) EXPECT_TRUE(Viewable(d, w));
    EXPECT_TRUE(KeyboardGrabbedElsewhere(d, 1000));
    // The guard starts both again.
    QList<qint64> again;
    EXPECT_GE(MsUntil(
                  [&] {
                      again = ChildrenOf(run.Pid());
                      return again.size() == 2 && !again.contains(shows[0]) && !again.contains(shows[1]);
                  },
                  Patiently(10000)),
              0);

    // A key brings the prompt; a wrong password keeps every screen covered and locked.
    Xdotool(x, {"key", "a"});
    ASSERT_NE(WaitForWindow(x, kPrompt, Patiently(5000)), 0u);
    Xdotool(x, {"type", "egret"});
    Xdotool(x, {"key", "Return"});
    EXPECT_GE(MsUntil([&] { return !FindViewable(d, DefaultRootWindow(d), kPrompt); }, Patiently(5000)), 0);
    EXPECT_TRUE(run.Running());
    for (::Window w : covers) EXPECT_TRUE(Viewable(d, w));
    EXPECT_TRUE(KeyboardGrabbedElsewhere(d, 1000));

    // The right one (once the wrong one's second has run) ends every process.
    EndWithThePassword(x, run, "b");
    for (qint64 pid : again) EXPECT_GE(MsUntil([&] { return Gone(pid); }, Patiently(5000)), 0) << pid;
}

// A show that keeps dying is started again a few times a minute, then the screen stays a
// plain cover, still locked.
TEST_F(LockHolds, AShowThatKeepsDyingLeavesAPlainCoverThatStillAsksThePassword) {
    ::Display* d = x.X();
    ProgramRun run(x);
    const ::Window cover = StartLocked(x, run);
    ASSERT_NE(cover, 0u);
    int killed = 0;
    for (;;) {
        QList<qint64> shows;
        if (MsUntil([&] { return !(shows = ChildrenOf(run.Pid())).isEmpty(); }, Patiently(3000)) < 0) break;
        ASSERT_LE(killed, 3) << "started again more than three times within a minute";
        kill(pid_t(shows[0]), SIGKILL);
        ++killed;
        ASSERT_GE(MsUntil([&] { return Gone(shows[0]); }, Patiently(3000)), 0);
    }
    EXPECT_EQ(killed, 3);  // the first start and two more
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(Viewable(d, cover));
    EXPECT_TRUE(KeyboardGrabbedElsewhere(d, 1000));
    EXPECT_FALSE(DrawnOn(d, cover));  // black
    EndWithThePassword(x, run, "a");
}

}  // namespace

namespace {

// An X11 program in a Wayland session (XWayland, or Qt told to use xcb) cannot hold the
// desktop: the saver never shows a prompt there, says so once and ends on a key.
TEST_F(LockHolds, InAWaylandSessionOnX11TheSaverAsksNoPasswordAndSaysWhy) {
    struct Case {
        const char* name;
        const char* value;
    };
    const Case cases[] = {{"WAYLAND_DISPLAY", "wayland-7"}, {"XDG_SESSION_TYPE", "wayland"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run(x);
        ASSERT_TRUE(StoreSaverPasswordFor(run, "heron-7").isEmpty());
        QProcessEnvironment env = run.Environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XDG_SESSION_TYPE"));
        env.insert(QString::fromLatin1(c.name), QString::fromLatin1(c.value));
        QProcess saver;
        saver.setProcessEnvironment(env);
        saver.start(ProgramCopy(), {"/s"});
        ASSERT_TRUE(saver.waitForStarted(5000));
        ASSERT_NE(WaitForWindow(x, kShow, Patiently(10000)), 0u);
        EXPECT_FALSE(KeyboardGrabbedElsewhere(x.X(), 500));
        Xdotool(x, {"key", "a"});
        ASSERT_TRUE(saver.waitForFinished(Patiently(5000)));
        EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saver.exitCode(), 0);
        EXPECT_EQ(WaitForWindow(x, kPrompt, 0), 0u);
        const QString said = QString::fromLocal8Bit(saver.readAllStandardError());
        EXPECT_EQ(said.count(QStringLiteral("cannot lock")), 1) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("compositor's screen locker"))) << said.toStdString();
    }
}

}  // namespace

namespace {

// F9 in a guarded show: the show tells its guard, which shows the file-name panel above
// the picture.
TEST_F(LockHolds, F9ShowsTheFileNamesOverTheGuardedShow) {
    ::Display* d = x.X();
    ProgramRun run(x);
    const ::Window cover = StartLocked(x, run);
    ASSERT_NE(cover, 0u);
    ASSERT_GE(MsUntil([&] { return DrawnOn(d, cover); }, Patiently(10000)), 0);
    const auto panelGrey = [&] {
        const QImage p = WindowPixels(d, cover, QRect(11, 11, 1, 1));
        return !p.isNull() && (p.pixel(0, 0) & 0xFFFFFF) == 0xE0E0E0;
    };
    EXPECT_FALSE(panelGrey());
    Xdotool(x, {"key", "F9"});
    EXPECT_GE(MsUntil(panelGrey, Patiently(5000)), 0);
    Xdotool(x, {"key", "F9"});
    EXPECT_GE(MsUntil([&] { return !panelGrey(); }, Patiently(5000)), 0);
    EXPECT_TRUE(run.Running());  // F9 is the show's key: no prompt, no end
    EndWithThePassword(x, run, "a");
}

}  // namespace

namespace {

// A window manager that dies (here twm, killed) hands the windows back to the root: the
// cover stays mapped and grabbed, and the password still ends it.
TEST_F(LockHolds, WhenTheWindowManagerDiesTheScreenStaysCoveredAndGrabbed) {
    const QString twm = QStandardPaths::findExecutable(QStringLiteral("twm"));
    if (twm.isEmpty()) GTEST_SKIP() << "twm is not installed";
    QTemporaryDir folder;
    QFile rc(folder.filePath(QStringLiteral("twmrc")));
    ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
    rc.write("RandomPlacement\nUsePPosition \"on\"\nNoTitle\n");  // windows mapped where they ask
    rc.close();
    QProcess manager;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.Name());
    manager.setProcessEnvironment(env);
    manager.setStandardOutputFile(QProcess::nullDevice());  // its complaints about missing fonts
    manager.setStandardErrorFile(QProcess::nullDevice());
    manager.start(twm, {"-f", rc.fileName()});
    ASSERT_TRUE(manager.waitForStarted(5000));

    ::Display* d = x.X();
    ProgramRun run(x);
    const ::Window cover = StartLocked(x, run);
    ASSERT_NE(cover, 0u);
    ASSERT_TRUE(KeyboardGrabbedElsewhere(d, Patiently(3000)));
    ASSERT_EQ(manager.state(), QProcess::Running) << "twm did not keep running";
    manager.kill();
    ASSERT_TRUE(manager.waitForFinished(5000));
    QElapsedTimer t;
    t.start();
    EXPECT_GE(MsUntil([&] { return Viewable(d, cover); }, 1000), 0);
    EXPECT_TRUE(KeyboardGrabbedElsewhere(d, int(std::max<qint64>(1000 - t.elapsed(), 0))));
    EXPECT_TRUE(run.Running());
    EndWithThePassword(x, run, "a");
}

}  // namespace

namespace {

// A show that stops answering (here stopped by SIGSTOP, as a read that blocks for good would
// stop it) is ended and started again; the screen stays locked meanwhile.
TEST_F(LockHolds, AShowThatHangsIsEndedAndStartedAgain) {
    ::Display* d = x.X();
    ProgramRun run(x);
    const ::Window cover = StartLocked(x, run);
    ASSERT_NE(cover, 0u);
    QList<qint64> shows;
    ASSERT_GE(MsUntil([&] { return !(shows = ChildrenOf(run.Pid())).isEmpty(); }, Patiently(5000)), 0);
    kill(pid_t(shows[0]), SIGSTOP);
    QList<qint64> again;
    EXPECT_GE(MsUntil(
                  [&] {
                      again = ChildrenOf(run.Pid());
                      return Gone(shows[0]) && !again.isEmpty();
                  },
                  Patiently(30000)),
              0);
    EXPECT_TRUE(Viewable(d, cover));
    EXPECT_TRUE(KeyboardGrabbedElsewhere(d, 1000));
    EndWithThePassword(x, run, "a");
}

}  // namespace
