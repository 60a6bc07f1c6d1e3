// Start-up and run modes: what the command line asks for, and the host operations of a
// screen saver on this desktop.
#include "host/startup.h"

#include "core/paths.h"
#include "host/desktop.h"
#include "host/guard.h"
#include "host/run_switches.h"
#include "host/show.h"
#include "host/xscreensaver_file.h"
#include "media/packed.h"
#include "platform/application.h"
#include "platform/display_check.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/host_window.h"
#include "platform/password_windows.h"
#include "platform/saver_password.h"
#include "platform/system.h"
#include "product/data_file.h"
#include "settings/run_options.h"
#include "settings/settings.h"
#include "setup/setup_dialog.h"
#include "worldtime/locations.h"

#include <QTime>

#include <cstdio>

namespace {

// Blocks until the program is asked to end; the show window's handlers and the preview's
// host watch ask for it.
void WaitUntilQuit() {
    while (!QuitRequested) {
        BeginCycle();
        WaitUntil(MonotonicMs() + 3.6e6);
    }
}

void RunConfigure() {
    RunMode = kRunConfigure;
    UsePassword = false;
    SetProductDefaults();
    LoadBuiltInLocations();
    LoadSettings();
    // SETUP DIALOG: the setup dialog (setup/), modally; the program ends when it closes.
    RunSetupDialog(nullptr, false);
}

void RunPreview(const QString& commandLine) {
    RunMode = kRunPreview;
    LoadShowWindow();
    if (AttachToPreviewParent(commandLine)) WaitUntilQuit();
}

void RunShow(const StartupPlan& plan) {
    RunMode = plan.RunMode;
    ShowWindow = plan.Window;
    EmbedInRoot = plan.EmbedInRoot;
    EmbedWindowId = EmbedTargetWindow(plan);
    UsePassword = SaverMayAskPassword(plan.UsePassword);
    // A password on X11: the screen is held by a guard, and the show runs apart from it.
    if (ShowNeedsGuard(plan)) {
        RunGuard(plan);
        return;
    }
    if (plan.Guarded) ListenToTheGuard();
    NoMouseMode = plan.NoMouseMode;
    ScreenSetPlace = plan.ScreenPlace;
    if (ScreenSetPlace >= 0 && !UseShowScreen(ScreenSetPlace)) return;
    SettingsSaved = true;
    MouseMoveCountdown = 2;
    if (UsePassword) MarkSaverRunning(true);
    HideCursor();
    // The time of day, to the millisecond, so that shows started in the same second differ.
    SeedRandom(uint32_t(QTime::currentTime().msecsSinceStartOfDay()));
    TempFileName = MakeTempFileName();
    LoadShowWindow();
    ShowShowWindow(RunMode == kRunSaver);
    ActivateShowWindow();
    RunShowDriver();
}

}  // namespace

QString NormaliseCommandLine(const QString& commandLine) {
    QString line = commandLine.toLower().trimmed();
    if (line.isEmpty()) line = QStringLiteral("/c");
    if (!line.startsWith(QLatin1Char('/'))) line.prepend(QLatin1Char('/'));
    return line;
}

namespace {

// The run mode of a line without option switches.
StartupPlan PlanRunLine(const QString& commandLine, const QString& programFolder, bool (*readPasswordFlag)()) {
    StartupPlan plan;
    if (PlanGuardedShowStartup(commandLine, programFolder, plan)) return plan;
    if (PlanScreenShowStartup(commandLine, programFolder, plan)) return plan;
    if (PlanHackStartup(commandLine, plan)) return plan;
    plan.CommandLine = NormaliseCommandLine(commandLine);
    const QString& line = plan.CommandLine;
    const QChar letter = line.size() > 1 ? line.at(1) : QChar();
    if (letter == QLatin1Char('a')) {
        plan.Task = StartupTask::ChangePassword;
    } else if (letter == QLatin1Char('c')) {
        plan.Task = StartupTask::Configure;
        plan.RunMode = kRunConfigure;
    } else if (letter == QLatin1Char('p')) {
        plan.Task = StartupTask::Preview;
        plan.RunMode = kRunPreview;
    } else if (letter == QLatin1Char('s') || letter == QLatin1Char('n') || letter == QLatin1Char('f')) {
        plan.Task = StartupTask::Show;
        if (line != QLatin1String("/f")) {
            plan.SingleInstance = true;
            plan.RunMode = kRunSaver;
            plan.NoMouseMode = line == QLatin1String("/n");
            plan.UsePassword = !plan.NoMouseMode && readPasswordFlag && readPasswordFlag();
        } else {
            plan.RunMode = kRunFramed;
            plan.Window = frmMainFramed;
        }
        // A program in a folder named like the product runs as the demo (not topmost, the
        // cursor visible). The password is never dropped for it: an install prefix or a
        // clone carries that word, and a saver that any key ends is an unlocked screen.
        if (programFolder.toUpper().contains(QLatin1String("VESPER")) && plan.RunMode != kRunFramed)
            plan.RunMode = kRunDemo;
    }
    return plan;
}

StartupPlan MistakePlan(const QString& mistake, bool needsUsage) {
    StartupPlan plan;
    plan.Task = StartupTask::Mistake;
    plan.Mistake = mistake;
    plan.MistakeNeedsUsage = needsUsage;
    return plan;
}

// The option switches set for this run, over the stored options, before the show loads them.
void UseRunOptions(const StartupPlan& plan) {
    ClearRunOptions();
    for (const auto& [key, text] : plan.Options) SetRunOption(key, text);
    ShowFrameRate = plan.ShowFrameRate;
}

}  // namespace

StartupPlan PlanStartup(const QStringList& arguments, const QString& programFolder, bool (*readPasswordFlag)()) {
    const RunSwitches switches = ReadRunSwitches(arguments, CurrentFolder());
    StartupPlan plan;
    switch (switches.Ask) {
        case SwitchAsk::Help: plan.Task = StartupTask::Help; return plan;
        case SwitchAsk::Version: plan.Task = StartupTask::Version; return plan;
        case SwitchAsk::AddToXScreenSaver: plan.Task = StartupTask::AddToXScreenSaver; return plan;
        case SwitchAsk::Mistake: return MistakePlan(switches.Mistake, switches.MistakeNeedsUsage);
        case SwitchAsk::Run: break;
    }
    const bool anyOption = !switches.Options.isEmpty() || switches.ShowFrameRate;
    QString line = switches.RunWords.join(QLatin1Char(' '));
    // Like a hack started from a terminal: the show in a window, with the options given.
    if (anyOption && line.trimmed().isEmpty()) line = QStringLiteral("-window");
    plan = PlanRunLine(line, programFolder, readPasswordFlag);
    if (anyOption && (plan.Task == StartupTask::Configure || plan.Task == StartupTask::ChangePassword))
        return MistakePlan(QStringLiteral("the option switches set a show's options for one run; the setup dialog "
                                          "and the password dialog take none"),
                           false);
    plan.Options = switches.Options;
    plan.ShowFrameRate = switches.ShowFrameRate;
    return plan;
}

StartupPlan PlanStartup(const QString& commandLine, const QString& programFolder, bool (*readPasswordFlag)()) {
    return PlanStartup(commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts), programFolder, readPasswordFlag);
}

int Main(int argc, char** argv) {
    ShowWindow = frmMain;
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const StartupPlan plan = PlanStartup(arguments, ProgramFolder(), ReadUsePasswordFlag);
    ShowRestartPending = true;
    switch (plan.Task) {
        case StartupTask::End: return 0;
        case StartupTask::Help: std::fputs(qPrintable(UsageText()), stdout); return 0;
        case StartupTask::Version: std::fputs(qPrintable(ProgramVersionText()), stdout); return 0;
        case StartupTask::AddToXScreenSaver: return AddToXScreenSaver();
        case StartupTask::Mistake:
            std::fprintf(stderr, "vesper-orvane: %s\n", qPrintable(plan.Mistake));
            if (plan.MistakeNeedsUsage) std::fputs(qPrintable(UsageText()), stderr);
            return 1;
        default: break;
    }
    QuietRuntimeFolderWarnings();
    if (!ChooseWindowSystem(DrawsIntoX11Window(plan))) return 1;
    if (!DisplayReachable()) return 1;
    if (plan.EmbedWindow != 0 && !X11WindowExists(plan.EmbedWindow)) {
        std::fprintf(stderr, "vesper-orvane: there is no window 0x%x on this display to draw into.\n",
                     unsigned(plan.EmbedWindow));
        return 1;
    }
    if (plan.SingleInstance && IsAnotherInstanceRunning()) return 0;
    UseRunOptions(plan);
    StartApplication(argc, argv, plan.Task == StartupTask::Show || plan.Task == StartupTask::Preview);
    CatchEndSignals(plan.Task == StartupTask::Show ? EndShowOnSignal : EndTaskOnSignal);
    switch (plan.Task) {
        case StartupTask::ChangePassword: ChangeSaverPassword(); break;
        case StartupTask::Configure: RunConfigure(); break;
        case StartupTask::Preview: RunPreview(plan.CommandLine); break;
        case StartupTask::Show: RunShow(plan); break;
        default: break;
    }
    ReleaseEndSignals();
    EndApplication();
    return 0;
}

bool IsAnotherInstanceRunning() { return !AcquireSingleInstance(); }

bool AttachToPreviewParent(const QString& commandLine) {
    return ParentShowWindowTo(ReadWindowId(commandLine.mid(3)));
}

bool ReadUsePasswordFlag() { return DesktopAsksForPassword(); }

void ChangeSaverPassword() {
    // The dialog speaks the language the options choose.
    LoadSettings();
    RunPasswordChangeDialog(Settings.Language);
}

void MarkSaverRunning(bool running) { SetSaverInputGrab(running); }

int16_t VerifyPassword() {
    if (!UsePassword) return -1;
    RevealCursor();
    MouseMoveCountdown = 2;
    const bool right = PromptForSaverPassword();
    HideCursor();
    return right ? -1 : 0;
}

void HideCursor() {
    if (RunMode != kRunDemo && RunMode != kRunFramed) ShowCursor(false);
}

void RevealCursor() {
    if (RunMode != kRunDemo && RunMode != kRunFramed) ShowCursor(true);
}

QString MakeTempFileName() {
    QString name = QStringLiteral("ScrTmp");
    name += QChar(char16_t(RandomInRange(65, 90)));
    name += QChar(char16_t(RandomInRange(65, 90)));
    name += QStringLiteral(".tmp");
    return name;
}
