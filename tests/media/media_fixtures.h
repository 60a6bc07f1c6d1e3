// SPDX-License-Identifier: MIT
// Shared set-up of the media tests: folders for the four media paths and a temporary
// folder, small pictures, and the packer of the tests' fixtures.
#pragma once
#include "common/fixtures.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

// A BMP of w x h filled with one colour.
QByteArray BmpBytes(int w, int h, QColor colour);
QByteArray JpegBytes(int w, int h, QColor colour);
// The 64-byte trailer: byte 0 unused, code field (12), title (51), blank padded.
QByteArray Trailer(const QByteArray& code, const QByteArray& title);
// Writes empty files named names into folder.
void Touch(const QString& folder, const QStringList& names);

// Packs `file` with the independent packer mscompress into file + "_"; false when the
// packer is not installed or fails.
bool HaveMscompress();
bool Mscompress(const QString& file);

// Points Settings' folders at fresh temporary folders, sets TempFileName, and makes the
// running cycle current.
struct MediaFolders {
    TempFolder back, back2, air, air2, temp;
    MediaFolders();
    ~MediaFolders();
};
