// SPDX-License-Identifier: MIT
// Path, file and random helpers shared from the first step on.
#pragma once
#include <QString>
#include <cstdint>

// True when the folder (with or without its closing "/", spelled in any letter case) holds
// at least one entry; an empty or missing folder counts as missing. An empty text asks
// about the root folder, so callers treat an empty folder text as absent first.
bool FolderExists(const QString& folder);
// True when the path (one closing "/" ignored, any letter case) is a file that opens for
// reading; folders are not files.
bool FileExists(const QString& path);
// Folder (ends with "/" or is empty), base name, extension (begins with "." or is empty).
// The extension runs from the first "." of the file part; a file part without a dot gives
// an empty base name and extension. On Windows "\" separates too, and a drive "C:" gives
// the folder "C:\".
void SplitPath(const QString& path, QString& folder, QString& baseName, QString& extension);
// low <= result <= high, each value equally likely: floor((high - low + 1) * r + low) for
// r = NextRandom().
int16_t RandomInRange(int16_t low, int16_t high);
// The program's uniform random source in [0, 1), single precision. It seeds itself from
// the time of day on first use; SeedRandom (start-up, tests) sets the seed instead.
float NextRandom();
void SeedRandom(uint32_t seed);
