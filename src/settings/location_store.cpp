// SPDX-License-Identifier: MIT
// The location steps of the product defaults and of the settings loader and saver: the
// reference location (slot 0) under "WTimeName", "WTimeLoc" and "WTimeDat", and the
// optional "wtloc.txt" beside the backgrounds.
#include "settings/location_store.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "platform/files.h"
#include "platform/store.h"
#include "settings/settings.h"
#include "worldtime/locations.h"

#include <QDir>

#include <cstdio>
#include <vector>

namespace {

QString ReadKey(const char* key) {
    return GetSetting(kSettingsApplication, kSettingsSection, QString::fromLatin1(key), QString());
}

void WriteKey(const char* key, const QString& value) {
    SaveSetting(kSettingsApplication, kSettingsSection, QString::fromLatin1(key), value);
}

// A stored value as the loader takes it: at most 256 characters, blanks around it removed.
QString StoredValue(const char* key) { return ReadKey(key).left(256).trimmed(); }

// Number text of the location keys: a blank before non-negative values and no 0 before
// the decimal point ("-.5", " .25").
QString LocationNumberText(float v) { return BlankSignedText(v, true); }

}  // namespace

void SetDefaultReferenceLocation() {
    LocationCount = kLocationSlots - 1 - 2;
    DefaultReference = MakeDefaultReference();
    LocationTable[18] = LocationTable[19] = LocationTable[0] = DefaultReference;
}

void LoadStoredReferenceLocation() {
    ReferenceStored = false;
    const QString name = ReadKey("WTimeName");
    ReferenceStored = !name.trimmed().isEmpty();
    UseSystemZoneReference();
    if (!ReferenceStored) return;
    LocationRecord& r = LocationTable[0];
    SetName(r, name);
    const QString loc = StoredValue("WTimeLoc");
    if (!loc.isEmpty()) {
        const auto f = SplitCommaFields(loc);
        r.Latitude = float(ReadNumber(f[0]));
        r.Longitude = float(ReadNumber(f[1]));
    }
    const QString dat = StoredValue("WTimeDat");
    if (!dat.isEmpty()) {
        const auto f = SplitCommaFields(dat);
        r.StandardOffset = float(ReadNumber(f[0]));
        r.DaylightOffset = float(ReadNumber(f[2]));
        SetDaylightWindow(r, f[1], f[3]);
        if (f[3] == QStringLiteral(" ")) r.DaylightOffset = r.StandardOffset;
    }
}

void LoadLocationFile() {
    const QString path = Settings.BackFolder + QStringLiteral("wtloc.txt");
    QByteArray bytes;
    if (!FileExists(path) || !ReadWholeFile(ResolvePath(path), bytes)) return;
    std::vector<int> skipped;
    ApplyLocationRecords(ParseLocationFile(bytes, &skipped));
    // A damaged line costs only its own record; the user learns which line to mend.
    for (int line : skipped)
        std::fprintf(stderr, "vesper-orvane: %s, line %d: not a location of seven fields, skipped\n",
                     qPrintable(QDir::toNativeSeparators(path)), line);
}

void ResetClockLocation() { ClockLocation = 0; }

void SaveReferenceLocation() {
    const LocationRecord& r = LocationTable[0];
    WriteKey("WTimeName", r.Name);
    WriteKey("WTimeLoc", LocationNumberText(r.Latitude) + ',' + LocationNumberText(r.Longitude));
    WriteKey("WTimeDat", LocationNumberText(r.StandardOffset) + ',' + r.DaylightFrom + ',' +
                             LocationNumberText(r.DaylightOffset) + ',' + r.DaylightTo);
}
