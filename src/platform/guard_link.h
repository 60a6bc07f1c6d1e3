// SPDX-License-Identifier: MIT
// The saver with a password runs as two kinds of process: the guard, which covers the
// screens, holds the input and asks for the password, and the shows it starts, one per
// screen, which draw into the guard's windows. This is the line between them: the guard
// writes one text line per event on a show's standard input ("key N", "move X Y", "setup",
// "redraw"), a show answers on its standard output ("end", "setup-closed").
//
// A show's end that the guard did not ask for (a crash, an abort, the out-of-memory killer)
// is reported as such, so that the guard can start it again; a guard that dies, however it
// dies, takes its shows with it.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// ---- The guard's side -----------------------------------------------------------------

struct GuardedShowEvents {
    void (*Line)(int show, const QByteArray& line) = nullptr;  // without its line feed
    void (*EndedUnasked)(int show) = nullptr;                  // from the event loop
};
void SetGuardedShowEvents(const GuardedShowEvents& events);
// Starts (or starts again) show number `show`: this program with `arguments`. A show with a
// number above 0 gets a temporary folder of its own (TMP), so that no two shows expand
// pictures into the same files.
void StartGuardedShow(int show, const QStringList& arguments);
bool GuardedShowRunning(int show);
bool AnyGuardedShowRunning();
void SendToGuardedShow(int show, const QByteArray& line);
void SendToGuardedShows(const QByteArray& line);
// Process ids of the running shows.
QList<qint64> GuardedShowPids();
// Ends show number `show` at once (SIGKILL) as an end the guard did not ask for: a show that
// no longer answers is started again like one that crashed.
void KillGuardedShow(int show);
// Asks every show to end (SIGTERM: it stores what the keys changed and deletes its copies),
// waits up to waitMs for them, kills what is left, and removes their temporary folders.
void EndGuardedShows(int waitMs);

// ---- A show's side ---------------------------------------------------------------------

// Reads the guard's lines from standard input and hands each to `onLine` on the event loop;
// `onGuardGone` runs when the input ends (the guard is gone).
void ListenToGuard(void (*onLine)(const QByteArray& line), void (*onGuardGone)());
void TellGuard(const char* line);  // one line, without its line feed
