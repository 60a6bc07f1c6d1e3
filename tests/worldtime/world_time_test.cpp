// SPDX-License-Identifier: MIT
// The world clock on any machine: the scene reads the UTC clock, each built-in city keeps
// its zone's law as the system's time-zone database knows it, and the machine's own zone
// changes nothing but the default reference location.
#include "scene/world_scene.h"
#include "settings/location_store.h"
#include "worldtime/locations.h"

#include "common/fixtures.h"
#include "media/catalogue.h"
#include "night_pattern.h"
#include "platform/show_surfaces.h"
#include "platform/store.h"
#include "settings/settings.h"
#include "time_zone.h"

#include <QFile>
#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <map>

namespace {

// The zones of the built-in cities, written out here so the test does not read them from
// the table it checks.
const std::map<QString, QByteArray> kCityZones = {
    {"Anchorage", "America/Anchorage"}, {"Los Angeles", "America/Los_Angeles"},
    {"Edmonton", "America/Edmonton"},   {"Mexico", "America/Mexico_City"},
    {"New York", "America/New_York"},   {"Santiago", "America/Santiago"},
    {"Rio de Janeiro", "America/Sao_Paulo"}, {"Dakar", "Africa/Dakar"},
    {"London", "Europe/London"},        {"Johannesburg", "Africa/Johannesburg"},
    {"Moscow", "Europe/Moscow"},        {"Dubai", "Asia/Dubai"},
    {"Delhi", "Asia/Kolkata"},          {"Bangkok", "Asia/Bangkok"},
    {"Beijing", "Asia/Shanghai"},       {"Sydney", "Australia/Sydney"},
    {"Tokyo", "Asia/Tokyo"},            {"Toulouse", "Europe/Paris"},
};

QString Short(const QTime& t) { return QLocale::system().toString(t, ShortTimeFormat()); }

// The start-up steps of the location table, on a settings store without a stored place.
void StartLocations() {
    UseFreshSettingsFolder();
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
    LoadStoredReferenceLocation();
    ResetClockLocation();
}

// Both sides of every change of clock of the cities' zones in 2026, 2027 and 2030: an hour
// and a day before and after it.
std::vector<QDateTime> InstantsAroundTheSwitches() {
    std::vector<QDateTime> instants;
    for (const auto& [name, id] : kCityZones) {
        const QTimeZone zone(id);
        for (int year : {2026, 2027, 2030}) {
            const QDateTime from(QDate(year, 1, 1), QTime(0, 0), QTimeZone::utc());
            for (const QTimeZone::OffsetData& t : zone.transitions(from, from.addYears(1)))
                for (qint64 s : {-86400, -3600, -60, 60, 3600, 86400}) instants.push_back(t.atUtc.addSecs(s));
        }
    }
    return instants;
}

TEST(WorldClock, EveryCityFollowsTheTimeZoneDatabaseUnderAnyMachineZone) {
    const std::vector<QDateTime> instants = InstantsAroundTheSwitches();
    ASSERT_GT(instants.size(), 100u);
    struct MachineCase { const char* tz; const char* reference; };
    const MachineCase machines[] = {
        {"UTC", "Toulouse"}, {"Europe/Paris", "Toulouse"}, {"America/New_York", "New York"},
        {"Asia/Tokyo", "Tokyo"}, {"Australia/Sydney", "Sydney"},
    };
    for (const MachineCase& m : machines) {
        ScopedTimeZone machine(m.tz);
        StartLocations();
        ASSERT_EQ(LocationTable[0].Name.trimmed(), QString::fromLatin1(m.reference)) << m.tz;
        const QTimeZone referenceZone(kCityZones.at(QString::fromLatin1(m.reference)));
        int wrong = 0;
        for (const QDateTime& utc : instants) {
            ReadWorldClock(utc);
            const QDateTime reference = utc.toTimeZone(referenceZone);
            const QString at = QStringLiteral("%1 under TZ=%2").arg(utc.toString(Qt::ISODate), m.tz);
            EXPECT_EQ(WorldClock.TimeText, reference.time().toString("HH:mm:ss")) << at.toStdString();
            EXPECT_EQ(QDate(WorldClock.Year, WorldClock.Month, WorldClock.Day), reference.date()) << at.toStdString();
            for (int slot = 1; slot <= LocationCount; ++slot) {
                LocationRecord& city = LocationTable[slot];
                UpdateOffsetAt(city, WorldClock.Utc);
                const QDateTime local = utc.toTimeZone(QTimeZone(kCityZones.at(city.Name.trimmed())));
                const QString expected = Short(local.time()) + (local.date() != reference.date() ? "*" : "");
                const QString shown = CityTimeText(WorldClockHours(), slot);
                if (shown != expected && ++wrong <= 5)
                    ADD_FAILURE() << city.Name.trimmed().toStdString() << " at " << at.toStdString() << ": "
                                  << shown.toStdString() << " instead of " << expected.toStdString();
            }
        }
        EXPECT_EQ(wrong, 0) << m.tz;
    }
}

TEST(WorldClock, TheCaptionTimeIsTheReferenceLocationsAtTheInstant) {
    ScopedTimeZone machine("America/New_York");
    StartLocations();
    LocationTable[0] = LocationTable[17];  // Tokyo, as a user may have chosen it
    ReadWorldClock(QDateTime(QDate(2027, 7, 1), QTime(22, 30), QTimeZone::utc()));
    EXPECT_EQ(WorldClock.TimeText, QStringLiteral("07:30:00"));
    EXPECT_EQ(WorldClock.Day, 2);
    EXPECT_TRUE(WorldTimeCaption().startsWith(QStringLiteral("Tokyo, "))) << WorldTimeCaption().toStdString();
    EXPECT_TRUE(WorldTimeCaption().endsWith(Short(QTime(7, 30)))) << WorldTimeCaption().toStdString();
}

// Places without a zone, or with one the system does not know, keep their fixed offsets
// and window, on their own date and from UTC: the machine's zone plays no part.
TEST(WorldClock, PlacesWithoutAKnownZoneKeepTheirFixedRule) {
    struct FixedCase { const char* zone; const char* utc; float offset; };
    const FixedCase cases[] = {
        {"", "2027-07-01T12:00:00Z", -4},               // inside 08.03 to 01.11
        {"", "2027-03-08T04:59:00Z", -5},               // 7 March, 23:59 at standard time
        {"", "2027-03-08T05:00:00Z", -4},               // 8 March has begun there
        {"", "2027-11-01T04:59:00Z", -4},
        {"", "2027-11-01T05:00:00Z", -5},
        {"Mars/Olympus_Mons", "2027-07-01T12:00:00Z", -4},
    };
    for (const char* tz : {"UTC", "Asia/Tokyo"}) {
        ScopedTimeZone machine(tz);
        for (const FixedCase& c : cases) {
            LocationRecord r;
            r.StandardOffset = -5;
            r.DaylightOffset = -4;
            SetDaylightWindow(r, QStringLiteral("08.03"), QStringLiteral("01.11"));
            r.Zone = c.zone;
            UpdateOffsetAt(r, QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODate));
            EXPECT_EQ(r.CurrentOffset, c.offset) << c.utc << " " << c.zone << " under " << tz;
        }
    }
}

struct DefaultReferenceCase {
    const char* tz;
    const char* stored;    // "WTimeName", or nullptr
    const char* file;      // "wtloc.txt", or nullptr
    const char* reference; // slot 0 after start-up
    const char* entry;     // slot 18
};

TEST(DefaultReference, TheCityOfTheMachinesZoneUnlessTheUserChoseAPlace) {
    const DefaultReferenceCase cases[] = {
        {"UTC", nullptr, nullptr, "Toulouse", "Toulouse"},
        {"Europe/London", nullptr, nullptr, "London", "London"},
        {"Asia/Kolkata", nullptr, nullptr, "Delhi", "Delhi"},
        {"Europe/Berlin", nullptr, nullptr, "Toulouse", "Toulouse"},  // no built-in city
        {"America/New_York", "Lima", nullptr, "Lima", "New York"},
        {"America/New_York", nullptr, "*Madrid, 40.24, -3.41, 1, 29.03, 2, 25.10 Europe/Madrid\n",
         "Madrid", "Madrid"},
    };
    for (const DefaultReferenceCase& c : cases) {
        ScopedTimeZone machine(c.tz);
        TempFolder backgrounds;
        UseFreshSettingsFolder();
        Settings.BackFolder = backgrounds.folder();
        if (c.stored) SaveSetting(kSettingsApplication, kSettingsSection, QStringLiteral("WTimeName"), c.stored);
        if (c.file) WriteFixture(backgrounds.file("wtloc.txt"), c.file);
        SetDefaultReferenceLocation();
        LoadBuiltInLocations();
        LoadStoredReferenceLocation();
        LoadLocationFile();
        EXPECT_EQ(LocationTable[0].Name.trimmed(), QString::fromLatin1(c.reference)) << c.tz;
        EXPECT_EQ(LocationTable[18].Name.trimmed(), QString::fromLatin1(c.entry)) << c.tz;
        EXPECT_EQ(LocationTable[19].Name.trimmed(), QStringLiteral("Toulouse")) << c.tz;
    }
}

// A place chosen from the list (the setup dialog copies its fields into slot 0, the settings
// keep name and coordinates) finds its zone again; a place typed in does not.
TEST(DefaultReference, AChosenPlaceFindsItsZoneAgain) {
    ScopedTimeZone machine("UTC");
    StartLocations();
    LocationRecord chosen = LocationTable[11];  // Moscow
    chosen.Zone.clear();
    EXPECT_EQ(MatchingZone(chosen), QByteArray("Europe/Moscow"));
    chosen.Latitude += 0.01f;
    EXPECT_EQ(MatchingZone(chosen), QByteArray());
    EXPECT_EQ(MatchingZone(MakeDefaultReference()), QByteArray("Europe/Paris"));
    // Moscow on a summer day: +3 by its zone, where the fixed row says +4.
    LocationTable[0] = LocationTable[11];
    LocationTable[0].Zone.clear();
    ReadWorldClock(QDateTime(QDate(2027, 7, 1), QTime(9, 0), QTimeZone::utc()));
    EXPECT_EQ(LocationTable[0].CurrentOffset, 3);
    EXPECT_EQ(WorldClock.TimeText, QStringLiteral("12:00:00"));
}

struct ZoneFieldCase { const char* field; const char* date; const char* zone; };

TEST(LocationFile, TheDaylightEndMayNameAZone) {
    const ZoneFieldCase cases[] = {
        {"25.10 Europe/London", "25.10", "Europe/London"},
        {"  01.11   America/New_York ", "01.11", "America/New_York"},
        {"Asia/Tokyo", "", "Asia/Tokyo"},
        {"America/Argentina/Buenos_Aires", "", "America/Argentina/Buenos_Aires"},
        {"26.10", "26.10", ""},
        {"01/11", "01/11", ""},  // a date with another separator, not a zone
        {"", "", ""},
    };
    for (const ZoneFieldCase& c : cases) {
        QString date;
        QByteArray zone = "stale";
        SplitDaylightEnd(QString::fromLatin1(c.field), date, zone);
        EXPECT_EQ(date, QString::fromLatin1(c.date)) << c.field;
        EXPECT_EQ(zone, QByteArray(c.zone)) << c.field;
        // A reader that keeps five characters of the field sees the date alone.
        if (*c.date) {
            EXPECT_EQ(FixedWidth(QString::fromLatin1(c.field).trimmed(), kDateWidth), QString::fromLatin1(c.date));
        }
    }
    const auto records = ParseLocationFile("Cairo, 30.03, 31.15, 2, 24.04, 3, 30.10 Africa/Cairo\r\n"
                                           "\"Lima, Peru\", -12.03, -77.03, -5, , -5, America/Lima\r\n"
                                           "Old, 1, 2, 3, , 3, \r\n");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].DaylightTo, QStringLiteral("30.10"));
    EXPECT_EQ(records[0].Zone, QByteArray("Africa/Cairo"));
    EXPECT_EQ(records[1].DaylightTo, QString());
    EXPECT_EQ(records[1].Zone, QByteArray("America/Lima"));
    EXPECT_EQ(records[2].Zone, QByteArray());
    ApplyLocationRecords(records);
    EXPECT_EQ(LocationTable[1].Zone, QByteArray("Africa/Cairo"));
    EXPECT_EQ(LocationTable[3].Zone, QByteArray());  // replaced cities lose the built-in zone
    EXPECT_EQ(LocationTable[3].DaylightTo, QStringLiteral("     "));
}

// The sample pack's places name their zones, and their fixed offsets and windows are the
// zones' law of 2027 as near as fixed dates come: standard and summer offsets as the
// database has them, a window exactly where the zone changes its clocks, and the window's
// dates within the week of the real switches.
TEST(LocationFile, TheSamplePackFollowsTodaysRules) {
    TempFolder pack;
    const QString failure = MakeSamplePack(pack.path());
    if (failure == QStringLiteral("not built")) GTEST_SKIP() << "vo-make-samples is not built";
    ASSERT_EQ(failure, QString());
    QFile file(pack.file("backgrounds/wtloc.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto records = ParseLocationFile(file.readAll());
    ASSERT_EQ(records.size(), 18u);
    const QDateTime from(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (const LocationFileRecord& r : records) {
        const QTimeZone zone(r.Zone);
        ASSERT_TRUE(zone.isValid()) << r.Name.toStdString();
        const auto switches = zone.transitions(from, from.addYears(1));
        const QDateTime winter = switches.empty() ? from : switches.front().atUtc.addDays(-1);
        EXPECT_EQ(r.StandardOffset * 3600, zone.standardTimeOffset(winter)) << r.Name.toStdString();
        EXPECT_EQ(r.DaylightFrom.trimmed().isEmpty(), switches.empty()) << r.Name.toStdString();
        for (const QTimeZone::OffsetData& t : switches) {
            if (t.daylightTimeOffset) {
                EXPECT_EQ(r.DaylightOffset * 3600, t.offsetFromUtc) << r.Name.toStdString();
            }
            const QString date = t.daylightTimeOffset ? r.DaylightFrom : r.DaylightTo;
            const QDate fixed(2027, date.mid(3, 2).toInt(), date.left(2).toInt());
            EXPECT_LE(std::abs(fixed.daysTo(t.atUtc.toTimeZone(zone).date())), 6) << r.Name.toStdString();
        }
    }
}

// The same instant under two machine zones draws the same map, shadow, clocks and marks.
TEST(WorldTimeScene, TheSameInstantDrawsTheSameMapUnderAnyMachineZone) {
    MakeNightPattern(P8x8pat[0]);
    CreateSurface(PAbout, 0, 0);
    Settings = SettingsRecord();
    MediaLists = MediaListsRecord();
    MediaLists.MapList = QStringList{QString()};
    DisplayWidth = 1024;
    DisplayHeight = 768;
    TitleFontSize = 20;
    Surface display;
    CreateSurface(display, 1024, 768);
    WorldTimeInstant = QDateTime(QDate(2027, 10, 31), QTime(1, 30, 20), QTimeZone::utc());
    QImage first;
    int32_t firstBottom = 0;
    for (const char* tz : {"UTC", "America/New_York", "Australia/Sydney"}) {
        ScopedTimeZone machine(tz);
        SetDefaultReferenceLocation();  // Toulouse, as a stored choice keeps it
        LoadBuiltInLocations();
        int32_t margin = 0, bottom = 0;
        QString caption;
        ASSERT_TRUE(RunWorldTimeScene(display, margin, bottom, 0, caption));
        EXPECT_EQ(WorldClock.TimeText, QStringLiteral("02:30:20")) << tz;  // Paris is back on +1
        const QImage map = Pbox[kSceneSurface].Pixels.copy(0, bottom, 1024, 768 - bottom);
        if (first.isNull()) {
            first = map;
            firstBottom = bottom;
        } else {
            EXPECT_EQ(bottom, firstBottom) << tz;
            EXPECT_TRUE(map == first) << tz;
        }
    }
    WorldTimeInstant = QDateTime();
}

}  // namespace
