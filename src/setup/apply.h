// SPDX-License-Identifier: MIT
// The setup dialog's Continue (apply.cpp): the controls into the options, and the options
// stored.
#pragma once
#include <QString>

struct SetupForm;

// Copies the controls into Settings, sets ShowRestartPending when a value that needs a new
// show start changed, and stores the options. False when they could not be stored, with
// the reason in `reason`.
bool ApplySetupDialog(SetupForm& f, QString* reason = nullptr);
