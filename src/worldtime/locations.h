// SPDX-License-Identifier: MIT
// The location table: the reference location whose local time the computer's clock shows
// (slot 0), the seventeen listed cities (slots 1 to 17), the default reference entry of
// "wtloc.txt" (slot 18) and the built-in default reference, Toulouse (slot 19).
#pragma once
#include <QByteArray>
#include <QDateTime>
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
    // IANA time zone ("Europe/Paris") whose rules, as the system's time-zone database knows
    // them, give the place's offset; empty, or unknown to the system: the fixed offsets and
    // window above.
    QByteArray Zone;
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

// The zone of the built-in city or table entry (slots 1 to 19) that has the record's name
// and coordinates; empty when none has. The reference location keeps no zone of its own:
// it is whatever place the user chose, and this finds that place's zone again.
QByteArray MatchingZone(const LocationRecord& r);
// Sets CurrentOffset for the instant `utc`: from the record's zone when the system knows it,
// else by the fixed window on the place's own date (at its standard offset).
void UpdateOffsetAt(LocationRecord& r, const QDateTime& utc);
// An offset in hours as whole seconds; one beyond any clock on Earth (more than 48 hours,
// or not a number: a damaged file) counts as 0.
int64_t OffsetSeconds(float hours);
// The built-in city whose zone is the system's zone, when there is one, becomes the default
// reference entry (slot 18) and, unless a reference location is stored, the reference
// location (slot 0).
void UseSystemZoneReference();

// Five comma-separated fields; missing ones consist of one space each.
std::array<QString, 5> SplitCommaFields(const QString& text);

// One record of "wtloc.txt", its name as read (star included).
struct LocationFileRecord {
    QString Name;
    float Latitude = 0, Longitude = 0, StandardOffset = 0, DaylightOffset = 0;
    QString DaylightFrom, DaylightTo;
    QByteArray Zone;  // the word after the daylight-saving end, when it names a zone
};
// Splits the last field of a "wtloc.txt" record, "26.10 Europe/London" or "Asia/Tokyo",
// into the day.month text and the zone. A zone is a last word that begins with a letter
// and holds a "/"; a reader that keeps only the field's first five characters sees the
// date alone.
void SplitDaylightEnd(const QString& field, QString& date, QByteArray& zone);
// The text of a "wtloc.txt": UTF-16 when it starts with its byte-order mark, UTF-8 (with or
// without the mark) when it is valid UTF-8, else Windows-1252, as the file was written on the
// systems it first came from. Plain ASCII reads the same in all three.
QString DecodeLocationFile(const QByteArray& bytes);
// The records of a "wtloc.txt": a line of seven comma-separated fields each, text fields
// optionally in double quotes. Lines of a record written a field or a few to a line are
// joined while their fields add up to seven. Blank lines and lines starting with "#" are
// passed over; a line that cannot be part of a record (too many fields, or too few before
// the next record) is skipped and its number added to skippedLines, and never shifts the
// records after it. A cut-off last record is dropped; the records before it stand.
std::vector<LocationFileRecord> ParseLocationFile(const QByteArray& bytes, std::vector<int>* skippedLines = nullptr);
// Puts the records into the table: starred ones into slot 18 (and slot 0 unless a
// reference is stored), the first LocationCount others into slots 1, 2, ...
void ApplyLocationRecords(const std::vector<LocationFileRecord>& records);
