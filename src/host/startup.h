// SPDX-License-Identifier: MIT
// Start-up plans: what the command line asks for and the run mode it sets
// (settings/run_mode.h), read from the Windows switches, XScreenSaver's hack switches, the
// option switches (host/run_switches.h) and the hidden switches of the processes a saver
// starts (a member of its set, a guarded show). Nothing here opens a window or touches the
// desktop: the program (host/program.h) carries the plan out.
#pragma once
#include "settings/run_mode.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

// What the command line asks for. Help, Version and AddToXScreenSaver need no display;
// Mistake ends the program with status 1 and its reason on stderr.
enum class StartupTask { End, ChangePassword, Configure, Preview, Show, Help, Version, AddToXScreenSaver, Mistake };

struct StartupPlan {
    QString CommandLine;          // lower case, trimmed, with its leading "/"
    StartupTask Task = StartupTask::End;
    int16_t RunMode = kRunDemo;
    bool UsePassword = false;
    bool NoMouseMode = false;
    bool SingleInstance = false;  // another running copy ends this one
    ShowWindowRef Window = frmMain;
    bool EmbedInRoot = false;     // "-root": XSCREENSAVER_WINDOW, else the root window
    uint32_t EmbedWindow = 0;     // "-window-id ID"
    int ScreenPlace = -1;         // a member of a saver's set: the screen it shows on
    bool Guarded = false;         // a show that a saver's guard started (host/guard.h)
    // The option switches: store keys and texts for this run only (settings/run_options.h).
    QList<QPair<QString, QString>> Options;
    bool ShowFrameRate = false;   // "--fps"
    QString Mistake;              // Task Mistake: what is wrong, one line
    bool MistakeNeedsUsage = false;
};

// Lower case, blanks trimmed at both ends, "/c" for an empty line, "/" put in front when
// the line does not begin with one.
QString NormaliseCommandLine(const QString& commandLine);
// The run mode and the settings the program's arguments give, for a program that lies in
// programFolder; readPasswordFlag is asked only where the desktop's flag counts. The option
// switches (host/run_switches.h) may stand anywhere; what is left is read as the run mode's
// line; option switches alone run the show in an ordinary window.
StartupPlan PlanStartup(const QStringList& arguments, const QString& programFolder, bool (*readPasswordFlag)());
// The same for a command line of words parted by blanks.
StartupPlan PlanStartup(const QString& commandLine, const QString& programFolder,
                        bool (*readPasswordFlag)());

// Reads a command line that uses the hack switches ("-root", "--root", "-window-id ID",
// "--window-id ID", "--window-id=ID", "-window", "--window") into `plan`; the option
// switches have been taken out of it before (host/run_switches.h), and any other word that
// starts with "-" never reaches it. False when the line is not such a line (it is then read
// as a Windows switch). A window id that cannot be read makes the plan a Mistake.
bool PlanHackStartup(const QString& commandLine, StartupPlan& plan);
// A window id written in decimal or in hexadecimal after "0x"; 0 for anything else (also
// trailing characters, or a number beyond 32 bits).
uint32_t ReadHackWindowId(const QString& text);

// A member of a saver's set: "--screen-show N" and the saver's own command line, which it
// reads as the saver does, but it takes no lock and asks for no password, and it shows on
// screen N. A member line with anything but a full-screen show after it ends the program.
// False when the line is not a member's.
bool PlanScreenShowStartup(const QString& commandLine, const QString& programFolder, StartupPlan& plan);

// The hidden switch of a show that a guard started: "--guarded-show ID" (the X11 window it
// draws into), then the saver's own command line.
inline constexpr const char* kGuardedShowSwitch = "--guarded-show";
// Reads a guarded show's command line into `plan` (a full-screen show drawn into window ID,
// no lock, no password: the guard holds both). A line with anything but a full-screen show
// after the window ends the program. False when the line is not a guarded show's.
bool PlanGuardedShowStartup(const QString& commandLine, const QString& programFolder, StartupPlan& plan);

// The preview ("/p N") and the hack modes draw into an X11 window given by its id.
bool DrawsIntoX11Window(const StartupPlan& plan);
