// SPDX-License-Identifier: MIT
#include "worldtime/locations.h"

#include "common/fixtures.h"
#include "platform/files.h"
#include "platform/store.h"
#include "scene/map_render.h"
#include "settings/location_store.h"
#include "settings/settings.h"
#include "time_zone.h"

#include <gtest/gtest.h>

namespace {

void Store(const char* key, const QString& value) {
    SaveSetting(kSettingsApplication, kSettingsSection, QString::fromLatin1(key), value);
}
QString Stored(const char* key) {
    return GetSetting(kSettingsApplication, kSettingsSection, QString::fromLatin1(key), QStringLiteral("<none>"));
}

// Runs the start-up order of the location steps on a fresh settings store, with
// "wtloc.txt" (when given) in the background folder.
struct LocationStartup : ::testing::Test {
    ScopedTimeZone zone{"UTC"};  // no built-in city's zone: Toulouse stays the default
    TempFolder backgrounds;
    // Each test gets an empty settings store and its own background folder, so neither a stored
    // reference nor a file carries over from another test.
    void SetUp() override {
        UseFreshSettingsFolder();
        Settings.BackFolder = backgrounds.folder();
    }
    void WriteLocationFile(const QByteArray& text) { WriteFixture(backgrounds.file("wtloc.txt"), text); }
    // The order matters. Defaults come first because stored settings may be incomplete and fall
    // back on them. The file follows the built-in cities because its records overwrite their
    // slots, and follows the stored reference because a starred entry takes slot 0 only when no
    // name is stored.
    void Start() {
        SetDefaultReferenceLocation();
        LoadBuiltInLocations();
        LoadStoredReferenceLocation();
        LoadLocationFile();
        ResetClockLocation();
    }
};

QString Name(int slot) { return LocationTable[slot].Name; }

TEST_F(LocationStartup, FirstStartHasToulouseAndTheBuiltInCities) {
    Start();
    EXPECT_EQ(LocationCount, 17);
    EXPECT_FALSE(ReferenceStored);
    // Slots 1 to 17 hold the cities. Slot 0 is the reference in use, and 18 and 19 start with the
    // same default record.
    for (int slot : {0, 18, 19}) {
        const LocationRecord& r = LocationTable[slot];
        EXPECT_EQ(r.Name, QStringLiteral("Toulouse      ")) << slot;
        EXPECT_EQ(r.Latitude, 43.37f);
        EXPECT_EQ(r.Longitude, 1.22f);
        EXPECT_EQ(r.StandardOffset, 1);
        EXPECT_EQ(r.DaylightOffset, 2);
        EXPECT_EQ(r.DaylightFrom, QStringLiteral("31.03"));
        EXPECT_EQ(r.DaylightTo, QStringLiteral("27.10"));
    }
    EXPECT_EQ(Name(1), QStringLiteral("Anchorage     "));
    EXPECT_EQ(Name(7), QStringLiteral("Rio de Janeiro"));
    EXPECT_EQ(Name(17), QStringLiteral("Tokyo         "));
    EXPECT_EQ(LocationTable[8].DaylightFrom, QStringLiteral("     "));  // Dakar has no window
    EXPECT_EQ(LocationTable[13].StandardOffset, 5.5f);
    // The frame reaches from 119 down to 119 - 188 = -69.
    EXPECT_EQ(MapFrame.Top, 119);
    EXPECT_EQ(MapFrame.LatSpan, 188);
    EXPECT_EQ(MapFrame.Left, -180);
    EXPECT_EQ(MapFrame.LonSpan, 360);
}

TEST_F(LocationStartup, ThreeFileRecordsReplaceTheFirstThreeCities) {
    // Lima has an empty daylight window, the quotes keep the comma inside the Paris name, and the
    // blanks around Oslo are dropped before padding to 14 characters.
    WriteLocationFile("Lima, -12.03, -77.03, -5, , -5, \r\n"
                      "\"Paris, Orly\", 48.43, 2.22, 1, 31.03, 2, 27.10\r\n"
                      "  Oslo  ,59.55,10.45,1,31.03,2,27.10\r\n");
    Start();
    EXPECT_EQ(Name(1), QStringLiteral("Lima          "));
    EXPECT_EQ(LocationTable[1].Latitude, -12.03f);
    EXPECT_EQ(LocationTable[1].DaylightFrom, QStringLiteral("     "));
    EXPECT_EQ(Name(2), QStringLiteral("Paris, Orly   "));
    EXPECT_EQ(LocationTable[2].Longitude, 2.22f);
    EXPECT_EQ(LocationTable[2].DaylightTo, QStringLiteral("27.10"));
    EXPECT_EQ(Name(3), QStringLiteral("Oslo          "));
    EXPECT_EQ(LocationTable[3].Longitude, 10.45f);
    EXPECT_EQ(Name(4), QStringLiteral("Mexico        "));
    EXPECT_EQ(Name(17), QStringLiteral("Tokyo         "));
}

TEST_F(LocationStartup, TwentyRecordsGiveSeventeenAndLongNamesAreCut) {
    QByteArray text;
    // The first 14 characters of "City number 17 of many" are "City number 17". Records 18 to 20
    // find no slot, so slot 18 still holds the default.
    for (int i = 1; i <= 20; ++i) text += QStringLiteral("City number %1 of many,1,2,3,,3,\n").arg(i).toLatin1();
    WriteLocationFile(text);
    Start();
    EXPECT_EQ(Name(1), QStringLiteral("City number 1 "));
    EXPECT_EQ(Name(17), QStringLiteral("City number 17"));
    EXPECT_EQ(Name(18), QStringLiteral("Toulouse      "));
}

// A starred entry goes to slot 18 and uses up no city slot: Lima lands in slot 1 and slot 2 keeps
// its built-in city.
TEST_F(LocationStartup, StarredEntryBecomesReferenceOnlyWithoutStoredName) {
    WriteLocationFile("*Lisbon, 38.43, -9.08, 0, 31.03, 1, 27.10\n"
                      "Lima, -12.03, -77.03, -5, , -5, \n"
                      "  *  Madrid, 40.25, -3.42, 1, 31.03, 2, 27.10\n");
    Start();
    EXPECT_EQ(Name(18), QStringLiteral("Madrid        "));  // the later star wins
    EXPECT_EQ(Name(0), QStringLiteral("Madrid        "));
    EXPECT_EQ(LocationTable[0].Latitude, 40.25f);
    EXPECT_EQ(Name(1), QStringLiteral("Lima          "));
    EXPECT_EQ(Name(2), QStringLiteral("Los Angeles   "));

    // The same file is read again, now with a stored name: Madrid still reaches slot 18 but no
    // longer slot 0.
    Store("WTimeName", QStringLiteral("Home"));
    Start();
    EXPECT_TRUE(ReferenceStored);
    EXPECT_EQ(Name(18), QStringLiteral("Madrid        "));
    EXPECT_EQ(Name(0), QStringLiteral("Home          "));
    // "WTimeLoc" and "WTimeDat" absent: the stored name at the default coordinates.
    EXPECT_EQ(LocationTable[0].Latitude, 43.37f);
    // Madrid ends on 27.10 too, so it is the latitude above, 43.37 and not 40.25, that shows the
    // default record.
    EXPECT_EQ(LocationTable[0].DaylightTo, QStringLiteral("27.10"));
}

// "Cut" has four of the seven fields, so it yields no record and slot 3 keeps Edmonton.
TEST_F(LocationStartup, DamagedLastRecordKeepsTheRecordsBeforeIt) {
    WriteLocationFile("Lima, -12.03, -77.03, -5, , -5, \n"
                      "Oslo, 59.55, 10.45, 1, 31.03, 2, 27.10\n"
                      "Cut, 1, 2, 3\n");
    Start();
    EXPECT_EQ(Name(1), QStringLiteral("Lima          "));
    EXPECT_EQ(Name(2), QStringLiteral("Oslo          "));
    EXPECT_EQ(Name(3), QStringLiteral("Edmonton      "));
    // Numbers that are not numbers read as 0 (or their leading number); an unclosed quote
    // runs to the end of the file.
    WriteLocationFile("Bad, north, 10x, 1, 31.03, 2, 27.10\n\"Open, 1, 2, 3, 4, 5, 6\n");
    Start();
    EXPECT_EQ(Name(1), QStringLiteral("Bad           "));
    EXPECT_EQ(LocationTable[1].Latitude, 0.0f);
    EXPECT_EQ(LocationTable[1].Longitude, 10.0f);
    // Oslo from the first file is gone, because each start reloads the built-in cities before
    // reading the file.
    EXPECT_EQ(Name(2), QStringLiteral("Los Angeles   "));
}

TEST(ParseLocationFile, FieldsAcrossLinesAndEmptyLines) {
    // A line end separates fields just as a comma does, so a record is seven fields however they
    // are spread over lines. The line end right after "3," therefore closes an empty DaylightFrom,
    // and 4.05 on the next line is the daylight offset.
    const auto r = ParseLocationFile("\n\nA,1,2,3,\r\n4.05\n06.07\n\n  B , 1 , 2 , 3 , \"\" , 4 , \"\"");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Name, QStringLiteral("A"));
    EXPECT_EQ(r[0].DaylightFrom, QString());
    EXPECT_EQ(r[0].DaylightOffset, 4.05f);
    EXPECT_EQ(r[0].DaylightTo, QStringLiteral("06.07"));
    EXPECT_EQ(r[1].Name, QStringLiteral("B"));
    EXPECT_EQ(r[1].StandardOffset, 3.0f);
    EXPECT_TRUE(ParseLocationFile("").empty());
    // The byte 0xFC is ü in Latin-1; read as UTF-8 it would be invalid.
    EXPECT_EQ(ParseLocationFile("Z\xfcrich,47.22,8.33,1,31.03,2,27.10")[0].Name, QStringLiteral("Zürich"));
}

QByteArray Utf16(const QString& text, bool littleEndian) {
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    }
    return bytes;
}

struct EncodingCase {
    const char* what;
    QByteArray bytes;
};

// The same cities written as Linux editors, Windows editors and old tools write them.
TEST(ParseLocationFile, EveryEncodingGivesTheSameRecords) {
    const QString text = QString::fromUtf8("S\u00e3o Paulo, -23.33, -46.38, -3, , -3, America/Sao_Paulo\r\n"
                                           "*Z\u00fcrich, 47.22, 8.33, 1, 31.03, 2, 27.10 Europe/Zurich\r\n"
                                           "Tokyo, 35.41, 139.41, 9, , 9, \r\n");
    const EncodingCase cases[] = {
        {"UTF-8", text.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-16 little-endian", Utf16(text, true)},
        {"UTF-16 big-endian", Utf16(text, false)},
        {"Windows-1252", EncodeWindows1252(text)},
    };
    for (const EncodingCase& c : cases) {
        const auto r = ParseLocationFile(c.bytes);
        ASSERT_EQ(r.size(), 3u) << c.what;
        EXPECT_EQ(r[0].Name, QString::fromUtf8("S\u00e3o Paulo")) << c.what;
        EXPECT_EQ(r[0].Latitude, -23.33f) << c.what;
        EXPECT_EQ(r[0].Zone, QByteArray("America/Sao_Paulo")) << c.what;
        EXPECT_EQ(r[1].Name, QString::fromUtf8("*Z\u00fcrich")) << c.what;
        EXPECT_EQ(r[1].DaylightTo, QStringLiteral("27.10")) << c.what;
        EXPECT_EQ(r[2].Name, QStringLiteral("Tokyo")) << c.what;
        EXPECT_EQ(r[2].Longitude, 139.41f) << c.what;
    }
}

// A comment line and a line missing a comma cost nothing but themselves: the records after
// them keep their names and numbers, and the damaged lines are named.
TEST(ParseLocationFile, DamagedAndCommentLinesLeaveTheLaterRecordsRight) {
    std::vector<int> skipped;
    const auto r = ParseLocationFile("# my cities\n"
                                     "Lima, -12.03, -77.03, -5, , -5, \n"
                                     "Madrid 40.25, -3.42, 1, 31.03, 2, 27.10\n"
                                     "Oslo, 59.55, 10.45, 1, 31.03, 2, 27.10\n"
                                     "  # Oslo was the old reference\n"
                                     "Too, many, 1, 2, 3, 4, 5, 6\n"
                                     "Cairo, 30.03, 31.15, 2, 24.04, 3, 30.10 Africa/Cairo\n"
                                     "Perth, -31.57, 115.51, 8, , 8, \n",
                                     &skipped);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].Name, QStringLiteral("Lima"));
    EXPECT_EQ(r[1].Name, QStringLiteral("Oslo"));
    EXPECT_EQ(r[1].Latitude, 59.55f);
    EXPECT_EQ(r[1].StandardOffset, 1.0f);
    EXPECT_EQ(r[2].Name, QStringLiteral("Cairo"));
    EXPECT_EQ(r[2].DaylightTo, QStringLiteral("30.10"));
    EXPECT_EQ(r[3].Name, QStringLiteral("Perth"));
    EXPECT_EQ(r[3].StandardOffset, 8.0f);
    EXPECT_EQ(skipped, (std::vector<int>{3, 6}));
}

// A field that is present but empty stays empty, while an absent one becomes a space. Blanks
// around a field are kept, and an empty text still counts as one empty field.
TEST(SplitCommaFields, MissingFieldsAreOneSpace) {
    auto f = SplitCommaFields(QStringLiteral("1,31.03,2"));
    EXPECT_EQ(f[0], QStringLiteral("1"));
    EXPECT_EQ(f[1], QStringLiteral("31.03"));
    EXPECT_EQ(f[2], QStringLiteral("2"));
    EXPECT_EQ(f[3], QStringLiteral(" "));
    EXPECT_EQ(f[4], QStringLiteral(" "));
    f = SplitCommaFields(QStringLiteral("a,,b, c , d ,e,f"));
    EXPECT_EQ(f[1], QString());
    EXPECT_EQ(f[3], QStringLiteral(" c "));
    EXPECT_EQ(f[4], QStringLiteral(" d "));
    f = SplitCommaFields(QString());
    EXPECT_EQ(f[0], QString());
    EXPECT_EQ(f[1], QStringLiteral(" "));
}

TEST_F(LocationStartup, StoredReferenceKeysAndTheirTextForms) {
    Start();
    SaveReferenceLocation();
    EXPECT_EQ(Stored("WTimeName"), QStringLiteral("Toulouse      "));
    // Positive numbers carry a leading blank where a negative one has its minus sign, and a zero
    // before the decimal point is dropped: -0.5 becomes "-.5" below.
    EXPECT_EQ(Stored("WTimeLoc"), QStringLiteral(" 43.37, 1.22"));
    EXPECT_EQ(Stored("WTimeDat"), QStringLiteral(" 1,31.03, 2,27.10"));

    // Three fields: no end date, and the daylight offset follows the standard one.
    Store("WTimeName", QStringLiteral("Paris"));
    // The 2 in the third field is not used without a fourth: the daylight offset comes out as 1.
    Store("WTimeDat", QStringLiteral("1,31.03,2"));
    Start();
    EXPECT_EQ(LocationTable[0].StandardOffset, 1);
    EXPECT_EQ(LocationTable[0].DaylightOffset, 1);
    EXPECT_EQ(LocationTable[0].DaylightFrom, QStringLiteral("31.03"));
    EXPECT_EQ(LocationTable[0].DaylightTo, QStringLiteral("     "));

    LocationRecord& r = LocationTable[0];
    SetName(r, QStringLiteral("Delhi"));
    r.Latitude = 28.43f;
    r.Longitude = -0.5f;
    r.StandardOffset = 5.5f;
    r.DaylightOffset = 0;
    SetDaylightWindow(r, QString(), QString());
    SaveReferenceLocation();
    EXPECT_EQ(Stored("WTimeLoc"), QStringLiteral(" 28.43,-.5"));
    // An empty window is stored as five blanks, the width of a date such as "31.03".
    EXPECT_EQ(Stored("WTimeDat"), QStringLiteral(" 5.5,     , 0,     "));
}

TEST_F(LocationStartup, SaveAndLoadGiveSlotZeroBackUnchanged) {
    Start();
    LocationRecord r;
    // The comma and the outer blanks must survive, which works because the name has a key of its
    // own and is not split into fields.
    SetName(r, QStringLiteral("  Far, away  "));
    r.Latitude = -33.57f;
    r.Longitude = 151.11f;
    r.StandardOffset = 10;
    r.DaylightOffset = 11.75f;
    SetDaylightWindow(r, QStringLiteral("27.10"), QStringLiteral("29.03"));
    r.CurrentOffset = 0;
    for (const LocationRecord& saved : {r, MakeDefaultReference()}) {
        LocationTable[0] = saved;
        SaveReferenceLocation();
        // Slot 0 is cleared so that the values compared below can only come from the start-up
        // steps, not from the assignment above.
        LocationTable[0] = LocationRecord();
        Start();
        const LocationRecord& back = LocationTable[0];
        EXPECT_EQ(back.Name, saved.Name);
        EXPECT_EQ(back.Latitude, saved.Latitude);
        EXPECT_EQ(back.Longitude, saved.Longitude);
        EXPECT_EQ(back.StandardOffset, saved.StandardOffset);
        EXPECT_EQ(back.DaylightOffset, saved.DaylightOffset);
        EXPECT_EQ(back.DaylightFrom, saved.DaylightFrom);
        EXPECT_EQ(back.DaylightTo, saved.DaylightTo);
    }
}

// "Rio de Janeiro!" has 15 characters and loses its last; a null string becomes blanks of the full
// width.
TEST(FixedWidth, CutsAndPads) {
    EXPECT_EQ(FixedWidth(QStringLiteral("Rio de Janeiro!"), 14), QStringLiteral("Rio de Janeiro"));
    EXPECT_EQ(FixedWidth(QStringLiteral("Oslo"), 14), QStringLiteral("Oslo          "));
    EXPECT_EQ(FixedWidth(QString(), 5), QStringLiteral("     "));
}

}  // namespace
