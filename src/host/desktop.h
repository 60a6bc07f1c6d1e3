// SPDX-License-Identifier: MIT
// The desktop's services to the show: what a screen saver does on this desktop beyond
// drawing. The single-instance lock, the preview's host window, the desktop's password flag
// and the password asked at the end of a saver, the input grab, the hidden cursor, the
// window a hack draws into (XScreenSaver runs a hack with "-root": the window named by
// XSCREENSAVER_WINDOW, or the root window; its settings dialog runs the preview with
// "--window-id ID"), and whether a saver may lock at all (not on Wayland).
#pragma once
#include "host/startup.h"

#include <QString>
#include <cstdint>

// The screen a member shows on (-1: this program is no member).
extern int ScreenSetPlace;

// Whether the saver may ask its password: only where it can hold the keyboard and the
// pointer. Elsewhere (Wayland) it says once on stderr that locking is the compositor's
// locker's task, and never pretends to lock.
bool SaverMayAskPassword(bool wanted);

// The window the planned show draws into: the one given by "-window-id"; for "-root" the one
// XSCREENSAVER_WINDOW names, else the root window; 0 for a window of its own.
uint32_t EmbedTargetWindow(const StartupPlan& plan);

// True when another copy of the program holds the single-instance lock.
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
