// SPDX-License-Identifier: MIT
// The setup dialog's frame (frame.cpp): its loading and unloading, the cards under the
// tabs, switching between them, and the two buttons under them.
#pragma once

class QWidget;
struct SetupForm;

// The dialog while it is loaded, else null.
extern SetupForm* frmSetup;

// Builds, lays out and fills the dialog (hidden), centred on owner (the screen when null),
// above every window when topmost.
SetupForm* LoadSetupForm(QWidget* owner, bool topmost);
// Destroys the loaded dialog.
void FreeSetupForm();
void ClickTab(SetupForm& f, int index);
void AboutTimerTick(SetupForm& f);
void ClickContinue(SetupForm& f);
void ClickCancel(SetupForm& f);
