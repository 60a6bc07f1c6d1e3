// SPDX-License-Identifier: MIT
// "wtloc.txt" on arbitrary contents, through the settings step that reads it: the table
// keeps its fixed-width fields and its slot count, and the city clocks can be written for
// every slot the file filled.
#include "support.h"

#include "scene/world_scene.h"
#include "settings/location_store.h"
#include "settings/settings.h"
#include "worldtime/locations.h"
#include "worldtime/solar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    // Runs for the first input only, so the built-in table is not rebuilt here between inputs.
    static const bool ready = [] {
        SetDefaultReferenceLocation();
        LoadBuiltInLocations();
        return true;
    }();
    (void)ready;
    // The same folder FuzzWrite writes into, with its closing slash. It is set before
    // LoadLocationFile runs.
    Settings.BackFolder = FuzzFolder();
    FuzzWrite(QStringLiteral("wtloc.txt"), data, size);

    const auto records = ParseLocationFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    // A 13-byte input may give at most 13 / 6 + 1 = 3 records; the 1 leaves room for a record in
    // inputs shorter than six bytes.
    FuzzCheck(records.size() <= size / 6 + 1, "every record takes at least six separators");
    // The parity of the size picks the flag, so both of its states are tried without spending an
    // input byte on it.
    ReferenceStored = (size & 1) != 0;
    LoadLocationFile();
    FuzzCheck(LocationCount == kLocationSlots - 3, "the file never changes the city count");
    for (const LocationRecord& r : LocationTable) {
        FuzzCheck(r.Name.size() == kNameWidth, "names keep their width");
        FuzzCheck(r.DaylightFrom.size() == kDateWidth && r.DaylightTo.size() == kDateWidth,
                  "day.month fields keep their width");
    }
    // 31 March 2024 is the last Sunday of March, the day European Union clocks go forward. The
    // loop below asks for the offsets of the same day.
    ReadWorldClock(QDateTime(QDate(2024, 3, 31), QTime(1, 30)));
    const double hours = WorldClockHours();
    for (int slot = 0; slot < kLocationSlots; ++slot) {
        LocationRecord& r = LocationTable[slot];
        UpdateCurrentOffset(r, 31, 3);
        FuzzCheck(r.CurrentOffset == r.StandardOffset || r.CurrentOffset == r.DaylightOffset,
                  "the offset of the day is one of the two");
        // Converting copies leaves the coordinates in the table as they were loaded.
        float lat = r.Latitude, lon = r.Longitude;
        DegreesMinutesToDegrees(lat, lon);
        float bearing = 0, distance = 0;
        DistanceAndBearing(bearing, distance, lat, lon, 43.6f, 1.4f);
        (void)SubsolarPoint(2024, 3, 31, r.CurrentOffset);
    }
    // The bound is inclusive: with LocationCount checked above to be kLocationSlots - 3, the last
    // index still lies inside the table.
    for (int slot = 0; slot <= LocationCount; ++slot) (void)CityTimeText(hours, slot);
    (void)WorldTimeCaption();
    return 0;
}
