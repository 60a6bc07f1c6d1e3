// SPDX-License-Identifier: MIT
#include "worldtime/locations.h"

#include "core/numbers.h"
#include "platform/files.h"
#include "worldtime/map_frame.h"
#include "worldtime/solar.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>

#include <cmath>

LocationRecord LocationTable[kLocationSlots];
MapFrameRecord MapFrame;
// 20 - 1 - 2 = 17: slot 0 and the two reference entries at 18 and 19 are not listed cities.
int16_t LocationCount = kLocationSlots - 1 - 2;
LocationRecord DefaultReference;
bool ReferenceStored = false;
int16_t ClockLocation = 0;

namespace {

// In the coordinates 61.1 means 61 degrees 10 minutes. For a row with a winter window, such as
// Moscow (4, from 27.10, 3, to 29.03), UpdateCurrentOffset swaps both dates and offsets, so
// January gives 3 and July 4.
struct BuiltInCity {
    const char* name;
    float lat, lon, standard;
    const char* from;
    float daylight;
    const char* to;
    const char* zone;
};

// Coordinates in degrees.minutes. The zone gives the clock time wherever the system knows
// it, the fixed offsets and window only where it does not. Several rows hold their summer
// time as the standard offset and their winter months as the window, which the offset rule
// handles either way.
const BuiltInCity kCities[17] = {
    {"Anchorage", 61.1f, -150, -8, "27.10", -9, "07.04", "America/Anchorage"},
    {"Los Angeles", 33.57f, -118.24f, -8, "07.04", -7, "26.10", "America/Los_Angeles"},
    {"Edmonton", 53.19f, -113.35f, -6, "27.10", -7, "05.04", "America/Edmonton"},
    {"Mexico", 19.26f, -99.04f, -6, "07.04", -5, "26.10", "America/Mexico_City"},
    {"New York", 40.38f, -73.47f, -5, "07.04", -4, "26.10", "America/New_York"},
    {"Santiago", -33.23f, -70.47f, -4, "13.10", -3, "08.03", "America/Santiago"},
    {"Rio de Janeiro", -22.49f, -43.15f, -2, "16.02", -3, "12.10", "America/Sao_Paulo"},
    {"Dakar", 14.45f, -17.3f, 0, "", 0, "", "Africa/Dakar"},
    {"London", 51.3f, 0.03f, 0, "31.03", 1, "26.10", "Europe/London"},
    {"Johannesburg", -26.08f, 28.15f, 2, "", 0, "", "Africa/Johannesburg"},
    {"Moscow", 55.24f, 37.53f, 4, "27.10", 3, "29.03", "Europe/Moscow"},
    {"Dubai", 25.15f, 55.22f, 4, "", 0, "", "Asia/Dubai"},
    {"Delhi", 28.43f, 77.07f, 5.5f, "", 0, "", "Asia/Kolkata"},
    {"Bangkok", 13.55f, 100.36f, 7, "", 0, "", "Asia/Bangkok"},
    {"Beijing", 40.04f, 116.36f, 8, "", 0, "", "Asia/Shanghai"},
    {"Sydney", -33.57f, 151.11f, 10, "27.10", 11, "29.03", "Australia/Sydney"},
    {"Tokyo", 35.46f, 140.23f, 9, "", 0, "", "Asia/Tokyo"},
};

// Receiving a record sets everything but CurrentOffset.
void Receive(LocationRecord& slot, const LocationFileRecord& r, const QString& name) {
    SetName(slot, name);
    slot.Latitude = r.Latitude;
    slot.Longitude = r.Longitude;
    slot.StandardOffset = r.StandardOffset;
    slot.DaylightOffset = r.DaylightOffset;
    SetDaylightWindow(slot, r.DaylightFrom, r.DaylightTo);
    // Copied even when empty: a record without a zone must fall back to its own offsets, not
    // inherit the zone of the city that held the slot before.
    slot.Zone = r.Zone;
}

LocationRecord CityRecord(const BuiltInCity& c) {
    LocationRecord r;
    SetName(r, QString::fromLatin1(c.name));
    r.Latitude = c.lat;
    r.Longitude = c.lon;
    r.StandardOffset = c.standard;
    r.DaylightOffset = c.daylight;
    SetDaylightWindow(r, QString::fromLatin1(c.from), QString::fromLatin1(c.to));
    r.Zone = c.zone;
    return r;
}

// Names are compared trimmed because stored ones are padded. Coordinates must be equal to the last
// bit, so both sides have to come from the same value rounded to float.
bool SamePlace(const LocationRecord& a, const LocationRecord& b) {
    return a.Name.trimmed() == b.Name.trimmed() && a.Latitude == b.Latitude && a.Longitude == b.Longitude;
}

// The leading letter keeps a text such as "26/10" from passing as a zone; the slash keeps out
// plain words.
bool IsZoneWord(const QString& word) {
    return !word.isEmpty() && word[0].isLetter() && word.contains('/');
}

// The fields of one line of "wtloc.txt": separated by commas, blanks around each dropped;
// a field in double quotes keeps commas and blanks (anything between the closing quote and
// the next comma is dropped). A comma at the end of the line ends an empty last field.
std::vector<QString> LineFields(const QString& line) {
    std::vector<QString> fields;
    qsizetype i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        QString field;
        if (i < line.size() && line[i] == '"') {
            const qsizetype close = line.indexOf('"', i + 1);
            const qsizetype end = close < 0 ? line.size() : close;
            field = line.mid(i + 1, end - i - 1);
            i = end < line.size() ? end + 1 : end;
            while (i < line.size() && line[i] != ',') ++i;
        } else {
            const qsizetype start = i;
            while (i < line.size() && line[i] != ',') ++i;
            field = line.mid(start, i - start).trimmed();
        }
        fields.push_back(field);
        if (i >= line.size()) return fields;
        ++i;  // the comma
    }
}

bool ValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

constexpr int kRecordFields = 7;

}  // namespace

QString DecodeLocationFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (ValidUtf8(bytes)) return QString::fromUtf8(bytes);
    return DecodeWindows1252(bytes);
}

std::vector<LocationFileRecord> ParseLocationFile(const QByteArray& bytes, std::vector<int>* skippedLines) {
    const QString text = DecodeLocationFile(bytes);
    std::vector<LocationFileRecord> records;
    // A record is one line of seven fields; a record written one field (or a few) to a line
    // is joined from consecutive lines while their fields add up to seven. Lines that cannot
    // make a record are skipped on their own, so the records after them stay whole.
    std::vector<QString> pending;
    std::vector<int> pendingLines;
    auto skipPending = [&] {
        if (skippedLines) skippedLines->insert(skippedLines->end(), pendingLines.begin(), pendingLines.end());
        pending.clear();
        pendingLines.clear();
    };
    auto take = [&](const std::vector<QString>& f) {
        LocationFileRecord r;
        r.Name = f[0];
        r.Latitude = float(ReadNumber(f[1]));
        r.Longitude = float(ReadNumber(f[2]));
        r.StandardOffset = float(ReadNumber(f[3]));
        r.DaylightFrom = f[4];
        r.DaylightOffset = float(ReadNumber(f[5]));
        SplitDaylightEnd(f[6], r.DaylightTo, r.Zone);
        records.push_back(r);
    };
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        const int number = int(n + 1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        const std::vector<QString> fields = LineFields(line);
        if (!pending.empty() && pending.size() + fields.size() > size_t(kRecordFields)) skipPending();
        if (fields.size() > size_t(kRecordFields)) {
            if (skippedLines) skippedLines->push_back(number);
            continue;
        }
        pending.insert(pending.end(), fields.begin(), fields.end());
        pendingLines.push_back(number);
        if (pending.size() == size_t(kRecordFields)) {
            take(pending);
            pending.clear();
            pendingLines.clear();
        }
    }
    skipPending();  // a cut-off last record is dropped whole
    return records;
}

QString FixedWidth(const QString& text, int width) {
    return text.size() >= width ? text.left(width) : text.leftJustified(width, ' ');
}

void SetName(LocationRecord& r, const QString& name) { r.Name = FixedWidth(name, kNameWidth); }

// An empty date becomes five spaces, which UpdateCurrentOffset takes as no daylight saving.
void SetDaylightWindow(LocationRecord& r, const QString& from, const QString& to) {
    r.DaylightFrom = FixedWidth(from, kDateWidth);
    r.DaylightTo = FixedWidth(to, kDateWidth);
}

LocationRecord MakeDefaultReference() {
    LocationRecord r;
    SetName(r, QStringLiteral("Toulouse"));
    r.Latitude = 43.37f;
    r.Longitude = 1.22f;
    r.StandardOffset = 1;
    r.DaylightOffset = 2;
    SetDaylightWindow(r, QStringLiteral("31.03"), QStringLiteral("27.10"));
    r.CurrentOffset = 0;
    r.Zone = "Europe/Paris";
    return r;
}

void LoadBuiltInLocations() {
    for (int i = 0; i < 17; ++i) {
        LocationRecord& r = LocationTable[i + 1];
        // Assigning a whole record would reset the offset to 0, so the slot's present value is
        // carried across.
        const float current = r.CurrentOffset;
        r = CityRecord(kCities[i]);
        r.CurrentOffset = current;
    }
    // A map from 90 N to 60 S in the stretched projection, until a scene loads a map.
    MapFrame.Top = 119;
    MapFrame.LatSpan = 188;
    MapFrame.Left = -180;
    MapFrame.LonSpan = 360;
}

// The search starts at slot 1 so that the reference location cannot match itself. Table entries
// come before the built-in rows, which lets a zone read from the file win; the rows still find a
// city whose slot the file has overwritten.
QByteArray MatchingZone(const LocationRecord& r) {
    for (int slot = 1; slot < kLocationSlots; ++slot)
        if (!LocationTable[slot].Zone.isEmpty() && SamePlace(r, LocationTable[slot])) return LocationTable[slot].Zone;
    for (const BuiltInCity& c : kCities)
        if (SamePlace(r, CityRecord(c))) return c.zone;
    if (SamePlace(r, MakeDefaultReference())) return MakeDefaultReference().Zone;
    return QByteArray();
}

void UpdateOffsetAt(LocationRecord& r, const QDateTime& utc) {
    if (!r.Zone.isEmpty()) {
        const QTimeZone zone(r.Zone);
        if (zone.isValid()) {
            // The zone's offset already includes daylight saving: New York in summer gives -14400
            // / 3600 = -4.
            r.CurrentOffset = float(zone.offsetFromUtc(utc) / 3600.0);
            return;
        }
    }
    // The window's dates are the place's own: its clock changes at its midnight.
    const QDate date = utc.addSecs(OffsetSeconds(r.StandardOffset)).date();
    // At 20:00 GMT on 5 May, Tokyo (offset 9) is already at 05:00 on 6 May, so day 6 is passed.
    // The year plays no part.
    UpdateCurrentOffset(r, date.day(), date.month());
}

int64_t OffsetSeconds(float hours) {
    // The test is negated because comparisons with NaN are false; this way NaN also returns 0 and
    // never reaches llround.
    if (!(std::fabs(hours) <= 48)) return 0;
    return std::llround(double(hours) * 3600);
}

void UseSystemZoneReference() {
    const QByteArray system = QTimeZone::systemTimeZoneId();
    if (system.isEmpty()) return;
    for (const BuiltInCity& c : kCities) {
        // Ids are compared as exact text; when no row matches, both slots stay as they are.
        if (system != c.zone) continue;
        LocationTable[18] = CityRecord(c);
        if (!ReferenceStored) LocationTable[0] = LocationTable[18];
        return;
    }
}

void SplitDaylightEnd(const QString& field, QString& date, QByteArray& zone) {
    const QString t = field.trimmed();
    const qsizetype blank = t.lastIndexOf(' ');
    const QString last = t.mid(blank + 1);
    zone.clear();
    date = t;
    if (!IsZoneWord(last)) return;
    zone = last.toLatin1();
    // With no blank in the field, as in "Asia/Tokyo", blank is -1 and the date comes out empty.
    date = t.left(std::max<qsizetype>(blank, 0)).trimmed();
}

std::array<QString, 5> SplitCommaFields(const QString& text) {
    // The five added commas guarantee that indexOf finds one for each field: "a,b" gives "a", "b"
    // and three single spaces.
    const QString t = text + QStringLiteral(", , , , ,");
    std::array<QString, 5> f;
    qsizetype from = 0;
    for (QString& field : f) {
        const qsizetype comma = t.indexOf(',', from);
        field = t.mid(from, comma - from);
        from = comma + 1;
    }
    return f;
}

// Starred records use up no city slot: "*Home", "Oslo", "Rome" fill slots 18, 1 and 2. Of several
// starred ones the last stands, and city slots beyond the records given keep their contents.
void ApplyLocationRecords(const std::vector<LocationFileRecord>& records) {
    int n = 0;
    for (const LocationFileRecord& r : records) {
        if (r.Name.startsWith('*')) {
            const QString name = (QStringLiteral(" ") + r.Name.mid(1)).trimmed();
            Receive(LocationTable[18], r, name);
            if (!ReferenceStored) Receive(LocationTable[0], r, name);
        } else if (n < LocationCount) {
            ++n;
            Receive(LocationTable[n], r, r.Name);
        }
    }
}
