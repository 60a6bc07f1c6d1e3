// SPDX-License-Identifier: MIT
// The product data file "orvane.dat" beside the aircraft pictures: fact lines ("#..."),
// data cards ("+..."), then one fixed-column record per airline or maker's site:
//
//   columns 1-3 airline code, 4-5 region code, 6-11 latitude and 12-18 longitude of the
//   base in degrees.minutes (north and east positive), 19 "n" = not in route networks,
//   20 site kind ("Y" support, "S" spares, "T" training), 21-27 one flag per model family,
//   28 unused, 29 on the airline's name.
//
// Only the fact lines, the airline/region pairs and the path are kept in memory; every
// other reader opens the file anew, reads it from the top and lets it go.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

inline constexpr int kMaxFactLines = 25;

struct ProductDataRecord {
    QString Path;                         // the data file in use; empty when there is none
    QString FactLines[kMaxFactLines + 1]; // positions 1..FactLineCount, without their "#"
    int16_t FactLineCount = 0;
    QString PairCodes;                    // five characters per record line: airline, region
};

extern ProductDataRecord ProductData;
extern QString VersionText;  // the program's version, shown by the intro title and About

// Start-up and every show start, before the settings are loaded: the version text and the
// built-in reference location of the location table.
void SetProductDefaults();
// Every show start, after the settings and media lists: finds the data file in the two
// aircraft folders (the later one wins, the main folder's on equal times) and reads it.
void LoadProductData();
// The name of the airline with the three-character code (column 29 on of its record);
// "Orvane" for the maker's own colours whenever a data file is in use; empty otherwise.
QString AirlineName(const QString& code);

// Reading helpers for every reader of the file.
// The lines of the file at `path` (Windows-1252; a line ends at CR LF, CR or LF); false
// when it cannot be read.
bool ReadDataFileLines(const QString& path, QStringList& lines);
// Columns first..first + width - 1 (counted from 1) of a record, padded with blanks.
QString RecordColumns(const QString& line, int first, int width);
