// SPDX-License-Identifier: MIT
// Small services of the desktop: fonts, sound, the step timer, the cursor, the single
// instance lock, key codes and the screen. Window placement, preview parenting and input
// grabs live with the show windows (platform/host_window.h).
#pragma once
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "platform/sound_out.h"

#include <functional>

class QKeyEvent;

// Fonts. Windows family names stand for their metric twins here: Arial for Liberation
// Sans, Times New Roman for Liberation Serif, Courier New for Liberation Mono, MS Sans
// Serif for DejaVu Sans.
QStringList SystemFontFamilies();  // the families installed, in the font database's order
// The installed family to draw `name` with: the name itself when installed, else its twin
// when that is installed; empty when neither is (the name counts as unknown).
QString ResolveFontFamily(const QString& name);

// Sound: PlayWaveAsync and LastSoundRequest live in platform/sound_out.h, included here
// for the callers that know them from this header.

// The step timer: ticks on the user-interface thread, delivered only while events are
// processed. StepTimerTick is called for every tick (nothing happens while it is null).
extern void (*StepTimerTick)();
void SetStepTimerPeriod(int ms);  // at least 1 ms; a running timer continues at the new period
void EnableStepTimer(bool on);
bool StepTimerEnabled();
int StepTimerPeriod();

// Cursor with the desktop's counting semantics: each call moves a display count up (show)
// or down (hide); the pointer is visible while the count is 0 or more. Returns the new count.
int ShowCursor(bool show);

// One running show per user: a lock file where no other user can write, $XDG_RUNTIME_DIR
// when it is a folder of ours, else our private temporary folder (platform/store.h). A lock
// left by a program that died is taken over. Acquiring again while holding it succeeds.
// False only when a live program of this user holds the lock. A lock that cannot be kept
// (no such folder, a file of another user or a link at the name, an error) is never a
// reason to stop: one line on stderr says so and the caller runs without it.
bool AcquireSingleInstance();
void ReleaseSingleInstance();
QString SingleInstanceLockPath();  // empty when there is nowhere to keep it

// Runs `teardown`; should it not have returned after `limitMs`, ends the process there and
// then with exit status 0, after the cleanups the program registers for its exit (the lock
// above, the private folders of platform/store.h), and says so in one line on stderr. For
// the end of the program only, once everything it had to do is done: Qt 6.4's Wayland
// client can wait for good while it closes its connection (its event thread left in
// wl_display_read_events for a read that no other thread will finish, and the application's
// destructor joining that thread), and a program that never ends holds the desktop's lock
// and looks hung to whoever started it.
void FinishWithin(int limitMs, const std::function<void()>& teardown);

// Qt's own complaints about the runtime folder (XDG_RUNTIME_DIR unset or not private) go
// nowhere: the program copes with that folder itself and says what matters once. Every
// other message passes on as before. Call before the application object is made.
void QuietRuntimeFolderWarnings();

// Windows virtual-key code of a Qt key (65 for A, 112 for F1, 37 for Left ...); 0 for keys
// without one. `keypad` tells digits and operators of the number block apart.
int VirtualKeyFromQtKey(int qtKey, bool keypad);
int VirtualKeyFromQt(const QKeyEvent& event);

// The primary screen; a 1024 x 768 screen at 96 dots per inch when there is none.
QSize ScreenSizePixels();        // in device pixels
QSizeF ScreenDotsPerInch();      // logical dots per inch, horizontal and vertical
double ScreenDevicePixelRatio();
