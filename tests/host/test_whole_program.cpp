// SPDX-License-Identifier: MIT
// The whole program on a display of its own (Xvfb), driven with xdotool: the saver, the
// framed window, the preview inside a host window and the password prompt.
#include "common/fixtures.h"

#include <QFileInfo>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <cstdio>

#include "common/whole_program.h"

#include <X11/Xlib.h>

namespace {

class WholeProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
        if (!x.Start()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XSession x;
};

TEST_F(WholeProgram, TheSaverFillsTheScreenAndAKeyEndsIt) {
    ProgramRun run(x);
    for (const char* name : {"ScrTmpAB.tmp", "scrtmpzz.tmp", "keep.txt"}) WriteFixture(run.PrivateTemp() + "/" + name, "x");
    run.Start({"/s"});
    const ::Window w = WaitForWindow(x, QStringLiteral("VesperOrvane"));
    ASSERT_NE(w, 0u);
    EXPECT_EQ(WindowSize(x.X(), w), QSize(1024, 768));
    EXPECT_FALSE(KeyboardGrabbedElsewhere(x.X(), 0));  // no password: the desktop keeps its keys

    // Only one saver runs at a time: a second one ends at once.
    ProgramRun second(x, &run);
    second.Start({"/s"});
    EXPECT_TRUE(second.EndsCleanly(5000));
    EXPECT_TRUE(run.Running());

    // The processor use of the running show is reported here for information; the goal is
    // measured by the performance table (bench/), not asserted, since a loaded or
    // instrumented build says nothing about it.
    const double before = CpuSeconds(run.Pid());
    Pause(2000);
    const double share = (CpuSeconds(run.Pid()) - before) / 2.0 * 100.0;
    RecordProperty("ShowCpuPercent", QString::number(share, 'f', 2).toStdString());
    std::printf("processor use of the show over 2 s: %.2f %% of one core\n", share);

    Xdotool(x, {"key", "a"});
    ASSERT_TRUE(run.EndsCleanly(5000));
    EXPECT_FALSE(QFileInfo::exists(run.PrivateTemp() + "/ScrTmpAB.tmp"));
    EXPECT_FALSE(QFileInfo::exists(run.PrivateTemp() + "/scrtmpzz.tmp"));
    EXPECT_TRUE(QFileInfo::exists(run.PrivateTemp() + "/keep.txt"));
}

TEST_F(WholeProgram, TheFramedWindowEndsOnlyWhenClosed) {
    ProgramRun run(x);
    run.Start({"/f"});
    const ::Window w = WaitForWindow(x, QStringLiteral(" Vesper Orvane"));
    ASSERT_NE(w, 0u);
    EXPECT_EQ(WindowSize(x.X(), w), QSize(640, 480));
    Xdotool(x, {"windowfocus", "--sync", QString::number(w)});
    Xdotool(x, {"key", "Escape", "a", "shift"});
    CaughtUp(x.X(), w);  // the keys have reached the program
    EXPECT_TRUE(run.Running());
    AskToClose(x.X(), w);
    EXPECT_TRUE(run.EndsCleanly(5000));
}

TEST_F(WholeProgram, ThePreviewLivesInItsHostAndEndsWithIt) {
    ::Display* d = x.X();
    const ::Window host = XCreateSimpleWindow(d, DefaultRootWindow(d), 20, 20, 320, 240, 0, 0, 0);
    XMapWindow(d, host);
    XSync(d, False);
    ProgramRun run(x);
    run.Start({"/p", QString::number(host)});
    ::Window child = 0;
    QElapsedTimer t;
    t.start();
    while (!child && t.elapsed() < 10000) {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        XSync(d, False);
        if (XQueryTree(d, host, &root, &parent, &children, &n) && n > 0 && Viewable(d, children[0]))
            child = children[0];
        if (children) XFree(children);
        if (!child) Pause(50);
    }
    ASSERT_NE(child, 0u);
    EXPECT_EQ(WindowSize(d, child), QSize(320, 240));
    EXPECT_TRUE(run.Running());
    XDestroyWindow(d, host);
    XSync(d, False);
    EXPECT_TRUE(run.EndsCleanly(5000));
}

TEST_F(WholeProgram, SwitchesWithNothingToShowEndAtOnce) {
    for (const QStringList& args : {QStringList{"/p"}, QStringList{"/p", "0"}, QStringList{"/p", "123456789"},
                                    QStringList{"/x"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ProgramRun run(x);
        run.Start(args);
        EXPECT_TRUE(run.EndsCleanly(5000));
    }
    // An unknown switch and a window id that names no window are mistakes: status 1.
    for (const QStringList& args : {QStringList{"-s"}, QStringList{"--window-id"}, QStringList{"-window-id", "0x7ffffe"},
                                    QStringList{"-window-id", "oops"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ProgramRun run(x);
        run.Start(args);
        EXPECT_EQ(run.EndStatus(5000), 1);
    }
}

TEST_F(WholeProgram, APasswordIsAskedForOverTheShow) {
    ProgramRun run(x);
    const QString set = StoreSaverPasswordFor(run, "heron-7");
    ASSERT_TRUE(set.isEmpty()) << set.toStdString();

    run.Start({"/s"});
    const ::Window show = WaitForWindow(x, QStringLiteral("VesperOrvane"));
    ASSERT_NE(show, 0u);
    // While a password is required, no other window may take the keyboard.
    EXPECT_TRUE(KeyboardGrabbedElsewhere(x.X(), 3000));
    const QString prompt = QStringLiteral("Vesper Orvane password");
    Xdotool(x, {"key", "a"});
    ASSERT_NE(WaitForWindow(x, prompt, 5000), 0u);
    Xdotool(x, {"type", "egret"});
    Xdotool(x, {"key", "Return"});
    WaitForNoWindow(x, prompt);
    CaughtUp(x.X(), show);  // the program has gone on past the refused password
    EXPECT_TRUE(run.Running());
    EXPECT_EQ(WaitForWindow(x, prompt, 0), 0u);

    Xdotool(x, {"key", "b"});
    ASSERT_NE(WaitForWindow(x, prompt, 5000), 0u);
    Xdotool(x, {"type", "heron-7"});
    Xdotool(x, {"key", "Return"});
    EXPECT_TRUE(run.EndsCleanly(5000));
}

}  // namespace
