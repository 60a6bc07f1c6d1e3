// SPDX-License-Identifier: MIT
// Shared set-up of the fuzz targets: one offscreen QGuiApplication, a private settings
// store and a private scratch folder per process, so a run never touches the user's files.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Makes the application and the folders once; safe to call from every input.
void FuzzSetUp();
// The scratch folder of this process, with its closing "/".
QString FuzzFolder();
// Writes the bytes to FuzzFolder() + name and returns the path.
QString FuzzWrite(const QString& name, const uint8_t* data, size_t size);
QString FuzzWrite(const QString& name, const QByteArray& bytes);

// Splits the input into texts at every byte `separator`; each piece is read as
// Windows-1252, as the program's text files are.
QStringList FuzzTexts(const uint8_t* data, size_t size, char separator);

// Aborts (a finding) with the message when the condition does not hold.
void FuzzCheck(bool condition, const char* what);
