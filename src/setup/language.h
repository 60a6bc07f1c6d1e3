// SPDX-License-Identifier: MIT
// The setup dialog's languages (language.cpp): the captions of every control in English,
// German and French, and the texts the other modules show.
#pragma once
#include <QString>
#include <cstdint>

struct SetupForm;

void ClickLanguage(SetupForm& f, int index);
// Refreshes the folder texts and counts; with withCaptions non-zero also every caption.
void UpdateLanguage(SetupForm& f, int16_t withCaptions);
// The captions of one language (1..3), without the refresh part.
void SetCaptions(SetupForm& f, int language);
// LFold's title of the picker: "Select 1. Background Path/Image" and its translations.
QString PickerTitle(int16_t kind, int16_t index, int language);
QString FilesWord(int language);  // " Files", " Dateien", " Fichiers"
// The names of the drive list's root file system (0) and home folder (1).
QString DriveWord(int which, int language);
// The tool tip of a folder the picker cannot look into.
QString NoAccessWord(int language);
// The messages when the options cannot be stored, or could not be read when the dialog
// opened: each names the file and the reason.
QString SaveFailedText(int language, const QString& file, const QString& reason);
QString ReadFailedText(int language, const QString& file, const QString& reason);
// Why the text of location field TX(index) is refused.
QString InvalidFieldText(int index, int language);
QString NoSuchFolderText(int language, const QString& folder);
QString CalibrationText(int language);
QString CancelWord(int language);
