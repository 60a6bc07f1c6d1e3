// SPDX-License-Identifier: MIT
// The setup dialog's frame (frame.cpp): its loading and unloading, the drawn tabs and
// cards, the two buttons under them, and the dialog-wide helpers the cards' modules use
// (the check-box values, the busy state, a message over the dialog).
#pragma once
#include <QString>
#include <cstdint>

class QCheckBox;
class QWidget;
struct SetupForm;

// The dialog while it is loaded, else null.
extern SetupForm* frmSetup;

// Builds, lays out and fills the dialog (hidden), centred on owner (the screen when null),
// above every window when topmost.
SetupForm* LoadSetupForm(QWidget* owner, bool topmost);
// Destroys the loaded dialog.
void FreeSetupForm();
void DrawTab(SetupForm& f, int index);
void DrawCard(SetupForm& f, int index);
void ClickTab(SetupForm& f, int index);
void AboutTimerTick(SetupForm& f);
void ClickContinue(SetupForm& f);
void ClickCancel(SetupForm& f);
// The check-box state as the options store it: 0 clear, 1 checked, 2 greyed.
int16_t CheckValue(const QCheckBox* box);
void SetCheckValue(QCheckBox* box, int value);
// Holds input back from the dialog (and shows the hourglass) while long work runs.
void BeginBusy(SetupForm& f);
void EndBusy(SetupForm& f);

// A message over the dialog (object name "SetupMessage"), in the dialog's language, that
// does not stop the dialog's own event loop.
void ShowSetupMessage(SetupForm& f, const QString& text);
