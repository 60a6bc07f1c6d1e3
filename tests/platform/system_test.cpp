// SPDX-License-Identifier: MIT
#include "platform/events.h"
#include "platform/system.h"

#include "common/fixtures.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLockFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int Ticks = 0;
void CountTick() { ++Ticks; }

TEST(StepTimer, TicksOnlyWhileEnabledAndInsideEventProcessing) {
    BeginCycle();
    Ticks = 0;
    StepTimerTick = CountTick;
    SetStepTimerPeriod(0);
    EXPECT_EQ(StepTimerPeriod(), 1);
    SetStepTimerPeriod(5);
    EnableStepTimer(true);
    EXPECT_TRUE(StepTimerEnabled());
    WaitFor(60);
    EXPECT_GT(Ticks, 2);
    EnableStepTimer(false);
    EXPECT_FALSE(StepTimerEnabled());
    int after = Ticks;
    WaitFor(30);
    EXPECT_EQ(Ticks, after);
    StepTimerTick = nullptr;
}

TEST(Cursor, CountsHidesAndReveals) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ShowCursor(false), -1);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);  // one hide is still outstanding
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ShowCursor(true), 1);  // showing more than hidden only raises the count
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(ShowCursor(false), 0);
}

TEST(SingleInstance, OneHolderPerUser) {
    TempFolder runtime;
    QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EQ(SingleInstanceLockPath(), runtime.file("vesper-orvane.lock"));
    ASSERT_TRUE(AcquireSingleInstance());
    EXPECT_TRUE(AcquireSingleInstance());  // held already
    QLockFile other(SingleInstanceLockPath());
    EXPECT_FALSE(other.tryLock(0));  // a second program would be refused
    ReleaseSingleInstance();
    EXPECT_TRUE(other.tryLock(0));
    other.unlock();
    // A lock whose program is gone is taken over: the same lock file, naming a process
    // that no longer runs.
    QByteArray stale;
    {
        QLockFile probe(SingleInstanceLockPath());
        ASSERT_TRUE(probe.tryLock(0));
        QFile f(SingleInstanceLockPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        stale = f.readAll();
        probe.unlock();
    }
    stale.replace(0, stale.indexOf('\n'), "4194000");
    WriteFixture(SingleInstanceLockPath(), stale);
    EXPECT_TRUE(AcquireSingleInstance());
    ReleaseSingleInstance();
    if (old.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", old);
}

// The end of the program is bounded: a teardown that returns is waited for, one that hangs
// (as Qt's Wayland client has at its end) ends the process with status 0, the lock released
// and nothing left waiting.
TEST(FinishWithinDeathTest, AHungTeardownEndsTheProgramCleanlyAndAQuickOneIsWaitedFor) {
    bool ran = false;
    FinishWithin(5000, [&] { ran = true; });
    EXPECT_TRUE(ran);

    TempFolder runtime;
    const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    EXPECT_EXIT(
        {
            if (!AcquireSingleInstance() || !QFileInfo::exists(SingleInstanceLockPath())) std::_Exit(3);
            FinishWithin(300, [] {
                for (;;) pause();
            });
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "did not close within 300 ms");
    EXPECT_FALSE(QFileInfo::exists(runtime.file("vesper-orvane.lock")));
    if (old.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", old);
}

// Without a runtime folder of ours the lock lives in our private temporary folder, where
// no one else can write. Whatever else stands at a lock's name (another user's lock, live
// or not, or a link) is never trusted and never stops the saver.
TEST(SingleInstance, AForeignLockNeverStopsTheSaver) {
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldTmpdir = qgetenv("TMPDIR");
    TempFolder shared, openRuntime;
    qputenv("TMPDIR", shared.path().toLocal8Bit());
    const QString fallback = shared.path() + QStringLiteral("/vesper-orvane-%1/vesper-orvane.lock").arg(getuid());
    ::chmod(QFile::encodeName(openRuntime.path()).constData(), 0777);
    for (const QByteArray& runtime : {QByteArray(), openRuntime.path().toLocal8Bit()}) {
        SCOPED_TRACE(runtime.isEmpty() ? "unset" : "open to others");
        if (runtime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SingleInstanceLockPath(), fallback);
    }
    // The old shared name, taken by another user, is no longer looked at.
    const QString old = shared.path() + QStringLiteral("/vesper-orvane-%1.lock").arg(getuid());
    WriteFixture(old, "1\nvesper-orvane\nhost\n");
    ASSERT_TRUE(AcquireSingleInstance());
    ReleaseSingleInstance();

    struct Row { const char* what; std::function<bool(const QString&)> plant; };
    const Row rows[] = {
        {"a link", [&](const QString& at) { return QFile::link(old, at); }},
        {"a folder", [](const QString& at) { return QDir().mkpath(at); }},
        {"another user's live lock",  // names this very process, so it looks alive
         [](const QString& at) {
             WriteFixture(at, QByteArray::number(getpid()) + "\nvesper-orvane\n\n");
             return ::chown(QFile::encodeName(at).constData(), 4242, 4242) == 0;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QFile::remove(fallback);
        QDir(fallback).removeRecursively();
        if (!r.plant(fallback)) {
            std::printf("skipped: %s cannot be made by this user\n", r.what);
            continue;
        }
        const QFileInfo before(fallback);
        EXPECT_TRUE(AcquireSingleInstance());
        ReleaseSingleInstance();
        EXPECT_EQ(QFileInfo(fallback).exists(), before.exists());
        EXPECT_EQ(QFileInfo(fallback).ownerId(), before.ownerId());
    }
    QFile::remove(fallback);
    QDir(fallback).removeRecursively();
    if (oldRuntime.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", oldRuntime);
    if (oldTmpdir.isEmpty()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", oldTmpdir);
}

// A valid wave file of a tenth of a second of silence (8 kHz, 8 bits, mono).
QByteArray SilentWave() {
    auto le32 = [](uint32_t v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return QByteArray(b, 4);
    };
    QByteArray samples(800, char(0x80));
    QByteArray w = "RIFF" + le32(36 + samples.size()) + "WAVEfmt " + le32(16);
    w += QByteArray("\x01\x00\x01\x00", 4) + le32(8000) + le32(8000) + QByteArray("\x01\x00\x08\x00", 4);
    return w + "data" + le32(samples.size()) + samples;
}

TEST(Sound, RequestsAreRecordedAndFailuresSilent) {
    TempFolder tmp;
    PlayWaveAsync(tmp.file("missing.wav"));
    EXPECT_EQ(LastSoundRequest, tmp.file("missing.wav"));
    PlayWaveAsync(WriteFixture(tmp.file("bad.wav"), "RIFF not a wave"));
    EXPECT_EQ(LastSoundRequest, tmp.file("bad.wav"));
    PlayWaveAsync(WriteFixture(tmp.file("Quiet.WAV"), SilentWave()));
    PlayWaveAsync(tmp.file("QUIET.wav"));  // replaces the one still playing
    EXPECT_EQ(LastSoundRequest, tmp.file("QUIET.wav"));
    ProcessPendingEvents();
    PlayWaveAsync(QString());
    EXPECT_EQ(LastSoundRequest, QString());
    ProcessPendingEvents();
}

TEST(Keys, VirtualKeyCodes) {
    struct Case { int key; bool keypad; int vk; };
    const Case cases[] = {
        {Qt::Key_A, false, 65},      {Qt::Key_Z, false, 90},       {Qt::Key_0, false, 48},
        {Qt::Key_7, true, 103},      {Qt::Key_F1, false, 112},     {Qt::Key_F5, false, 116},
        {Qt::Key_F12, false, 123},   {Qt::Key_Left, false, 37},    {Qt::Key_Right, false, 39},
        {Qt::Key_Up, false, 38},     {Qt::Key_Down, false, 40},    {Qt::Key_Alt, false, 18},
        {Qt::Key_Escape, false, 27}, {Qt::Key_Return, false, 13},  {Qt::Key_Enter, true, 13},
        {Qt::Key_Space, false, 32},  {Qt::Key_Shift, false, 16},   {Qt::Key_Control, false, 17},
        {Qt::Key_Plus, true, 107},   {Qt::Key_Minus, false, 189},  {Qt::Key_Exclam, false, 49},
        {Qt::Key_Delete, false, 46}, {Qt::Key_Left, true, 37},     {Qt::Key_unknown, false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromQtKey(c.key, c.keypad), c.vk) << std::hex << c.key;
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    EXPECT_EQ(VirtualKeyFromQt(f4), 115);
    QKeyEvent pad(QEvent::KeyPress, Qt::Key_3, Qt::KeypadModifier);
    EXPECT_EQ(VirtualKeyFromQt(pad), 99);
}

TEST(Screen, QueriesGiveUsableValues) {
    QSize size = ScreenSizePixels();
    EXPECT_GT(size.width(), 0);
    EXPECT_GT(size.height(), 0);
    EXPECT_GT(ScreenDotsPerInch().height(), 0);
    EXPECT_GT(ScreenDevicePixelRatio(), 0);
}

}  // namespace
