// SPDX-License-Identifier: MIT
// The whole program on a Wayland desktop of its own (headless sway, two outputs): native
// Wayland windows for the framed show and the dialogs, a saver over every output, no
// pretended lock, and a clear refusal of the modes that need an X11 window.
#include "common/fixtures.h"
#include "host/wayland_session.h"
#include "platform/password_windows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

bool WaitUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer t;
    t.start();
    do {
        if (condition()) return true;
        QThread::msleep(100);
    } while (t.elapsed() < Patiently(ms));
    return condition();
}

QRect RectOf(const QJsonObject& view) {
    const QJsonObject r = view.value(QLatin1String("rect")).toObject();
    return QRect(r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
                 r.value(QLatin1String("width")).toInt(), r.value(QLatin1String("height")).toInt());
}

class WaylandProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const QString problem = session.Start();
        if (!problem.isEmpty()) GTEST_SKIP() << "no headless Wayland desktop: " << problem.toStdString();
    }
    void TearDown() override {
        if (run.state() != QProcess::NotRunning) {
            run.kill();
            run.waitForFinished(3000);
        }
    }

    // The program as a client of the session, with the sample pack; its messages are kept.
    void Start(const QStringList& args) {
        session.Prepare(run, session.Program(), args);
        QProcessEnvironment env = run.processEnvironment();
        env.insert(QStringLiteral("VO_SAMPLES"), QStringLiteral(VO_BINARY_DIR "/samples"));
        run.setProcessEnvironment(env);
        run.start();
        ASSERT_TRUE(run.waitForStarted(5000));
    }
    bool EndsCleanly(int ms) {
        return run.waitForFinished(Patiently(ms)) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }
    QString Messages() { return QString::fromUtf8(run.readAllStandardError()); }
    void DialogStoresWhatItHolds(const char* command, const char* title, const QStringList& keys,
                                 const char* storeFile);

    // The views called `name`, once there are `count` of them.
    QList<QJsonObject> Views(const QString& name, int count, int ms = 15000) {
        QList<QJsonObject> found;
        WaitUntil(
            [&] {
                found.clear();
                for (const QJsonObject& v : WaylandViews(session.Tree()))
                    if (v.value(QLatin1String("name")).toString() == name) found << v;
                return found.size() >= count;
            },
            ms);
        return found;
    }
    // True once the area shows something other than it does now.
    bool Changes(const QRect& area, int ms) {
        const QImage before = session.ShotOf(area);
        return !before.isNull() && WaitUntil([&] { return session.ShotOf(area) != before; }, ms);
    }

    WaylandSession session;
    QProcess run;
};

TEST_F(WaylandProgram, TheFramedShowIsAWindowOfItsOwnThatChangesScenes) {
    Start({"/f"});
    QList<QJsonObject> views;
    ASSERT_TRUE(WaitUntil(
        [&] {
            views.clear();
            for (const QJsonObject& v : WaylandViews(session.Tree()))
                if (v.value(QLatin1String("app_id")).toString() == QLatin1String("vesper-orvane")) views << v;
            return views.size() == 1;
        },
        15000));
    // A native Wayland window: the compositor knows it by its application id, not as an X11
    // window of XWayland (which the session does not even run).
    EXPECT_EQ(views[0].value(QLatin1String("shell")).toString(), QLatin1String("xdg_shell"));
    EXPECT_TRUE(Changes(RectOf(views[0]).adjusted(0, 30, 0, 0), 20000));
    run.terminate();
    EXPECT_TRUE(EndsCleanly(5000));
}

TEST_F(WaylandProgram, TheSaverShowsOnBothOutputsAndAKeyEndsIt) {
    // Copies left by an earlier show in the private folder go; other files stay.
    QDir().mkpath(session.PrivateTemp());
    QFile::setPermissions(session.PrivateTemp(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteFixture(session.PrivateTemp() + "/ScrTmpAB.tmp", "x");
    WriteFixture(session.PrivateTemp() + "/keep.txt", "x");
    session.GiveToUser(session.Temp());
    Start({"/s"});
    const QList<QJsonObject> shows = Views(QStringLiteral("VesperOrvane"), 2);
    ASSERT_EQ(shows.size(), 2);
    QStringList outputs;
    for (const QJsonObject& show : shows) {
        EXPECT_EQ(show.value(QLatin1String("fullscreen_mode")).toInt(), 1);
        outputs << show.value(QLatin1String("output")).toString();
    }
    outputs.sort();
    EXPECT_EQ(outputs, (QStringList{"HEADLESS-1", "HEADLESS-2"}));
    // Each output's show goes from scene to scene by itself.
    for (const QRect& output : {QRect(0, 0, 800, 600), QRect(800, 0, 640, 480)}) {
        SCOPED_TRACE(output.x());
        EXPECT_TRUE(Changes(output, 20000));
    }

    session.Keys({"-k", "a"});
    ASSERT_TRUE(EndsCleanly(10000));
    EXPECT_TRUE(Views(QStringLiteral("VesperOrvane"), 1, 0).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(session.PrivateTemp() + "/ScrTmpAB.tmp"));
    EXPECT_TRUE(QFileInfo::exists(session.PrivateTemp() + "/keep.txt"));
    EXPECT_EQ(QDir(session.PrivateTemp()).entryList({"vesper-orvane-screen*"}, QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{});
}

TEST_F(WaylandProgram, WithAPasswordTheSaverSaysOnceThatItCannotLockAndAsksForNone) {
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", session.Config().toLocal8Bit());
    const QString set = ApplyPasswordChange("", "heron-7", "heron-7", true);
    qputenv("XDG_CONFIG_HOME", previous);
    ASSERT_TRUE(set.isEmpty()) << set.toStdString();
    session.GiveToUser(session.Config());

    Start({"/s"});
    ASSERT_EQ(Views(QStringLiteral("VesperOrvane"), 2).size(), 2);
    session.Keys({"-k", "a"});
    // No prompt: the key ends the show as it would without a password.
    ASSERT_TRUE(EndsCleanly(10000));
    EXPECT_EQ(Messages().count(QStringLiteral("cannot lock")), 1);
}

// Runs one dialog as a native Wayland window, types `keys` into it and expects it to end
// having written `storeFile`. Each dialog has a compositor of its own, so that nothing a
// program before it left in the session stands between the keys and the dialog.
void WaylandProgram::DialogStoresWhatItHolds(const char* command, const char* title, const QStringList& keys,
                                             const char* storeFile) {
    Start({command});
    const QList<QJsonObject> views = Views(QString::fromLatin1(title), 1);
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0].value(QLatin1String("shell")).toString(), QLatin1String("xdg_shell"));
    // Keys go to the focused view: type once the compositor has given the dialog the
    // keyboard (a loaded machine maps the window well before that).
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (const QJsonObject& v : WaylandViews(session.Tree()))
                if (v.value(QLatin1String("name")).toString() == QLatin1String(title))
                    return v.value(QLatin1String("focused")).toBool();
            return false;
        },
        10000));
    session.Keys(keys);
    ASSERT_TRUE(EndsCleanly(10000));
    EXPECT_TRUE(QFileInfo::exists(session.Config() + "/vesper-orvane/" + storeFile));
}

TEST_F(WaylandProgram, TheSetupDialogIsAWaylandWindowAndOkStoresTheOptions) {
    // Back from the first control to the last, OK, and press it (keyboard only).
    DialogStoresWhatItHolds("/c", "Vesper Orvane - Setup", {"-M", "shift", "-k", "Tab", "-m", "shift", "-k", "space"},
                            "VesperOrvane32.ini");
}

TEST_F(WaylandProgram, ThePasswordDialogIsAWaylandWindowAndOkStoresThePassword) {
    // The new password twice; Enter presses OK.
    DialogStoresWhatItHolds("/a", "Vesper Orvane - screen saver password",
                            {"heron-7", "-k", "Tab", "heron-7", "-k", "Return"}, "Desktop.ini");
}

TEST_F(WaylandProgram, ModesThatDrawIntoAnX11WindowSayThatThereIsNoXServer) {
    for (const QStringList& args : {QStringList{"/p", "1234"}, QStringList{"-root"}, QStringList{"-window-id", "0x1234"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        Start(args);
        ASSERT_TRUE(run.waitForFinished(10000));
        EXPECT_EQ(run.exitCode(), 1);
        EXPECT_TRUE(Messages().contains(QStringLiteral("no X server is reachable")));
    }
}

}  // namespace
