// SPDX-License-Identifier: MIT
// Options the command line sets for one run (a show's switches such as "--speed 10"), in the
// store's own terms: a key of the section "Options" and the text stored under it. While a
// key has a run option, reading the option gives the run's text and saving it writes
// nothing, so the stored option is the same after the run as before, whatever the keys or
// the setup dialog changed during it.
#pragma once
#include <QString>

void SetRunOption(const QString& key, const QString& text);
void ClearRunOptions();
// True, with the run's text in `text`, when the run sets `key`.
bool ReadRunOption(const QString& key, QString& text);
bool HasRunOption(const QString& key);
