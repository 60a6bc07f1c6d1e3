// The location table: the reference location whose local time the computer's clock shows
// (slot 0), the seventeen listed cities (slots 1 to 17), the default reference entry of
// "wtloc.txt" (slot 18) and the built-in default reference, Toulouse (slot 19).
#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

constexpr int kNameWidth = 14;  // characters of LocationRecord::Name
constexpr int kDateWidth = 5;   // characters of a day.month text ("31.03")
constexpr int kLocationSlots = 20;

struct LocationRecord {
    float Latitude = 0;                           // degrees.minutes, north positive
    float Longitude = 0;                          // degrees.minutes, east positive
    QString Name = QString(kNameWidth, ' ');      // always kNameWidth characters
    QString DaylightFrom = QString(kDateWidth, ' ');  // first day of daylight saving, "dd.mm"
    QString DaylightTo = QString(kDateWidth, ' ');    // first day after it
    float CurrentOffset = 0;                      // hours fast of GMT on the current day
    float StandardOffset = 0;
    float DaylightOffset = 0;
};

extern LocationRecord LocationTable[kLocationSlots];
extern int16_t LocationCount;         // listed cities: slots 1..LocationCount
extern LocationRecord DefaultReference;
extern bool ReferenceStored;          // the settings hold a reference location name
extern int16_t ClockLocation;         // slot whose local time the clock shows (always 0)

// A text cut to `width` characters or padded with spaces on the right to it.
QString FixedWidth(const QString& text, int width);
// Name and day.month fields are fixed-width texts; these setters keep them so.
void SetName(LocationRecord& r, const QString& name);
void SetDaylightWindow(LocationRecord& r, const QString& from, const QString& to);

LocationRecord MakeDefaultReference();  // Toulouse
// Slots 1 to 17 from the built-in cities, and the first map bounds.
void LoadBuiltInLocations();

// Five comma-separated fields; missing ones consist of one space each.
std::array<QString, 5> SplitCommaFields(const QString& text);

// One record of "wtloc.txt", its name as read (star included).
struct LocationFileRecord {
    QString Name;
    float Latitude = 0, Longitude = 0, StandardOffset = 0, DaylightOffset = 0;
    QString DaylightFrom, DaylightTo;
};
// The complete records of a "wtloc.txt" (Windows-1252 text): seven fields each, separated
// by commas or line ends, text fields optionally in double quotes. A last record with
// fewer than seven fields is dropped; the records before it stand.
std::vector<LocationFileRecord> ParseLocationFile(const QByteArray& bytes);
// Puts the records into the table: starred ones into slot 18 (and slot 0 unless a
// reference is stored), the first LocationCount others into slots 1, 2, ...
void ApplyLocationRecords(const std::vector<LocationFileRecord>& records);
