// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP: the desktop asks the program to end (a screen-saver daemon taking its
// window back, a settings dialog changing its preview, the session ending, Ctrl+C, the
// terminal closing). SIGHUP ends the program as SIGTERM does, options stored and files
// cleaned up.
//
// The signal handler itself only writes the signal's number into a pipe; the pipe wakes
// the event loop, and `onSignal` runs on the user-interface thread at the next event
// processing, where it may close windows, store settings and delete files like any other
// handler of the show.
#pragma once

// Installs the handlers for SIGTERM, SIGINT and SIGHUP. Needs the application object; a second call
// only replaces `onSignal`.
void CatchEndSignals(void (*onSignal)(int signalNumber));
// True from the arrival of a signal until its handler has run: long work that cannot
// process events (the expansion of a large packed file) asks this and stops, so that the
// program ends within moments.
bool EndSignalPending();
// Restores the default actions and closes the pipe; called before the application object
// goes.
void ReleaseEndSignals();
