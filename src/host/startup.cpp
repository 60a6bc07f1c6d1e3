// Start-up and run modes: what the command line asks for, and the host operations of a
// screen saver on this desktop.
#include "host/startup.h"

#include "core/paths.h"
#include "host/desktop.h"
#include "host/guard.h"
#include "host/show.h"
#include "media/packed.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/host_window.h"
#include "platform/system.h"
#include "product/data_file.h"
#include "settings/settings.h"
#include "setup/setup_dialog.h"
#include "worldtime/locations.h"

#include <QTime>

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

StartupPlan PlanStartup(const QString& commandLine, const QString& programFolder,
                        bool (*readPasswordFlag)()) {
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

int Main(int argc, char** argv) {
    ShowWindow = frmMain;
    const StartupPlan plan = PlanStartup(CommandLineText(argc, argv), ProgramFolder(), ReadUsePasswordFlag);
    ShowRestartPending = true;
    if (plan.Task == StartupTask::End) return 0;
    if (plan.SingleInstance && IsAnotherInstanceRunning()) return 0;
    QuietRuntimeFolderWarnings();
    if (!ChooseWindowSystem(DrawsIntoX11Window(plan))) return 1;
    StartApplication(argc, argv, plan.Task == StartupTask::Show || plan.Task == StartupTask::Preview);
    CatchEndSignals(plan.Task == StartupTask::Show ? EndShowOnSignal : EndTaskOnSignal);
    switch (plan.Task) {
        case StartupTask::ChangePassword: ChangeSaverPassword(); break;
        case StartupTask::Configure: RunConfigure(); break;
        case StartupTask::Preview: RunPreview(plan.CommandLine); break;
        case StartupTask::Show: RunShow(plan); break;
        case StartupTask::End: break;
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
