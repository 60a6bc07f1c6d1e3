// Start-up: the command line and the run mode it sets (settings/run_mode.h), and the host
// operations the show needs from the desktop (single instance, preview parenting, the
// password, the cursor).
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

// The program: runs what the command line asks for and returns the exit status.
int Main(int argc, char** argv);

bool IsAnotherInstanceRunning();
// Makes the (already loaded) preview window a child of the host window whose id the
// command line carries after the switch letter and one separator.
bool AttachToPreviewParent(const QString& commandLine);
bool ReadUsePasswordFlag();
void ChangeSaverPassword();
void MarkSaverRunning(bool running);
// Non-zero when the show may end: no password is asked, or the right one was typed.
int16_t VerifyPassword();
// Hide and reveal the mouse cursor, counted; nothing in Demo and Framed mode.
void HideCursor();
void RevealCursor();
// "ScrTmp", two random capital letters, ".tmp".
QString MakeTempFileName();
