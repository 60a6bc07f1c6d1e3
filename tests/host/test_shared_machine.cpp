// SPDX-License-Identifier: MIT
// The whole program on a machine it shares with other local users: what another user can
// leave in the shared temporary folder, and how the program ends when it is asked to.
#include "common/fixtures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "common/whole_program.h"

#include <X11/Xlib.h>

namespace {

const QString kShow = QStringLiteral("VesperOrvane");

QByteArray BmpOf(QColor colour) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// SZDD data of `plain`, every byte a literal (a flag byte of eight ones before each eight).
QByteArray PackedLiterally(const QByteArray& plain) {
    QByteArray b("SZDD\x88\xF0\x27\x33" "A", 9);
    b.append('\0');
    for (int i = 0; i < 4; ++i) b.append(char((uint32_t(plain.size()) >> (8 * i)) & 0xFF));
    for (qsizetype at = 0; at < plain.size(); at += 8) {
        b.append(char(0xFF));
        b.append(plain.mid(at, 8));
    }
    return b;
}


QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString Stored(const ProgramRun& run, const char* key) {
    QSettings store(run.StoreFile(), QSettings::IniFormat);
    return store.value(QStringLiteral("Options/") + key, QStringLiteral("<absent>")).toString();
}

void Store(const ProgramRun& run, std::initializer_list<std::pair<const char*, QString>> options) {
    QDir().mkpath(QFileInfo(run.StoreFile()).path());
    QSettings store(run.StoreFile(), QSettings::IniFormat);
    for (const auto& [key, value] : options) store.setValue(QStringLiteral("Options/") + key, value);
}

// Only backgrounds: no world-time and no cockpit scenes, one picture.
// Stretched over the screen: the tests look for its colour at a corner of the show.
void StoreOneBackground(const ProgramRun& run, const QString& background, const QString& aircraftFolder) {
    // Stretched over the whole screen (KeepProportions 0), so a corner shows the picture.
    Store(run, {{"BackMode", "1"}, {"BackImage", background}, {"Aircraft", aircraftFolder},
                {"WTFrequency", "11"}, {"CPFrequency", "21"}, {"ShowBackName", "0"}, {"KeepProportions", "0"}});
}

// True once the show's window shows `colour` at its centre (a small picture may be shown
// centred at its own size), polled for up to ms.
bool ShowsColour(const XSession& x, ::Window w, QColor colour, int ms = 30000) {
    QElapsedTimer t;
    t.start();
    do {
        const QSize size = WindowSize(x.X(), w);
        const QImage spot = WindowPixels(x.X(), w, QRect(size.width() / 2, size.height() / 2, 1, 1));
        if (!spot.isNull() && (spot.pixel(0, 0) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF)) return true;
        Pause(100);
    } while (t.elapsed() < Patiently(ms));
    return false;
}

// Starts the saver, waits for `colour` at its centre and ends it with a key.
void ShowColourAndEnd(const XSession& x, ProgramRun& run, QColor colour) {
    run.Start({"/s"});
    const ::Window w = WaitForWindow(x, kShow);
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(ShowsColour(x, w, colour));
    Xdotool(x, {"key", "a"});
    EXPECT_TRUE(run.EndsCleanly(10000));
}

QStringList CopiesIn(const QString& folder) {
    return QDir(folder).entryList({"ScrTmp*", "tempex.tmp"}, QDir::Files | QDir::System);
}

qint64 PeakMemoryMb(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
    return -1;
}

class SharedMachine : public ::testing::Test {
protected:
    void SetUp() override {
        if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
        if (!x.Start()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XSession x;
    TempFolder media, shared;
};

}  // namespace

// Another user's folder (or one open to all) under our name in the shared temporary
// folder: the options still load, a key's change is stored beside them, and nothing is
// written into the refused folder.
TEST_F(SharedMachine, ARefusedTemporaryFolderKeepsEveryStoredOption) {
    const QString refused = shared.path() + QStringLiteral("/vesper-orvane-%1").arg(getuid());
    ASSERT_TRUE(QDir().mkpath(refused));
    ::chmod(QFile::encodeName(refused).constData(), 0777);
    if (getuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(refused).constData(), 4242, 4242), 0);
    }
    WriteFixture(media.file("bg/XXFIELD.BM_"), PackedLiterally(BmpOf(QColor(12, 200, 40))));
    ProgramRun run(x);
    run.SetEnvironment("TMP", "");
    run.SetEnvironment("TMPDIR", shared.path());
    StoreOneBackground(run, media.file("bg/XXFIELD.BM_"), media.folder());
    Store(run, {{"Speed", "33"}, {"SpeedReduce", "2.5"}});

    run.Start({"/s"});
    const ::Window w = PressInWindow(x, kShow, "Left");
    ASSERT_NE(w, 0u);
    EXPECT_TRUE(ShowsColour(x, w, QColor(12, 200, 40)));  // packed pictures still work
    Xdotool(x, {"key", "a"});
    ASSERT_TRUE(run.EndsCleanly(10000));
    EXPECT_EQ(Stored(run, "Speed"), "34");
    EXPECT_EQ(Stored(run, "SpeedReduce"), "2.5");
    EXPECT_EQ(Stored(run, "BackImage"), media.file("bg/XXFIELD.BM_"));
    EXPECT_EQ(Stored(run, "WTFrequency"), "11");
    EXPECT_TRUE(QDir(refused).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    // The fresh folder that stood in for it went with the program.
    EXPECT_TRUE(QDir(run.Runtime()).entryList({"vesper-orvane-*"}, QDir::AllEntries).isEmpty());
    EXPECT_EQ(QDir(shared.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

// The product's name in the program's path makes the demo, never a saver without its
// password.
TEST_F(SharedMachine, APasswordIsAskedForFromAFolderNamedLikeTheProduct) {
    const QString program = shared.file("vesper-orvane/bin/vesper-orvane");
    QDir().mkpath(QFileInfo(program).path());
    ASSERT_TRUE(QFile::copy(ProgramCopy(), program));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ProgramRun run(x);
    const QString set = StoreSaverPasswordFor(run, "heron-7");
    ASSERT_TRUE(set.isEmpty()) << set.toStdString();

    run.Start({"/s"}, program);
    const ::Window w = WaitForWindow(x, kShow);
    ASSERT_NE(w, 0u);
    WaitUntil([&] { return ShowStarted(x.X(), w); }, 10000);
    Xdotool(x, {"key", "a"});
    const QString prompt = QStringLiteral("Vesper Orvane password");
    ASSERT_NE(WaitForWindow(x, prompt, 5000), 0u);
    EXPECT_TRUE(run.Running());
    Xdotool(x, {"type", "heron-7"});
    Xdotool(x, {"key", "Return"});
    EXPECT_TRUE(run.EndsCleanly(5000));
}

// TMP naming the shared folder, where another user has put links under every name the
// copies used to have: the files they point to stay as they are, and the packed picture is
// shown all the same.
TEST_F(SharedMachine, LinksUnderTheTemporaryNamesWriteNothingThroughThem) {
    TempFolder victim;
    const QString precious = WriteFixture(victim.file("precious.txt"), "keep me");
    const QString precious2 = WriteFixture(victim.file("precious2.txt"), "keep me too");
    ASSERT_TRUE(QFile::link(precious, shared.file("tempex.tmp")));
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b)
            QFile::link(precious2, shared.file(QStringLiteral("ScrTmp%1%2.tmp").arg(a).arg(b)));
    WriteFixture(media.file("bg/XXFIELD.BM_"), PackedLiterally(BmpOf(QColor(200, 30, 90))));
    ProgramRun run(x);
    run.SetEnvironment("TMP", shared.path());
    StoreOneBackground(run, media.file("bg/XXFIELD.BM_"), media.folder());
    ShowColourAndEnd(x, run, QColor(200, 30, 90));
    EXPECT_EQ(FileBytes(precious), "keep me");
    EXPECT_EQ(FileBytes(precious2), "keep me too");
    EXPECT_TRUE(QFileInfo(shared.file("ScrTmpQQ.tmp")).isSymLink());  // other users' names are theirs
}

// Without a runtime folder the lock lives in our private temporary folder; whatever stands
// at the old shared name does not stop the saver, and Qt's complaint about the missing
// runtime folder never reaches the log.
TEST_F(SharedMachine, WithoutARuntimeFolderTheSaverRunsWhateverStandsAtTheOldLockName) {
    ASSERT_TRUE(QDir().mkpath(shared.file(QStringLiteral("vesper-orvane-%1.lock").arg(getuid()))));
    ProgramRun saver(x);
    ProgramRun second(x, &saver);
    for (ProgramRun* run : {&saver, &second}) {
        run->Unset("XDG_RUNTIME_DIR");
        run->SetEnvironment("TMP", "");
        run->SetEnvironment("TMPDIR", shared.path());
        run->KeepErrors();
    }
    ASSERT_TRUE(saver.Start({"/s"}));
    const ::Window w = WaitForWindow(x, kShow);
    EXPECT_NE(w, 0u);
    // One saver per user still holds where the lock can be kept.
    second.Start({"/s"});
    EXPECT_TRUE(second.WaitForEnd(10000));
    WaitUntil([&] { return ShowStarted(x.X(), w); }, 10000);
    Xdotool(x, {"key", "a"});
    ASSERT_TRUE(saver.WaitForEnd(10000));
    const QString log = saver.ReadErrors().trimmed();
    EXPECT_FALSE(log.contains("XDG_RUNTIME_DIR")) << log.toStdString();
    EXPECT_LE(log.isEmpty() ? 0 : log.count(u'\n') + 1, 1) << log.toStdString();
}

// A closed terminal or a logout ends the show as SIGTERM does: the key's change is stored,
// the copy and the lock go.
TEST_F(SharedMachine, SighupEndsTheShowKeepingTheChangeAndLeavingNothing) {
    WriteFixture(media.file("bg/XXFIELD.BM_"), PackedLiterally(BmpOf(QColor(40, 40, 220))));
    ProgramRun run(x);
    StoreOneBackground(run, media.file("bg/XXFIELD.BM_"), media.folder());
    Store(run, {{"Speed", "20"}});
    const QString copies = run.PrivateTemp();  // TMP then holds something, so it counts
    run.Start({"/s"});
    const ::Window w = PressInWindow(x, kShow, "Right");
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(ShowsColour(x, w, QColor(40, 40, 220)));
    EXPECT_FALSE(QDir(copies).entryList({"ScrTmp*"}, QDir::Files).isEmpty());
    run.Signal(SIGHUP);
    ASSERT_TRUE(run.EndsCleanly(10000));
    EXPECT_EQ(Stored(run, "Speed"), "19");
    EXPECT_TRUE(QDir(copies).entryList({"ScrTmp*"}, QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(run.Runtime() + "/vesper-orvane.lock"));
}

// A packed background that would expand to hundreds of megabytes: the program keeps its
// memory and answers SIGTERM at once, in the middle of the expansion.
TEST_F(SharedMachine, SigtermEndsTheProgramDuringALargeExpansion) {
    WriteFixture(media.file("bg/XXBOMB.BM_"), PackedBlanks(400'000'000u, 2'300'000));  // 39 MB
    ProgramRun run(x);
    StoreOneBackground(run, media.file("bg/XXBOMB.BM_"), media.folder());
    const QString copies = run.PrivateTemp();
    run.Start({"/s"});
    ASSERT_NE(WaitForWindow(x, kShow), 0u);
    // Well inside the expansion: its copy has grown past a few megabytes.
    const auto copied = [&] {
        const QString name = QDir(copies).entryList({"ScrTmp*"}, QDir::Files).value(0);
        return name.isEmpty() ? qint64(0) : QFileInfo(copies + "/" + name).size();
    };
    WaitUntil([&] { return copied() >= (8 << 20); }, 30000, 10);
    const qint64 peak = PeakMemoryMb(run.Pid());
    const qint64 copy = QFileInfo(copies + "/" + QDir(copies).entryList({"ScrTmp*"}, QDir::Files).value(0)).size();
    QElapsedTimer ending;
    ending.start();
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.EndsCleanly(3000));
    std::printf("SIGTERM during the expansion: ended after %lld ms; peak memory %lld MB; copy %lld MB\n",
                static_cast<long long>(ending.elapsed()), static_cast<long long>(peak),
                static_cast<long long>(copy >> 20));
    EXPECT_GT(copy, 0);  // the expansion was under way
    EXPECT_LT(peak, 300);
    EXPECT_TRUE(CopiesIn(copies).filter("ScrTmp").isEmpty());
}

// Run on the sample pack, a key's change stores no pack folder: the next run, from wherever
// the pack is then, finds it.
TEST_F(SharedMachine, TheSamplePackFolderIsNeverStored) {
    TempFolder packA, packB;
    WriteFixture(packA.file("backgrounds/XXFIELD.BMP"), BmpOf(QColor(230, 160, 20)));
    WriteFixture(packB.file("backgrounds/XXFIELD.BMP"), BmpOf(QColor(20, 160, 230)));
    QDir().mkpath(packA.file("aircraft"));
    QDir().mkpath(packB.file("aircraft"));
    ProgramRun run(x);
    Store(run, {{"WTFrequency", "11"}, {"CPFrequency", "21"}, {"ShowBackName", "0"}, {"KeepProportions", "0"}});
    run.SetEnvironment("VO_SAMPLES", packA.path());
    run.Start({"/s"});
    ASSERT_NE(PressInWindow(x, kShow, "Left"), 0u);
    Xdotool(x, {"key", "a"});
    ASSERT_TRUE(run.EndsCleanly(10000));
    EXPECT_EQ(Stored(run, "Speed"), "21");
    EXPECT_EQ(Stored(run, "BackImage"), "");
    EXPECT_EQ(Stored(run, "Aircraft"), "");

    ProgramRun next(x, &run);
    next.SetEnvironment("VO_SAMPLES", packB.path());
    ShowColourAndEnd(x, next, QColor(20, 160, 230));
}
