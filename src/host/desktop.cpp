// SPDX-License-Identifier: MIT
// The desktop's services to the show: the lock, the preview's host, the password, the
// grab and the cursor.
#include "host/desktop.h"

#include "core/paths.h"
#include "platform/application.h"
#include "platform/embed_window.h"
#include "platform/events.h"
#include "platform/host_window.h"
#include "platform/password_windows.h"
#include "platform/saver_password.h"
#include "platform/store.h"
#include "platform/system.h"
#include "settings/run_mode.h"
#include "settings/settings.h"

#include <cstdio>

// Reads command lines into a StartupPlan and ends the running task on a signal. Both planners
// return false before touching the plan when the line is not theirs, so another reader can still
// take it; true with the plan at its defaults ends the program. The two embedding fields they set
// are what EmbedTargetWindow and DrawsIntoX11Window later go by.
int ScreenSetPlace = -1;

uint32_t EmbedTargetWindow(const StartupPlan& plan) {
    if (plan.EmbedWindow != 0) return plan.EmbedWindow;
    if (!plan.EmbedInRoot) return 0;
    // An unset, malformed or zero variable reads as 0 and falls back to the root window.
    const uint32_t named = ReadHackWindowId(EnvironmentText("XSCREENSAVER_WINDOW"));
    return named != 0 ? named : DesktopRootWindow();
}

bool SaverMayAskPassword(bool wanted) {
    // When no password is wanted, the desktop is not queried and nothing is printed.
    if (!wanted || WindowsCanHoldInput()) return wanted;
    std::fputs("vesper-orvane: this desktop keeps the keyboard and the pointer to itself, so the screen saver "
               "cannot lock it and does not ask for its password; leave the locking to the compositor's "
               "screen locker (started after the show by the idle daemon).\n",
               stderr);
    return false;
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
