// SPDX-License-Identifier: MIT
// The program: runs the task the start-up plan names (setup dialog, preview, show, the guard
// of a saver), and ends it when the desktop asks.
#include "host/program.h"

#include "core/paths.h"
#include "host/desktop.h"
#include "host/guard.h"
#include "host/run_switches.h"
#include "host/show.h"
#include "host/startup.h"
#include "host/xscreensaver_file.h"
#include "media/packed.h"
#include "platform/application.h"
#include "platform/display_check.h"
#include "platform/end_signals.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/host_window.h"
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

// The option switches set for this run, over the stored options, before the show loads them.
void UseRunOptions(const StartupPlan& plan) {
    ClearRunOptions();
    for (const auto& [key, text] : plan.Options) SetRunOption(key, text);
    ShowFrameRate = plan.ShowFrameRate;
}

}  // namespace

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

void EndShowOnSignal(int) {
    CloseModalWindows();
    EndShowUnasked();
}

void EndTaskOnSignal(int) {
    CloseModalWindows();
    RequestQuit();
}
