// SPDX-License-Identifier: MIT
// Loading the product data file and looking up airline names.
#include "product/data_file.h"

#include "core/paths.h"
#include "platform/files.h"
#include "product/content.h"
#include "settings/location_store.h"
#include "settings/settings.h"

#include <QSet>

#include <cstdio>

// Chooses the newer of two possible data files, keeps its fact lines and airline and region pairs
// in ProductData, and finds airline names by reading the file again. LoadProductData takes its
// folders from Settings, so these must be loaded first, and AirlineName relies on the path it
// stores. Both read through ReadDataFileLines, which splits the text into lines.
ProductDataRecord ProductData;
QString VersionText;

namespace {

const QString kDataFileName = QStringLiteral("orvane.dat");

// The data file inside `folder`, spelled as it exists on disk when only the letter case
// differs. An empty folder means the current one, as a bare file name does.
QString DataFileIn(const QString& folder) {
    QString path = folder;
    // An empty folder gets no slash, since "/orvane.dat" would point to the root instead of the
    // current folder.
    if (!path.isEmpty() && !path.endsWith('/')) path += '/';
    return ResolvePath(path + kDataFileName);
}

// Strips only the space character; tabs and other white space stay. Text made of blanks alone
// gives an empty result.
QString TrimBlanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    return text.mid(first, last - first);
}

// Every show start reads the file again; its short lines are said at the first.
void SayShortLinesOnce(const QString& path, int count) {
    static QSet<QString> said;
    if (count == 0 || said.contains(path)) return;
    said.insert(path);
    std::fprintf(stderr, "vesper-orvane: %s: %d record line(s) shorter than an airline and region code are skipped\n",
                 qPrintable(path), count);
}

}  // namespace

bool ReadDataFileLines(const QString& path, QStringList& lines) {
    lines.clear();
    QByteArray bytes;
    if (path.isEmpty() || !ReadWholeFile(path, bytes)) return false;
    // Windows-1252 has one byte per character, which keeps the fixed columns of a record aligned
    // even with accented letters.
    const QString text = DecodeWindows1252(bytes);
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != '\r' && text[end] != '\n') ++end;
        lines.append(text.mid(start, end - start));
        // CR LF is taken as one line end; otherwise its LF would add an empty line. Real empty
        // lines are kept, and a line end at the very end of the file adds none.
        if (end < n && text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return true;
}

QString RecordColumns(const QString& line, int first, int width) {
    if (first < 1 || width <= 0) return QString();
    QString field = line.mid(first - 1, width);
    // A record that ends early still gives the full width: columns 4 to 5 of "QHX" come back as
    // two blanks.
    if (field.size() < width) field += QString(width - field.size(), ' ');
    return field;
}

void SetProductDefaults() {
    VersionText = QString::fromLatin1(kVersionText);
    SetDefaultReferenceLocation();
}

void LoadProductData() {
    ProductData.FactLineCount = 0;
    for (QString& line : ProductData.FactLines) line.clear();
    ProductData.Path.clear();

    int64_t mainTime = 0;
    const QString mainFile = DataFileIn(Settings.AircraftFolder);
    if (FileExists(mainFile)) {
        ProductData.Path = mainFile;
        mainTime = FileModifiedMs(mainFile);
    }
    if (!Settings.SecondAcPath.isEmpty()) {
        const QString secondFile = DataFileIn(Settings.SecondAcPath);
        if (FileExists(secondFile) &&
            (ProductData.Path.isEmpty() || FileModifiedMs(secondFile) > mainTime))
            ProductData.Path = secondFile;
    }

    if (!ProductData.Path.isEmpty()) {
        ProductData.PairCodes.clear();
        int shortLines = 0;
        QStringList lines;
        ReadDataFileLines(ProductData.Path, lines);
        for (const QString& line : lines) {
            if (line.startsWith('#')) {
                // Only the first lines find a place; later fact lines are passed over.
                if (ProductData.FactLineCount < kMaxFactLines)
                    ProductData.FactLines[++ProductData.FactLineCount] = line.mid(1);
            } else if (line.size() < 5) {
                // The pairs are read five characters apiece: a shorter line would shift
                // every later record onto the wrong airline and region.
                if (!line.isEmpty()) ++shortLines;
            } else if (!line.startsWith(QLatin1String("     "))) {
                ProductData.PairCodes += line.left(5);
            }
        }
        SayShortLinesOnce(ProductData.Path, shortLines);
    }

    if (ProductData.FactLineCount == 0) {
        for (int i = 0; i < kBuiltInFactLineCount; ++i)
            ProductData.FactLines[i + 1] = QString::fromLatin1(BuiltInFactLines[i]);
        ProductData.FactLineCount = kBuiltInFactLineCount;
    }
}

QString AirlineName(const QString& code) {
    if (ProductData.Path.isEmpty() || code == QLatin1String("   ")) return QString();
    // Answered before the file is read, so a record for this code in the file has no effect on the
    // name.
    if (code == QLatin1String(kMakerAirline)) return QString::fromLatin1(kMakerName);
    QStringList lines;
    if (!ReadDataFileLines(ProductData.Path, lines)) return QString();
    for (const QString& line : lines) {
        if (line.startsWith('#') || line.left(3) != code) continue;
        // Index 28 is column 29. The first matching record decides, and one too short to hold a
        // name gives an empty text, just as an unknown code does.
        return TrimBlanks(line.mid(28));
    }
    return QString();
}
