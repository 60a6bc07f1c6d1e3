// SPDX-License-Identifier: MIT
// The media catalogue: the lists of pictures, sounds and maps built from the four media
// folders at show start, each in a fresh random order.
//
// A list entry is the normalised file name followed by one marker letter: "A" when the file
// lies in the main folder of its pair, "B" when it lies in the second one. Lists count from
// 1; index 0 holds nothing. Counts are 16-bit, so a list keeps at most kMaxListEntries
// files: of a larger folder the first ones in name order are listed and the rest dropped.
//
// Listing processes pending events (platform/events.h). When an event abandons the running
// cycle the build stops at once and leaves an empty list; check CycleCurrent() afterwards.
#pragma once
#include "platform/files.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

constexpr int kMaxListEntries = kMostFolderEntries;  // 32767

struct MediaListsRecord {
    QStringList BackgroundList;             // background pair, Settings.BackImageFilter etc.
    int16_t BackgroundCount = 0;
    std::vector<int16_t> BackgroundShown;   // per entry: how often it was chosen
    QStringList AircraftList;               // aircraft pair, Settings.AircraftFilter etc.
    int16_t AircraftCount = 0;
    std::vector<int16_t> AircraftShown;     // per entry: how often it was loaded
    QStringList SkyList;                    // background pair, kSkyPattern
    int16_t SkyCount = 0;
    QStringList CockpitList;                // background pair, kCockpitPattern
    int16_t CockpitCount = 0;
    QStringList SoundList;                  // aircraft pair, kSoundPattern
    int16_t SoundCount = 0;
    QStringList MapList;                    // background pair, kMapPattern
    int16_t MapCount = 0;
    int16_t CockpitInterval = 9999;         // Settings.CPFrequency, 9999 when no cockpit scene can come
};

extern MediaListsRecord MediaLists;

inline const QString kSkyPattern = QStringLiteral("*.SK*;??SKY*.bm*;???SKY*.jpg");
inline const QString kCockpitPattern = QStringLiteral("*.CP*;*.JCP");
inline const QString kSoundPattern = QStringLiteral("*.WAV");
inline const QString kMapPattern = QStringLiteral("*.MAP;*.MA_;*.JMP");
inline const QString kLogoPattern = QStringLiteral("*.LGO;*.LG_");

// The name as listed: JPEG names keep their case except the first two characters (the
// region code), JPEG cockpits (".JCP") stay as they are, every other name is upper-cased.
QString NormaliseMediaName(const QString& name);

// Lists both folders of a pair into entries[1..n] in random order and makes counters[0..n]
// all 0; returns n. A name present in both folders is taken from the main folder. A folder
// that does not exist is emptied in the caller's variable. With no file at all entries
// becomes three empty slots and counters stay as they were.
int16_t BuildFileList(QString& mainFolder, const QString& mainPattern, QString& secondFolder,
                      const QString& secondPattern, QStringList& entries,
                      std::vector<int16_t>& counters);

// The background list: as BuildFileList, but each folder with its sub-folders when
// Settings.IncludeSubfolders is set (platform/files.h ListFolderTree: links followed once,
// hidden and unreadable folders skipped, the reading bounded), and every entry the path
// relative to its folder exactly as listed ("2023/Beach.jpgA"), so names that differ only in
// letter case stay two pictures and each resolves to its own file. kMaxListEntries holds
// for the whole tree.
int16_t BuildBackgroundList(QString& mainFolder, const QString& mainFilter, QString& secondFolder,
                            const QString& secondFilter, QStringList& entries, std::vector<int16_t>& counters);

// Files matching pattern in both folders, duplicates counted twice; an empty folder text or
// a folder that cannot be listed counts 0.
int16_t CountFiles(const QString& folder1, const QString& folder2, const QString& pattern);

// Fills MediaLists.CockpitList and CockpitCount from copies of the two folders; when
// Settings.Cockpit names no listed entry it becomes "Random".
void BuildCockpitList(const QString& folder1, const QString& folder2);

// Builds every list of MediaLists from Settings and its folders, each background folder
// read once for all its lists (and for the logo picked just before). Returns CycleCurrent():
// false when an event abandoned the cycle part-way.
bool BuildMediaLists();

// A random "*.LGO;*.LG_" file of Settings.BackFolder becomes the tile picture `tile`.
// Without one (or when it cannot be loaded) the built-in tile stays.
void PickRandomLogo();
