// SPDX-License-Identifier: MIT
// Data files for the product tests.
#pragma once
#include "common/fixtures.h"
#include "product/captions.h"
#include "product/data_file.h"
#include "settings/settings.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

// Writes `lines` as "orvane.dat" (or `name`) in `folder`, each line ended by `end`.
inline QString WriteDataFile(const QString& folder, const QStringList& lines,
                             const QByteArray& end = "\r\n", const QString& name = "orvane.dat") {
    QByteArray bytes;
    for (const QString& line : lines) bytes += line.toLatin1() + end;
    return WriteFixture(folder + name, bytes);
}

inline void SetModified(const QString& path, qint64 secondsSinceEpoch) {
    QFile f(path);
    f.open(QIODevice::ReadWrite);
    f.setFileTime(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch), QFileDevice::FileModificationTime);
}

// An airline record in its fixed columns: code 1-3, region 4-5, latitude 6-11 and
// longitude 12-18 (right-aligned), column 19, site kind 20, family flags 21-27, blank 28,
// name from 29.
inline QString Record(const char* code, const char* region, const char* lat, const char* lon,
                      char network, char site, const char* flags, const char* name) {
    return QString::asprintf("%-3.3s%-2.2s%6s%7s%c%c%-7.7s %s", code, region, lat, lon, network,
                             site, flags, name);
}

// Points the aircraft folders at `main` and `second` and loads the product data afresh.
inline void LoadFrom(const QString& main, const QString& second = QString()) {
    Settings.AircraftFolder = main;
    Settings.SecondAcPath = second;
    LoadProductData();
}

// A clean start: no data file read yet, the run-long counters zeroed.
inline void ResetProductState() {
    ProductData = ProductDataRecord();
    AnnotationState = AnnotationStateRecord();
}
