// SPDX-License-Identifier: MIT
// The saver with a password is two kinds of process. The guard covers every screen, holds
// the keyboard and the pointer, reads the keys and the mouse, asks for and checks the
// password, and keeps the single-instance lock; it reads no user media and decodes no
// picture. The show (pictures, packed files, product data, world time, sound) runs in
// processes of its own that the guard starts, one per screen, each drawing into the guard's
// window on that screen as a show draws into any window it is given. Whatever ends a show
// that the guard did not end (a crash, an abort, the out-of-memory killer), the screen stays
// covered and locked: the guard starts the show again, a few times a minute at most, and
// after that keeps a plain black cover until the password is given.
//
// The guard hands a show the keys that have a meaning in the show (the arrows, F1 to F4, F6
// to F12), the mouse moves (the show decides when they end it, and says so), and, after the
// password, the setup dialog. Every other key and button asks the guard for the password.
#pragma once
#include "host/startup.h"

#include <QString>
#include <vector>

// Whether the planned saver runs as a guard: a password is asked (UsePassword as settled)
// and set, on X11, for a full-screen show of its own.
bool ShowNeedsGuard(const StartupPlan& plan);
// The guard: covers, grabs and starts the shows; returns when the program is to end.
void RunGuard(const StartupPlan& plan);
// A guarded show: reads what its guard sends (and ends when the guard is gone).
void ListenToTheGuard();

// Whether a show that ended unasked may start again now: at most kShowRestartsPerMinute
// starts within the last minute; `starts` holds the times of the earlier ones (ms) and gets
// this one when it may.
inline constexpr int kShowRestartsPerMinute = 3;
bool MayRestartShow(std::vector<double>& starts, double nowMs);
