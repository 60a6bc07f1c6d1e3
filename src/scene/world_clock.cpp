// SPDX-License-Identifier: MIT
// The clock, bounds and map-choice steps of the world-time scene.
#include "core/numbers.h"
#include "platform/files.h"
#include "product/data_file.h"
#include "scene/world_scene.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

// Turns one instant into the reference location's date and time, derives clock texts from it, and
// decides which map is shown and with what bounds. ReadWorldClock fills WorldClock and slot 0's
// offset, so it has to run before WorldClockHours, CityTimeText and WorldTimeCaption. MapRotation
// carries the map choice from one scene to the next.
WorldClockRecord WorldClock;
int16_t MapRotation = 0;
QDateTime WorldTimeInstant;

namespace {

// Europe box, in the degrees.minutes form of the product data file.
bool InEuropeBox(double lat, double lon) { return lat > 33 && lat < 63 && lon > -16 && lon < 30; }


}  // namespace

// Some locales (the C locale among them) give seconds in their short time format; a clock
// face shows hours and minutes, so the seconds are left out.
QString ShortTimeFormat() {
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    // The separator goes with the seconds, so "HH:mm:ss" becomes "HH:mm".
    format.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return format;
}

QDateTime WorldTimeNow() {
    return WorldTimeInstant.isValid() ? WorldTimeInstant.toUTC() : QDateTime::currentDateTimeUtc();
}

void ReadWorldClock(const QDateTime& utc) {
    LocationRecord& reference = LocationTable[0];
    reference.Zone = MatchingZone(reference);
    WorldClock.Utc = utc.toUTC();
    UpdateOffsetAt(reference, WorldClock.Utc);
    // The offset is added to the UTC value itself, so its plain date and time fields read as local
    // ones: 23:30 UTC at offset 2 gives 01:30 on the next day.
    const QDateTime now = WorldClock.Utc.addSecs(OffsetSeconds(reference.CurrentOffset));
    WorldClock.Year = int16_t(now.date().year());
    WorldClock.Month = int16_t(now.date().month());
    WorldClock.Day = int16_t(now.date().day());
    WorldClock.TimeText = now.time().toString(QStringLiteral("HH:mm:ss"));
}

double WorldClockHours() {
    // Seconds are left out: "14:45:30" gives 14 + 45 / 60 = 14.75.
    return ReadNumber(WorldClock.TimeText.mid(0, 2)) + ReadNumber(WorldClock.TimeText.mid(3, 2)) / 60;
}

void ApplyMapBounds(const QString& text, MapFrameRecord& frame) {
    frame.Layout = 0;
    frame.Top = 90;
    frame.LatSpan = 180;
    frame.Left = -180;
    frame.LonSpan = 360;
    QString t = text.trimmed();
    if (t.isEmpty()) return;
    int16_t projection = frame.Projection;
    if (t.startsWith('*')) {
        projection = 2;
        t = t.mid(1);
    }
    const auto f = SplitCommaFields(t);
    const int16_t top = RoundToInt16(ReadNumber(f[0])), latSpan = RoundToInt16(ReadNumber(f[1]));
    const int16_t left = RoundToInt16(ReadNumber(f[2])), lonSpan = RoundToInt16(ReadNumber(f[3]));
    // A span of 0 cannot be projected: such a map keeps the whole-world defaults.
    if (latSpan == 0 || lonSpan == 0) return;
    // Written only once both spans are known to be non-zero, so a rejected text leaves the
    // caller's projection in place even if it began with "*".
    frame.Projection = projection;
    frame.Top = top;
    frame.LatSpan = latSpan;
    frame.Left = left;
    frame.LonSpan = lonSpan;
    frame.Layout = RoundToInt16(ReadNumber(f[4]));
}

QString JpegMapBounds(const QString& fileName) {
    const qsizetype hash = fileName.indexOf('#');
    if (hash < 0) return QString();
    const QString rest = fileName.mid(hash + 1);
    // Cuts the four characters of the extension: "Map#90,180.JMP" gives "90,180". The lower limit
    // of 0 matters because left() with a negative count returns the whole string.
    return rest.left(std::max<qsizetype>(0, rest.size() - 4));
}

int ChooseMapPosition(const QStringList& maps, bool europeWanted) {
    const int count = int(maps.size());
    if (count < 1) return 0;
    int europe = 0;
    for (int i = 0; i < count && !europe; ++i)
        if (maps[i].contains(QStringLiteral("EUROMAP"))) europe = i + 1;
    // Returning here leaves MapRotation alone, so the rotation later resumes where it stopped.
    if (europeWanted && MapRotation != 0 && europe > 0) return europe;
    ++MapRotation;
    if (MapRotation == europe) ++MapRotation;
    // With three maps and the Europe map second, successive calls that go through the rotation
    // give 1, 3, 1. Wrapping comes last, which keeps the result within 1 to count.
    if (MapRotation > count) MapRotation = 1;
    return MapRotation;
}

bool AirlineBasedInEurope(const QString& productDataPath, const QString& aircraftEntry) {
    QStringList lines;
    if (productDataPath.isEmpty() || !ReadDataFileLines(productDataPath, lines)) return false;
    const QString airline = aircraftEntry.left(3);
    for (const QString& line : lines) {
        if (line.startsWith('#')) continue;
        if (line.left(3).compare(airline, Qt::CaseInsensitive) != 0) continue;
        // The first matching record decides. The box edges are whole degrees, so degrees.minutes
        // values compare correctly unconverted: 62.59 is still below 63.
        return InEuropeBox(ReadNumber(RecordColumns(line, 6, 6)), ReadNumber(RecordColumns(line, 12, 7)));
    }
    return false;
}

QString ShortTimeText(const QString& clockText) {
    const qsizetype colon = clockText.indexOf(':');
    const int h = clockText.left(colon).toInt(), m = clockText.mid(colon + 1).toInt();
    // Minutes that rounded up to 60 carry into the hour; the clock face wraps at midnight.
    // In 64 bits: the texts of ClockText may hold hours up to the int range.
    const int minutes = int(((int64_t(h) * 60 + m) % 1440 + 1440) % 1440);
    return QLocale::system().toString(QTime(minutes / 60, minutes % 60), ShortTimeFormat());
}

QString CityTimeText(double hours, int slot) {
    // Taking off the reference offset gives UTC, adding the city's gives its local time: 23.5 at
    // offset 1 is 31.5 for a city at offset 9, shown as 7.5 with a star.
    float t = float(hours - LocationTable[0].CurrentOffset + LocationTable[slot].CurrentOffset);
    QString star;
    if (t >= 24) {
        t -= 24;
        star = QStringLiteral("*");
    }
    if (t < 0) {
        t += 24;
        star = QStringLiteral("*");
    }
    return ShortTimeText(ClockText(t)) + star;
}

QString WorldTimeCaption() {
    const QLocale locale = QLocale::system();
    // Date and time come from WorldClock, not a fresh clock reading, so the caption matches the
    // city times.
    const QDate date(WorldClock.Year, WorldClock.Month, WorldClock.Day);
    const QTime time = QTime::fromString(WorldClock.TimeText, QStringLiteral("HH:mm:ss"));
    QString name = LocationTable[0].Name;
    while (name.endsWith(' ')) name.chop(1);
    return name + QStringLiteral(", ") + locale.toString(date, QLocale::LongFormat) +
           QStringLiteral(", ") + locale.toString(time, ShortTimeFormat());
}
