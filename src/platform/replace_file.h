// SPDX-License-Identifier: MIT
// Replacing a file of the user's in one step: the new text goes to a file beside it, which
// is renamed over it, so that a reader (a daemon that watches the file) finds either the
// old text or the new one, and a program stopped half-way leaves the old one.
#pragma once
#include <QByteArray>
#include <QString>

// Writes `data` over the file at `path` (the file a symbolic link points to, the link
// itself kept), with the mode the file had (0644 for a new file). When the file exists its
// old bytes go first to `backupPath`, in the same way. False with the reason in `error`;
// the file is then as it was.
bool ReplaceFileWithBackup(const QString& path, const QByteArray& data, const QString& backupPath, QString& error);
