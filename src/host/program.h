// SPDX-License-Identifier: MIT
// The program: carries out what the command line asks for (host/startup.h plans it), and
// ends it when the desktop asks.
#pragma once

// Runs what the command line asks for and returns the exit status.
int Main(int argc, char** argv);

// What SIGTERM and SIGINT do, on the user-interface thread: while a show runs, it ends as
// EndShow ends it but without a password; any other task (setup dialog, preview, password
// dialog) closes as by Cancel. Open dialogs and the password prompt close first.
void EndShowOnSignal(int signalNumber);
void EndTaskOnSignal(int signalNumber);
