// SPDX-License-Identifier: MIT
// The program's command line in the usual form: the help, the version, unknown switches, no
// display and a window id that names no window; the option switches of one run, which
// never reach the store; XScreenSaver's settings file, whose every control passes a switch
// the program takes; and the line --add-to-xscreensaver puts in ~/.xscreensaver.
#include "host/frame_rate.h"
#include "host/run_switches.h"
#include "host/startup.h"
#include "host/xscreensaver_file.h"
#include "platform/store.h"
#include "settings/run_options.h"
#include "settings/settings.h"

#include "common/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

#include "common/whole_program.h"

#include <X11/Xlib.h>

namespace {

const QString kSource = QStringLiteral(VO_SOURCE_DIR);

bool DesktopSaysNo() { return false; }

struct Finished {
    int status = -1;  // -1: crashed, or still running after the limit
    QString out, err;
};

// The program with `arguments` and no display of any kind, its settings in a folder of its own.
Finished RunWithoutDisplay(const QStringList& arguments, const QMap<QString, QString>& extra = {}) {
    static QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    for (auto it = extra.begin(); it != extra.end(); ++it) env.insert(it.key(), it.value());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(ProgramCopy(), arguments);
    Finished f;
    if (!p.waitForFinished(Patiently(20000))) {
        p.kill();
        p.waitForFinished();
        return f;
    }
    f.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    f.err = QString::fromLocal8Bit(p.readAllStandardError());
    if (p.exitStatus() == QProcess::NormalExit) f.status = p.exitCode();
    return f;
}

TEST(UsualCommandLine, HelpVersionUnknownSwitchesAndNoDisplay) {
    if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
    enum Say { Nothing, Usage, Version, UnknownWithUsage, OneLine };
    const struct {
        QStringList args;
        int status;
        Say say;
        const char* line;  // OneLine: a word the line holds
    } rows[] = {
        {{"--help"}, 0, Usage, ""},
        {{"-h"}, 0, Usage, ""},
        {{"/?"}, 0, Usage, ""},
        {{"--version"}, 0, Version, ""},
        {{"--bogus"}, 1, UnknownWithUsage, ""},
        {{"-foo"}, 1, UnknownWithUsage, ""},
        {{"/s", "--speeed", "3"}, 1, UnknownWithUsage, ""},
        // The seed's unknown run letters end the program without a word.
        {{"bogus"}, 0, Nothing, ""},
        {{"/x"}, 0, Nothing, ""},
        // Every mode that needs a display says that there is none, once, and fails.
        {{"/s"}, 1, OneLine, "display"},
        {{"/n"}, 1, OneLine, "display"},
        {{"/f"}, 1, OneLine, "display"},
        {{"/c"}, 1, OneLine, "display"},
        {{"/a"}, 1, OneLine, "display"},
        {{"-window"}, 1, OneLine, "display"},
        {{"--speed", "5"}, 1, OneLine, "display"},
        {{"-root"}, 1, OneLine, "X server"},
        {{"/p", "1234"}, 1, OneLine, "X server"},
        {{"-window-id", "zz"}, 1, OneLine, "window"},
        {{"--speed", "51"}, 1, OneLine, "--speed"},
        {{"--aircraft"}, 1, OneLine, "--aircraft"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const Finished f = RunWithoutDisplay(r.args);
        EXPECT_EQ(f.status, r.status) << f.err.toStdString();
        switch (r.say) {
            case Nothing:
                EXPECT_EQ(f.out, "");
                EXPECT_EQ(f.err, "");
                break;
            case Usage:
                EXPECT_TRUE(f.out.startsWith("Usage: vesper-orvane")) << f.out.toStdString();
                EXPECT_TRUE(f.out.contains("--speed N")) << f.out.toStdString();
                EXPECT_EQ(f.err, "");
                break;
            case Version:
                EXPECT_EQ(f.out, "vesper-orvane " VO_VERSION "\n");
                EXPECT_EQ(f.err, "");
                break;
            case UnknownWithUsage:
                EXPECT_EQ(f.out, "");
                EXPECT_TRUE(f.err.startsWith("vesper-orvane: unknown switch \"" + r.args[r.args.size() > 1 ? 1 : 0]))
                    << f.err.toStdString();
                EXPECT_TRUE(f.err.contains("\nUsage: vesper-orvane")) << f.err.toStdString();
                break;
            case OneLine:
                EXPECT_EQ(f.out, "");
                EXPECT_TRUE(f.err.startsWith("vesper-orvane: ")) << f.err.toStdString();
                EXPECT_EQ(f.err.count('\n'), 1) << f.err.toStdString();
                EXPECT_TRUE(f.err.contains(QLatin1String(r.line))) << f.err.toStdString();
                break;
        }
    }
}

TEST(UsualCommandLine, AWindowIdThatNamesNoWindowIsOneLineAndStatusOne) {
    if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
    XSession x;
    if (!x.Start()) GTEST_SKIP() << "Xvfb is not installed";
    for (const QStringList& args : {QStringList{"-window-id", "0x7777777"}, QStringList{"--window-id=0x7777777", "-root"},
                                    QStringList{"--window-id", "125269879"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Finished f = RunWithoutDisplay(args, {{"DISPLAY", x.Name()}});
        EXPECT_EQ(f.status, 1);
        EXPECT_EQ(f.err, "vesper-orvane: there is no window 0x7777777 on this display to draw into.\n");
    }
}

using Options = QList<QPair<QString, QString>>;

TEST(OptionSwitches, SetTheRunsOptionsBesideTheRunModes) {
    TempFolder media;
    QDir().mkpath(media.file("planes"));
    const QString picture = WriteFixture(media.file("backs/sunset.jpg"), "not really a picture");
    const QString backs = media.file("backs/");
    using T = StartupTask;
    const struct {
        QStringList args;
        StartupTask task;
        int16_t mode;
        bool root;
        Options options;
    } rows[] = {
        {{"--speed", "7", "-root"}, T::Show, kRunSaver, true, {{"Speed", "7"}}},
        {{"--root", "--speed=7"}, T::Show, kRunSaver, true, {{"Speed", "7"}}},
        {{"/s", "--no-sound", "--titles", "2"}, T::Show, kRunSaver, false, {{"PlaySound", "0"}, {"ShowBackName", "2"}}},
        // Option switches alone run the show in a window of its own, as a hack from a terminal does.
        {{"--sound"}, T::Show, kRunFramed, false, {{"PlaySound", "-1"}}},
        {{"--worldtime-every", "11", "--cockpit-every", "1", "-window"}, T::Show, kRunFramed, false,
         {{"WTFrequency", "11"}, {"CPFrequency", "1"}}},
        // A folder shows all its pictures in turn, unless the line chooses otherwise anywhere.
        {{"-root", "--backgrounds", backs}, T::Show, kRunSaver, true, {{"BackImage", backs}, {"BackMode", "3"}}},
        {{"--background-mode", "one", "--backgrounds", picture, "-root"}, T::Show, kRunSaver, true,
         {{"BackMode", "1"}, {"BackImage", picture}}},
        {{"--aircraft", media.file("planes"), "--language", "DE", "-root"}, T::Show, kRunSaver, true,
         {{"Aircraft", media.file("planes/")}, {"Livery", "2"}, {"Language", "D"}}},
        {{"--screen-show", "1", "/s", "--associate", "aircraft"}, T::Show, kRunSaver, false, {{"Associate", "2"}}},
        // Mistakes, each said in one line.
        {{"/c", "--speed", "5"}, T::Mistake, kRunDemo, false, {}},
        {{"--speed"}, T::Mistake, kRunDemo, false, {}},
        {{"--speed", "fast"}, T::Mistake, kRunDemo, false, {}},
        {{"--titles", "6"}, T::Mistake, kRunDemo, false, {}},
        {{"--sound=1"}, T::Mistake, kRunDemo, false, {}},
        {{"--language", "it"}, T::Mistake, kRunDemo, false, {}},
        {{"--aircraft", media.file("none")}, T::Mistake, kRunDemo, false, {}},
        {{"-root", "-visual", "default"}, T::Mistake, kRunDemo, false, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const StartupPlan p = PlanStartup(r.args, "/usr/bin", DesktopSaysNo);
        EXPECT_EQ(p.Task, r.task);
        if (r.task == T::Mistake) {
            EXPECT_FALSE(p.Mistake.isEmpty());
            EXPECT_FALSE(p.Mistake.contains('\n'));
            continue;
        }
        EXPECT_EQ(p.RunMode, r.mode);
        EXPECT_EQ(p.EmbedInRoot, r.root);
        EXPECT_EQ(p.Options, r.options);
        EXPECT_FALSE(p.ShowFrameRate);
    }
    const StartupPlan fps = PlanStartup(QStringList{"--window-id", "0x400007", "--fps"}, "/usr/bin", DesktopSaysNo);
    EXPECT_EQ(fps.Task, T::Show);
    EXPECT_EQ(fps.EmbedWindow, 0x400007u);
    EXPECT_TRUE(fps.ShowFrameRate);
}

// Ends the run options with the test.
struct RunOptionsScope {
    ~RunOptionsScope() { ClearRunOptions(); }
};

TEST(OptionSwitches, HoldForTheRunAndNeverReachTheStore) {
    RunOptionsScope scope;
    UseFreshSettingsFolder();
    SaveOption("Speed", "33");
    SaveOption("PlaySound", "0");
    SaveOption("ShowBackName", "1");
    const QString store = SettingsStoreFile(QString::fromLatin1(kSettingsApplication));
    SetRunOption("Speed", "5");
    SetRunOption("PlaySound", "-1");
    LoadSettings();
    EXPECT_EQ(Settings.Speed, 5);
    EXPECT_TRUE(Settings.PlaySound);
    EXPECT_EQ(Settings.ShowBackName, 1);
    // The keys change the speed during the show, the dialog the title mode; the end stores.
    Settings.Speed = 4;
    Settings.ShowBackName = 3;
    SaveSettings();
    ClearRunOptions();
    EXPECT_EQ(GetOption("Speed", ""), "33");
    EXPECT_EQ(GetOption("PlaySound", ""), "0");
    EXPECT_EQ(GetOption("ShowBackName", ""), "3");  // an option the line did not set is stored as ever
    LoadSettings();
    EXPECT_EQ(Settings.Speed, 33);
    EXPECT_FALSE(Settings.PlaySound);
}

// The stored text of the record's option under `key`, as the store would hold it.
QString RecordText(const QString& key) {
    const SettingsRecord& s = Settings;
    const auto flag = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    const QMap<QString, QString> texts = {
        {"Speed", QString::number(s.Speed)},
        {"WTFrequency", QString::number(s.WTFrequency)},
        {"CPFrequency", QString::number(s.CPFrequency)},
        {"ShowBackName", QString::number(s.ShowBackName)},
        {"Associate", QString::number(s.Associate)},
        {"BackMode", QString::number(s.BackMode)},
        {"Livery", QString::number(s.Livery)},
        {"Language", QString("EDF").mid(s.Language - 1, 1)},
        {"BackImage", s.BackImage},
        {"2ndBGPath", s.SecondBgPath},
        {"Aircraft", s.Aircraft},
        {"2ndAcPath", s.SecondAcPath},
        {"TitleFont", s.TitleFont},
        {"PlaySound", flag(s.PlaySound)},
        {"StretchToFit", flag(s.StretchToFit)},
        {"ScaleAircraft", flag(s.ScaleAircraft)},
        {"KeepProportions", QString::number(s.KeepProportions)},
        {"IncludeSubfolders", flag(s.IncludeSubfolders)},
        {"SmoothPictures", flag(s.SmoothPictures)},
        {"ShowEMap", flag(s.ShowEMap)},
        {"EMapDayNight", flag(s.EMapDayNight)},
    };
    return texts.value(key, QStringLiteral("<no such option: ") + key + u'>');
}

struct Control {
    QString what;       // the element and its id, for the messages
    QStringList args;   // what the daemon passes for a setting that is not the default
};

// Every control of the settings file, read from the file: the arguments the daemon passes
// when the control is set to something else than its default.
QList<Control> SettingsFileControls(const QString& folder, QString& command) {
    QFile file(kSource + "/data/vesper-orvane.xml");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QList<Control> controls;
    const auto words = [](const QString& text) { return text.split(' ', Qt::SkipEmptyParts); };
    QString select;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        const auto a = xml.attributes();
        const QString id = a.value("id").toString();
        if (name == "command") {
            command = a.value("arg").toString();
        } else if (name == "number") {
            const int low = a.value("low").toInt(), high = a.value("high").toInt(), def = a.value("default").toInt();
            EXPECT_LE(low, def);
            EXPECT_LE(def, high);
            for (int v : {low, high})
                if (v != def) controls.append({name + " " + id, words(a.value("arg").toString().replace("%", QString::number(v)))});
        } else if (name == "boolean") {
            const QString arg = a.hasAttribute("arg-set") ? a.value("arg-set").toString() : a.value("arg-unset").toString();
            controls.append({name + " " + id, words(arg)});
        } else if (name == "select") {
            select = id;
        } else if (name == "option") {
            if (a.hasAttribute("arg-set")) controls.append({"select " + select + " " + id, words(a.value("arg-set").toString())});
        } else if (name == "file") {
            // The daemon quotes the file it passes: one argument, blanks and all.
            const QString arg = a.value("arg").toString();
            EXPECT_TRUE(arg.endsWith(" %")) << arg.toStdString();
            controls.append({name + " " + id, {arg.section(' ', 0, 0), folder}});
        } else if (name == "string") {
            const QString arg = a.value("arg").toString();
            controls.append({name + " " + id, {arg.section(' ', 0, 0), "DejaVu Sans"}});
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return controls;
}

TEST(XScreenSaverSettingsFile, EveryControlPassesASwitchThatSetsItsOptionForTheRun) {
    RunOptionsScope scope;
    TempFolder media;
    const QString folder = media.file("My Pictures");
    QDir().mkpath(folder);
    QString command;
    const QList<Control> controls = SettingsFileControls(folder, command);
    ASSERT_GE(controls.size(), 20);
    EXPECT_EQ(command, "--root");
    UseFreshSettingsFolder();
    SaveOption("Speed", "20");
    bool fps = false;
    QStringList all;
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what.toStdString() + ": " + c.args.join(' ').toStdString());
        all += c.args;
        const StartupPlan p = PlanStartup(c.args + QStringList{command}, "/usr/bin", DesktopSaysNo);
        ASSERT_EQ(p.Task, StartupTask::Show) << p.Mistake.toStdString();
        EXPECT_TRUE(p.EmbedInRoot);
        if (p.ShowFrameRate) {
            fps = true;
            EXPECT_EQ(c.what, "boolean showfps");
            continue;
        }
        ASSERT_FALSE(p.Options.isEmpty());
        ClearRunOptions();
        QStringList stored;
        for (const auto& option : p.Options) stored << GetOption(option.first, "<absent>");
        // The stored options with those of the switch over them, as the show loads them, and
        // stored again as the end of a show stores them.
        for (const auto& [key, text] : p.Options) SetRunOption(key, text);
        LoadSettings();
        for (const auto& [key, text] : p.Options) EXPECT_EQ(RecordText(key), text) << key.toStdString();
        SaveSettings();
        ClearRunOptions();
        for (qsizetype i = 0; i < p.Options.size(); ++i)
            EXPECT_EQ(GetOption(p.Options[i].first, "<absent>"), stored[i]) << "the run's option reached the store";
    }
    EXPECT_TRUE(fps) << "no control shows the frame rate";
    // The program itself takes every one of them on one line (--version ends it after reading).
    if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
    const Finished f2 = RunWithoutDisplay(all + QStringList{command, "--version"});
    EXPECT_EQ(f2.status, 0) << f2.err.toStdString();
}

const char* const kUsersFile =
    "# XScreenSaver Preferences File\n"
    "timeout:\t0:10:00\n"
    "mode:\t\trandom\n"
    "selected:\t1\n"
    "\n"
    "programs:\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "  \"My hack\"\t\tmyhack --root --fast\t\t    \\n\n"
    "\n"
    "pointerHysteresis: 10\n";

TEST(XScreenSaverFile, TheEntryGoesAtTheEndOfTheListOnce) {
    bool already = true;
    const QString added = WithXScreenSaverEntry(QString::fromLatin1(kUsersFile), QString(), already);
    EXPECT_FALSE(already);
    const QStringList lines = added.split('\n');
    const QStringList old = QString::fromLatin1(kUsersFile).split('\n');
    ASSERT_EQ(lines.size(), old.size() + 1);
    EXPECT_EQ(lines.mid(0, 7), old.mid(0, 7));
    EXPECT_EQ(lines[7], "  \"My hack\"\t\tmyhack --root --fast\t\t    \\n\t\\");
    EXPECT_EQ(lines[8], "  \"Vesper Orvane\"  vesper-orvane --root\t\t    \\n");
    EXPECT_EQ(lines.mid(9), old.mid(8));
    WithXScreenSaverEntry(added, QString(), already);
    EXPECT_TRUE(already);

    // A file without a list (or none at all) gets the daemon's own list and the entry: a list
    // of the entry alone would hide every other display mode.
    const QString defaults = "*mode: random\n*programs:\t\\\n\t\tmaze --root\t\\n\\\n- GL:\t\tgears --root\t\\n\n\n*x: 1\n";
    const QString made = WithXScreenSaverEntry("timeout: 0:05:00\n", defaults, already);
    EXPECT_FALSE(already);
    EXPECT_EQ(made, "timeout: 0:05:00\nprograms:\t\\\n\t\tmaze --root\t\\n\\\n- GL:\t\tgears --root\t\\n\t\\\n"
                    "  \"Vesper Orvane\"  vesper-orvane --root\t\t    \\n\n");
}

TEST(XScreenSaverFile, AddedTwiceByTheProgramLeavesOneEntryTheOtherLinesAndTheMode) {
    if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
    TempFolder home;
    const QString path = WriteFixture(home.file(".xscreensaver"), kUsersFile);
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    for (int run = 0; run < 2; ++run) {
        const Finished f = RunWithoutDisplay({"--add-to-xscreensaver"}, {{"HOME", home.path()}});
        EXPECT_EQ(f.status, 0) << f.err.toStdString();
        EXPECT_EQ(f.err, "");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_EQ(text.count("vesper-orvane --root"), 1);
    for (const char* line : {"timeout:\t0:10:00", "selected:\t1", "\t\t\t\tmaze --root\t\t\t\t    \\n\\",
                                "pointerHysteresis: 10"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line) + "\n")) << line;
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    QFile backup(path + ".before-vesper-orvane");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), QByteArray(kUsersFile));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Hidden | QDir::Files).size(), 2);  // no temporary file left
}

TEST(FrameRate, CountsTheFramesTheScreenReceivesAtMostOneARefresh) {
    EXPECT_DOUBLE_EQ(FramesPerSecond(30, 1000, 0), 30.0);
    EXPECT_DOUBLE_EQ(FramesPerSecond(45, 1500, 1000.0 / 60), 30.0);
    // A flight steps hundreds of times a second; the screen shows one picture a refresh.
    EXPECT_NEAR(FramesPerSecond(400, 1000, 1000.0 / 60), 60.0, 1e-9);
    EXPECT_DOUBLE_EQ(FramesPerSecond(0, 1000, 1000.0 / 60), 0.0);
    EXPECT_DOUBLE_EQ(FramesPerSecond(10, 0, 0), 0.0);
}

TEST(FrameRate, FpsDrawsTheRateInTheLowerLeftCornerOfTheShow) {
    if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
    XSession x;
    if (!x.Start()) GTEST_SKIP() << "Xvfb is not installed";
    ::Display* d = x.X();
    const ::Window host = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 400, 300, 0, 0, 0x808080);
    XMapWindow(d, host);
    XSync(d, False);
    ProgramRun run(x);
    run.Start({"--window-id", QStringLiteral("0x%1").arg(qulonglong(host), 0, 16), "--fps"});
    // The rate's box: white letters on black, in the lower left corner, over the logo screen's
    // blue tiles.
    const auto boxShown = [&] {
        const QImage corner = WindowPixels(d, host, QRect(0, 270, 60, 30));
        if (corner.isNull()) return false;
        int black = 0, white = 0;
        for (int y = 0; y < corner.height(); ++y)
            for (int xx = 0; xx < corner.width(); ++xx) {
                const QRgb p = corner.pixel(xx, y) & 0xFFFFFF;
                black += p == 0;
                white += p == 0xFFFFFF;
            }
        return black > 200 && white > 20;
    };
    bool shown = false;
    for (int i = 0; i < Patiently(100) && !shown; ++i) {
        shown = boxShown();
        if (!shown) Pause(100);
    }
    EXPECT_TRUE(shown);
    run.Signal(SIGTERM);
    EXPECT_TRUE(run.EndsCleanly(5000));
}

}  // namespace
