// Path, file and random helpers shared from the first step on.
#pragma once
#include <QString>
#include <cstdint>

bool FolderExists(const QString& folder);
bool FileExists(const QString& path);
// Folder (ends with "/" or is empty), base name, extension (begins with "." or is empty).
void SplitPath(const QString& path, QString& folder, QString& baseName, QString& extension);
// low <= result <= high, each value equally likely.
int16_t RandomInRange(int16_t low, int16_t high);
// The program's uniform random source in [0, 1), single precision, seeded once.
float NextRandom();
void SeedRandom(uint32_t seed);
