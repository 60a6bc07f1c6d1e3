// SPDX-License-Identifier: MIT
// The program in XScreenSaver's list of display modes: "--add-to-xscreensaver" adds its line
// to the "programs" list of the user's ~/.xscreensaver, which the daemon and its settings
// dialog read.
#pragma once
#include <QString>

// The entry of the program in that list: its name in the dialog and the daemon's command.
constexpr const char* kXScreenSaverEntry = "\"Vesper Orvane\"  vesper-orvane --root";

// The user's file with the program's entry at the end of its "programs" list (so that the
// places of the entries already there, which the file's "selected" counts by, stay). A
// file without a list gets one: the entries of `defaultsText` (the daemon's own resource
// file, whose list the user's file would otherwise not replace) and then the program's.
// `already` is true, and the text unchanged, when the list names the program already.
QString WithXScreenSaverEntry(const QString& fileText, const QString& defaultsText, bool& already);
// Adds the entry to ~/.xscreensaver (the file's other lines and its mode kept, the old file
// kept beside it as ~/.xscreensaver.before-vesper-orvane, the new one put in place in one
// step) and says on stdout what it did; the exit status (1, with the reason on stderr, when
// the file cannot be read or written).
int AddToXScreenSaver();
