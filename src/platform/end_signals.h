// SIGTERM and SIGINT: the desktop asks the program to end (a screen-saver daemon taking its
// window back, a settings dialog changing its preview, the session ending, Ctrl+C).
//
// The signal handler itself only writes the signal's number into a pipe; the pipe wakes
// the event loop, and `onSignal` runs on the user-interface thread at the next event
// processing, where it may close windows, store settings and delete files like any other
// handler of the show.
#pragma once

// Installs the handlers for SIGTERM and SIGINT. Needs the application object; a second call
// only replaces `onSignal`.
void CatchEndSignals(void (*onSignal)(int signalNumber));
// Restores the default actions and closes the pipe; called before the application object
// goes.
void ReleaseEndSignals();
