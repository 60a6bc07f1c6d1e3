// The program on a Linux desktop beyond the Windows switches: XScreenSaver's hack switches,
// the members of a saver's set that show on the other screens, Wayland desktops, and the
// end of the program when the desktop asks for it (SIGTERM, SIGINT).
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
// "--window-id ID", "--window-id=ID", "-window", "--window") into `plan`; the option
// switches have been taken out of it before (host/run_switches.h), and any other word that
// starts with "-" never reaches it. False when the line is not such a line (it is then read
// as a Windows switch). A window id that cannot be read makes the plan a Mistake.
bool PlanHackStartup(const QString& commandLine, StartupPlan& plan);
// A window id written in decimal or in hexadecimal after "0x"; 0 for anything else (also
// trailing characters, or a number beyond 32 bits).
uint32_t ReadHackWindowId(const QString& text);
// The window the planned show draws into: the one given by "-window-id"; for "-root" the one
// XSCREENSAVER_WINDOW names, else the root window; 0 for a window of its own.
uint32_t EmbedTargetWindow(const StartupPlan& plan);

// A member of a saver's set: "--screen-show N" and the saver's own command line, which it
// reads as the saver does, but it takes no lock and asks for no password, and it shows on
// screen N. A member line with anything but a full-screen show after it ends the program.
// False when the line is not a member's.
bool PlanScreenShowStartup(const QString& commandLine, const QString& programFolder, StartupPlan& plan);
// The screen a member shows on (-1: this program is no member).
extern int ScreenSetPlace;

// The preview ("/p N") and the hack modes draw into an X11 window given by its id.
bool DrawsIntoX11Window(const StartupPlan& plan);
// Whether the saver may ask its password: only where it can hold the keyboard and the
// pointer. Elsewhere (Wayland) it says once on stderr that locking is the compositor's
// locker's task, and never pretends to lock.
bool SaverMayAskPassword(bool wanted);

// What SIGTERM and SIGINT do, on the user-interface thread: while a show runs, it ends as
// EndShow ends it but without a password; any other task (setup dialog, preview, password
// dialog) closes as by Cancel. Open dialogs and the password prompt close first.
void EndShowOnSignal(int signalNumber);
void EndTaskOnSignal(int signalNumber);
