// SPDX-License-Identifier: MIT
// The setup dialog as the rest of the program opens it.
#pragma once

class QWidget;

// Loads frmSetup centred on owner (the screen when null), above every other window when
// topmost, shows it modally and returns when a button has closed it. Continue stores the
// options and sets ShowRestartPending when a change needs a new show start; Cancel clears
// the flag and stores nothing. With holdInput the dialog holds the keyboard and the pointer
// while it is open, as the saver's window does while a password is required.
void RunSetupDialog(QWidget* owner, bool topmost, bool holdInput = false);
