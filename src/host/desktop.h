// The program on a Linux desktop beyond the Windows switches: XScreenSaver's hack switches,
// and the end of the program when the desktop asks for it (SIGTERM, SIGINT).
//
// XScreenSaver runs a hack with "-root" (draw into the window named by XSCREENSAVER_WINDOW,
// or the root window) and its settings dialog runs the preview with "--window-id ID"; both
// end it with SIGTERM. The daemon owns the input, the locking and the password, so in these
// modes the show takes no grab, asks for no password and runs beside other copies of itself
// (one per monitor).
#pragma once
#include "host/startup.h"

#include <QString>
#include <cstdint>

// Reads a command line that uses the hack switches ("-root", "--root", "-window-id ID",
// "--window-id ID", "--window-id=ID", "-window", "--window"; other words starting with "-"
// are the daemon's options for other hacks and are passed over) into `plan`. False when the
// line is not such a line (it is then read as a Windows switch). A window id that cannot be
// read makes the plan end the program at once.
bool PlanHackStartup(const QString& commandLine, StartupPlan& plan);
// A window id written in decimal or in hexadecimal after "0x"; 0 for anything else (also
// trailing characters, or a number beyond 32 bits).
uint32_t ReadHackWindowId(const QString& text);
// The window the planned show draws into: the one given by "-window-id"; for "-root" the one
// XSCREENSAVER_WINDOW names, else the root window; 0 for a window of its own.
uint32_t EmbedTargetWindow(const StartupPlan& plan);

// What SIGTERM and SIGINT do, on the user-interface thread: while a show runs, it ends as
// EndShow ends it but without a password; any other task (setup dialog, preview, password
// dialog) closes as by Cancel. Open dialogs and the password prompt close first.
void EndShowOnSignal(int signalNumber);
void EndTaskOnSignal(int signalNumber);
