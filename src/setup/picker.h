// SPDX-License-Identifier: MIT
// The setup dialog's folder and file picker, card PCard(5) (picker.cpp), and the folder
// texts of the Aircraft and Background cards that it fills: the drives, the folder tree, the
// file list, typed paths, and the picture, map and cockpit counts that follow a new folder.
#pragma once
#include <QList>
#include <QString>
#include <cstdint>

class QLineEdit;
class QWidget;
struct SetupForm;

// Builds the picker card, PCard(5).
void BuildPickerCard(SetupForm& f, QWidget* card);
void OpenFile(SetupForm& f, int16_t kind, const QString& folder, const QString& pattern,
              const QString& file);
void ClickDefine(SetupForm& f, int16_t kind, int16_t index);  // BTimage(i) / BTpaircraft(i)
// A typed path as a full one: "~" is the home folder, a relative path lies in the current
// folder; a closing "/" is kept. Empty for an empty text.
QString TypedPath(const QString& text);
// The folder (with its closing "/") and filter a typed "2nd" field names: a folder, or a
// folder followed by a pattern with wildcards (the new filter; else `filter` stays). False
// when that folder does not exist; `folder` then names it.
bool ReadSecondField(const QString& text, const QString& filter, QString& folder, QString& newFilter);
// Takes what was typed into the "2nd" fields into the working folders and filters. The
// field whose folder does not exist is returned (nothing of it taken, `missing` names it).
QLineEdit* TakeTypedFolders(SetupForm& f, QString& missing);
void ApplyPickerFilter(SetupForm& f);
// Enter in TXpath: the folder typed is shown in the tree and chosen; a folder that does not
// exist marks the field. Enter again on the folder shown takes it, as OK does.
void EnterTypedFolder(SetupForm& f);
void AcceptPicker(SetupForm& f);
void CancelPicker(SetupForm& f);
void ChangeDrive(SetupForm& f, int driveIndex);
void ChangeFolder(SetupForm& f, const QString& folder);
void RefreshFileList(SetupForm& f);
void RecountPictures(SetupForm& f, int index);
void UpdateMaps(SetupForm& f);
void UpdateCockpits(SetupForm& f);
// Drive1's entries: the root file system, the home folder and mounted removable media.
struct DriveEntry {
    QString Root;   // with its closing "/"
    QString Label;
};
QList<DriveEntry> ListDrives(int language = 1);
// The entry whose root is the longest one that folder lies in (0 when none).
int DriveOfFolder(const QList<DriveEntry>& drives, const QString& folder);
