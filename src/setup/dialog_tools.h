// SPDX-License-Identifier: MIT
// The setup dialog's helpers that its modules share (dialog_tools.cpp): the check-box
// values, the busy state, and a message over the dialog.
#pragma once
#include <QString>
#include <cstdint>

class QCheckBox;
struct SetupForm;

// The check-box state as the options store it: 0 clear, 1 checked, 2 greyed.
int16_t CheckValue(const QCheckBox* box);
void SetCheckValue(QCheckBox* box, int value);
// Holds input back from the dialog (and shows the hourglass) while long work runs.
void BeginBusy(SetupForm& f);
void EndBusy(SetupForm& f);

// A message over the dialog (object name "SetupMessage"), in the dialog's language, that
// does not stop the dialog's own event loop.
void ShowSetupMessage(SetupForm& f, const QString& text);
