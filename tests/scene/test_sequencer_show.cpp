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
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "common/xvfb.h"

#include <csignal>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

const QString kShots = QStringLiteral(VO_BINARY_DIR "/scene-show/");
const QRgb kGold = qRgb(255, 220, 63);
const QRgb kPanelGrey = qRgb(224, 224, 224);

void Pause(int ms) { QThread::msleep(ulong(ms)); }

bool HaveTools() {
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
    return true;
}

// Runs a tool on the test's display and gives back what it printed.
QString RunTool(const QString& display, const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pack, the program copy and the display are made once for all the tests here.
class WholeShow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!HaveTools()) return;
        shared = std::make_unique<Shared>();
        if (!shared->Ready()) shared.reset();
    }
    static void TearDownTestSuite() { shared.reset(); }

    void SetUp() override {
        if (!shared) GTEST_SKIP() << "Xvfb, xdotool, ImageMagick or the built program and pack are missing";
        QDir().mkpath(kShots);
    }
    void TearDown() override {
        if (show.state() != QProcess::NotRunning) {
            show.kill();
            show.waitForFinished(3000);
        }
    }

    // Starts the program with fresh settings folders and these options.
    void Start(const QString& command, const QStringList& options) {
        const QString config = home.path() + "/config/vesper-orvane";
        QDir().mkpath(config);
        QDir().mkpath(home.path() + "/tmp");
        QDir().mkpath(home.path() + "/run");
        QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile ini(config + "/VesperOrvane32.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Options]\n" + options.join('\n').toUtf8() + "\n");
        ini.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", shared->display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
        env.insert("TMP", home.path() + "/tmp");
        env.insert("VO_SAMPLES", shared->pack);
        for (const QString& name : unset) env.remove(name);
        for (auto it = extra.begin(); it != extra.end(); ++it) env.insert(it.key(), it.value());
        show.setProcessEnvironment(env);
        show.setProcessChannelMode(keepErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        show.setStandardOutputFile(QProcess::nullDevice());
        show.start(shared->program, {command});
        ASSERT_TRUE(show.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (window.isEmpty() && t.elapsed() < Patiently(10000)) {
            window = RunTool(shared->display, "xdotool", {"search", "--onlyvisible", "--pid", QString::number(show.processId())})
                         .split('\n', Qt::SkipEmptyParts)
                         .value(0);
            if (window.isEmpty()) Pause(100);
        }
        ASSERT_FALSE(window.isEmpty()) << "no show window";
    }

    QString Caption() { return RunTool(shared->display, "xdotool", {"getwindowname", window}).chopped(1); }
    void Key(const QString& key) { RunTool(shared->display, "xdotool", {"key", key}); }
    QImage Screenshot(const QString& name) {
        const QString file = kShots + name + ".png";
        RunTool(shared->display, "import", {"-window", "root", file});
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }
    // Left and top of the show window on the screen.
    QPoint WindowPosition() {
        const QString out = RunTool(shared->display, "xdotool", {"getwindowgeometry", "--shell", window});
        int x = 0, y = 0;
        for (const QString& line : out.split('\n')) {
            if (line.startsWith("X=")) x = line.mid(2).toInt();
            if (line.startsWith("Y=")) y = line.mid(2).toInt();
        }
        return {x, y};
    }

    // Waits up to ms for the caption to change from `from`; gives the new caption, or `from`.
    QString NextCaption(const QString& from, int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < Patiently(ms)) {
            const QString c = Caption();
            if (c != from && !c.isEmpty()) return c;
            Pause(50);
        }
        return from;
    }

    struct Shared {
        QTemporaryDir dir;
        QString program, pack, display;
        QProcess server;
        bool Ready() {
            // A copy of the program in a folder of its own (its folder's name counts at start-up).
            const QString built = BuiltProgram("vesper-orvane");
            program = dir.path() + "/bin/vesper-orvane";
            QDir().mkpath(dir.path() + "/bin");
            if (!QFileInfo(built).isExecutable() || !QFile::copy(built, program)) return false;
            const QString tool = BuiltProgram("vo-make-samples");
            pack = dir.path() + "/pack";
            QProcess make;
            make.start(tool, {pack});
            if (!make.waitForFinished(120000) || make.exitCode() != 0) return false;
            return StartVirtualScreen(server, display);
        }
        ~Shared() { StopVirtualScreen(server); }
    };
    static std::unique_ptr<Shared> shared;

    QTemporaryDir home;
    QProcess show;
    QString window;
    // Set before Start: variables taken out of or added to the program's environment, and
    // whether its standard error is kept for the test to read.
    QStringList unset;
    QMap<QString, QString> extra;
    bool keepErrors = false;
};
std::unique_ptr<WholeShow::Shared> WholeShow::shared;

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
    EXPECT_TRUE(show.state() == QProcess::Running);
}

TEST_F(WholeShow, TheFullScreenShowWritesTheTitleUnderItsRule) {
    Start("/n", {"Speed=0", "SpeedReduce=0.01", "ShowBackName=1"});
    // 1024 pixels wide: title size 1024 / 60 points, the rule 2.5 sizes above the bottom on
    // row round(768 - 42.67) = 725, two pixels wide (rows 724 and 725), its shadow two rows
    // below.
    QElapsedTimer t;
    t.start();
    QImage shot;
    bool rule = false;
    while (!rule && t.elapsed() < 12000) {
        Pause(250);
        shot = Screenshot("title");
        rule = shot.pixel(1023, 725) == kGold && shot.pixel(1023, 724) == kGold && shot.pixel(1000, 725) == kGold;
    }
    ASSERT_TRUE(rule) << "no title rule on the picture";
    EXPECT_EQ(shot.pixel(1023, 726), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(1023, 727), qRgb(0, 0, 0));
    EXPECT_NE(shot.pixel(1023, 723), kGold);
    // Any key ends this show.
    Key("Escape");
    ASSERT_TRUE(show.waitForFinished(8000));
    EXPECT_EQ(show.exitCode(), 0);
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
    const QDir pack(shared->pack + "/backgrounds");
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
    Key("F9");
    Pause(300);
    QImage shot = Screenshot("file-names");
    EXPECT_EQ(shot.pixel(at + QPoint(2, 2)), kPanelGrey);
    EXPECT_EQ(shot.pixel(at + QPoint(254, 33)), kPanelGrey);
    Key("F9");
    Pause(300);
    shot = Screenshot("file-names-hidden");
    EXPECT_FALSE(shot.pixel(at + QPoint(2, 2)) == kPanelGrey && shot.pixel(at + QPoint(254, 33)) == kPanelGrey);
}

TEST_F(WholeShow, WithoutAnAudioDeviceTheSaverSaysSoInOneLine) {
    // Sound on, no sound server to be reached, no runtime folder: the saver's standard error
    // (its host's log) gets one line saying what is missing, however many sounds the scenes
    // ask for, and the show goes on to its end.
    // Without a runtime folder the single-instance lock lives in the private folder of the
    // system temporary folder: a folder of the test's own, so that a saver of this user
    // running elsewhere on the machine (another test, a show on a desktop) cannot take it.
    unset = {"XDG_RUNTIME_DIR"};
    QDir().mkpath(home.path() + "/system-tmp");
    extra = {{"TMPDIR", home.path() + "/system-tmp"},
             {"PULSE_SERVER", "unix:" + home.path() + "/no-sound-server"},
             {"VO_SOAK_SCENES", "8"},
             {"VO_SOAK_MINIMUM_MS", "300"}};
    keepErrors = true;
    Start("/s", {"PlaySound=-1", "Speed=0", "SpeedReduce=0.01", "UseTimer=1", "WTFrequency=11"});
    ASSERT_TRUE(show.waitForFinished(120000)) << "the show did not end after its scenes";
    EXPECT_EQ(show.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(show.exitCode(), 0);
    QStringList lines = QString::fromLocal8Bit(show.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // The runtime folder's own warning is not about sound.
    lines.removeIf([](const QString& line) { return line.startsWith("QStandardPaths: XDG_RUNTIME_DIR"); });
    EXPECT_EQ(lines, QStringList{"vesper-orvane: no audio device, the show goes on without sound"});
}

TEST_F(WholeShow, EscapeEndsTheSaver) {
    Start("/s", {"Speed=0", "SpeedReduce=0.01"});
    Pause(3500);
    ASSERT_EQ(show.state(), QProcess::Running);
    Key("Escape");
    ASSERT_TRUE(show.waitForFinished(8000));
    EXPECT_EQ(show.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(show.exitCode(), 0);
}

}  // namespace
