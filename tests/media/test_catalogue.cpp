// SPDX-License-Identifier: MIT
// The media catalogue: listing, de-duplication, markers, the shuffle, the six lists.
#include "core/paths.h"
#include "media/catalogue.h"
#include "media/media_fixtures.h"
#include "media/packed.h"
#include "media/shuffle.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Drops the empty element 0 and sorts the rest, so that a comparison does not depend on the
// shuffled order.
QStringList Entries(const QStringList& list, int count) {
    QStringList e = list.mid(1, count);
    e.sort();
    return e;
}

// In these cases a .jpg name has just its first two characters raised, a .JCP name stays as it is,
// and the others are raised whole. The two characters are counted before raising: in "aßen
// Bay.jpg" they are "a" and "ß", which become the three letters "ASS".
TEST(NormaliseMediaName, KeepsTheCaseOnlyWhereTitlesAndCaptionsLive) {
    struct Case { const char* name; const char* listed; };
    const Case cases[] = {
        {"xxTitle.jpg", "XXTitle.jpg"},
        {"xx My Place.JPG", "XX My Place.JPG"},
        {"Cockpit#10-200.JCP", "Cockpit#10-200.JCP"},
        {"abc.bmp", "ABC.BMP"},
        {"qhxt01ur.axb", "QHXT01UR.AXB"},
        {"ab_", "AB_"},
        {"Straße.bmp", "STRASSE.BMP"},  // upper case may be longer than the name
        {"aßen Bay.jpg", "ASSen Bay.jpg"},
    };
    for (const Case& c : cases) EXPECT_EQ(NormaliseMediaName(c.name), QString(c.listed)) << c.name;
}

// The result has n + 1 elements: slot 0 holds 0 and the permutation fills slots 1 to n, which
// matches the lists, whose entries also start at 1. For n = 3 the sorted values are 1, 2, 3 with
// offset 0 and 0, 1, 2 with offset 1.
TEST(RandomPermutation, IsAlwaysAPermutationOfTheShiftedRange) {
    SeedRandom(12345);
    for (int n : {1, 2, 3, 5, 10, 17, 100, 999, 3000, 32767}) {
        for (int offset : {0, 1}) {
            std::vector<int32_t> order = RandomPermutation(n, offset);
            ASSERT_EQ(order.size(), size_t(n) + 1);
            EXPECT_EQ(order[0], 0);
            std::vector<int32_t> values(order.begin() + 1, order.end());
            std::sort(values.begin(), values.end());
            for (int i = 0; i < n; ++i) ASSERT_EQ(values[i], i + 1 - offset) << "n=" << n;
        }
    }
    // A count of zero or less still gives slot 0, so the size is 1 and not 0.
    EXPECT_EQ(RandomPermutation(0, 0).size(), 1u);
    EXPECT_EQ(RandomPermutation(-4, 0).size(), 1u);
}

TEST(RandomPermutation, EveryPositionTakesEveryValueAboutEquallyOften) {
    SeedRandom(777);
    constexpr int n = 6, runs = 60000;
    // Positions and values both run from 1 to n with offset 0, so row 0 and column 0 stay unused.
    int seen[n + 1][n + 1] = {};
    for (int r = 0; r < runs; ++r) {
        std::vector<int32_t> order = RandomPermutation(n, 0);
        for (int i = 1; i <= n; ++i) ++seen[i][order[i]];
    }
    // Expected 10000 per cell, standard deviation about 91: six deviations is a fault.
    const double expected = double(runs) / n;
    for (int i = 1; i <= n; ++i)
        for (int v = 1; v <= n; ++v)
            EXPECT_NEAR(seen[i][v], expected, 550) << "position " << i << " value " << v;
}

// The second draw goes on from where the first left the generator. With 50 values there are 50!
// orders, so two equal draws by chance are out of the question.
TEST(RandomPermutation, TwoDrawsDiffer) {
    SeedRandom(4);
    EXPECT_NE(RandomPermutation(50, 0), RandomPermutation(50, 0));
}

struct BuildFileListTest : ::testing::Test {
    MediaFolders f;
    QStringList entries;
    // The sevens are a mark: after a call they show whether the counters were replaced by zeros or
    // left alone.
    std::vector<int16_t> counters{7, 7};
};

// Names are compared in their listed form, so "nesea.bmp" matches "NESEA.BMP" and "xxTitle.jpg"
// matches "XXTitle.jpg"; both keep the main folder's marker A. MEDUNES.BMP exists in the second
// folder alone and gets B, and notes.txt fits neither pattern, which leaves four entries.
TEST_F(BuildFileListTest, ANameInBothFoldersIsListedOnceFromTheMainFolder) {
    Touch(f.back.folder(), {"nesea.bmp", "ALPEAKS.BMP", "xxTitle.jpg", "notes.txt"});
    Touch(f.back2.folder(), {"NESEA.BMP", "MEDUNES.BMP", "XXTitle.jpg"});
    QString main = f.back.folder(), second = f.back2.folder();
    int16_t n = BuildFileList(main, "*.bm*;*.jpg", second, "*.bm*;*.jpg", entries, counters);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(Entries(entries, n), QStringList({"ALPEAKS.BMPA", "MEDUNES.BMPB", "NESEA.BMPA", "XXTitle.jpgA"}));
    EXPECT_EQ(entries.size(), 5);
    EXPECT_TRUE(entries[0].isEmpty());
    // A successful build sizes the counters like the list, one for each entry and one for slot 0,
    // and sets them to zero.
    EXPECT_EQ(counters, std::vector<int16_t>(5, 0));
    EXPECT_EQ(main, f.back.folder());
    EXPECT_EQ(second, f.back2.folder());
}

TEST_F(BuildFileListTest, EveryListedNameLoadsItsOwnFile) {
    // Names whose upper case differs in length ("ß" to "SS", the "ﬁ" ligature to "FI"),
    // in either folder of the pair: each entry loads its own file, told apart by width.
    QMap<QString, int> widths;  // by list entry
    // The width is raised before each write, so the six files are 11 to 16 pixels wide and no two
    // share a width.
    int width = 10;
    const auto write = [&](const TempFolder& folder, const char* marker, const QStringList& names) {
        for (const QString& name : names) {
            // The content is BMP data even under a .jpg name, so loading has to go by the bytes
            // and not by the extension.
            WriteFixture(folder.file(name), BmpBytes(++width, 4, Qt::red));
            // The key is built just as the list writes its entries, the normalised name followed
            // by the folder's marker, so an entry can be looked up as it stands.
            widths[NormaliseMediaName(name) + marker] = width;
        }
    };
    write(f.back, "A", {"Straße.bmp", "aßen Bay.jpg", "ﬁord.bmp", "nesea.bmp"});
    write(f.back2, "B", {"Große Brücke.BMP", "ßeaside.jpg"});
    QString folder1 = f.back.folder(), folder2 = f.back2.folder();
    const int16_t n = BuildFileList(folder1, "*.bm*;*.jpg", folder2, "*.bm*;*.jpg", entries, counters);
    ASSERT_EQ(n, 6);
    for (int i = 1; i <= n; ++i) {
        QString folder, file, path;
        // The entry alone has to lead back to the file on disk. Its name is in upper case and may
        // be longer than the real one: "STRASSE.BMPA" must find "Straße.bmp" in the main folder.
        ResolveListEntry(1, entries[i], folder, file);
        Surface target;
        LoadMediaPicture(folder, file, target, path);
        // An entry that was never written gets -1, which no picture's width can equal, so a wrong
        // name fails here too.
        EXPECT_EQ(Width(target), widths.value(entries[i], -1)) << entries[i].toStdString();
    }
}

TEST_F(BuildFileListTest, AMissingSecondFolderIsEmptiedInTheCallersVariable) {
    Touch(f.air.folder(), {"QHXO24R3.AXB", "ZNRO36A3.AXB"});
    // BuildFileList writes to its two folder arguments, so a caller that needs its folder texts
    // afterwards must pass copies, as these locals are.
    QString main = f.air.folder(), second = f.air.file("gone/");
    int16_t n = BuildFileList(main, "*.ax*", second, "*.ax*", entries, counters);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Entries(entries, n), QStringList({"QHXO24R3.AXBA", "ZNRO36A3.AXBA"}));
    EXPECT_TRUE(second.isEmpty());
    EXPECT_EQ(main, f.air.folder());
}

TEST_F(BuildFileListTest, AMissingMainFolderIsEmptiedAndTheSecondStillListed) {
    Touch(f.air2.folder(), {"QHXO24R3.AXB"});
    QString main = f.air.file("gone/"), second = f.air2.folder();
    EXPECT_EQ(BuildFileList(main, "*.ax*", second, "*.ax*", entries, counters), 1);
    // The marker tells which folder of the pair holds the file, so it stays B even though the main
    // folder gave nothing.
    EXPECT_EQ(entries[1], QString("QHXO24R3.AXBB"));
    EXPECT_TRUE(main.isEmpty());
}

TEST_F(BuildFileListTest, NoFilesGiveZeroAndAnEmptyListAndLeaveTheCounters) {
    QString main = f.back.file("gone/"), second = f.back.file("gone too/");
    EXPECT_EQ(BuildFileList(main, "*.bm*", second, "*.bm*", entries, counters), 0);
    // With nothing to list, the list becomes three empty strings and the counters keep their old
    // values, unlike after a successful build. Code that reads the counters must therefore check
    // the returned count first.
    EXPECT_EQ(entries, QStringList(3));
    EXPECT_EQ(counters, std::vector<int16_t>({7, 7}));
    EXPECT_TRUE(main.isEmpty());
    EXPECT_TRUE(second.isEmpty());

    QString empty1 = f.back.folder(), empty2;  // an existing folder with no match
    EXPECT_EQ(BuildFileList(empty1, "*.bm*", empty2, "*.bm*", entries, counters), 0);
    EXPECT_EQ(entries, QStringList(3));
}

// Both builds see the same 40 files, so the sorted entries must agree while the order differs. The
// chance of drawing the same order twice is 1 in 40!.
TEST_F(BuildFileListTest, TheOrderIsShuffledAnew) {
    QStringList names;
    for (int i = 0; i < 40; ++i) names << QString("NE%1.BMP").arg(i, 2, 10, QChar('0'));
    Touch(f.back.folder(), names);
    QString main = f.back.folder(), second;
    BuildFileList(main, "*.bmp", second, "", entries, counters);
    QStringList first = entries;
    BuildFileList(main, "*.bmp", second, "", entries, counters);
    EXPECT_NE(first, entries);
    EXPECT_EQ(Entries(first, 40), Entries(entries, 40));
}

TEST_F(BuildFileListTest, AnAbandonedCycleStopsTheListingWithAnEmptyList) {
    Touch(f.back.folder(), {"A.BMP"});
    Touch(f.back2.folder(), {"B.BMP"});
    QString main = f.back.folder(), second = f.back2.folder();
    // Both folders hold a matching file, so the zero below can come from the abandoned cycle
    // alone. The fixture's destructor begins a new cycle for the tests that follow.
    AbandonCycle();
    EXPECT_EQ(BuildFileList(main, "*.bmp", second, "*.bmp", entries, counters), 0);
    EXPECT_EQ(entries, QStringList(3));
}

TEST_F(BuildFileListTest, AFolderBeyondSixteenBitsKeepsItsFirstFiles) {
    // 32767 entries is the most a 16-bit count can hold: the main folder's first files in
    // name order are kept, the rest dropped, and nothing overflows.
    QStringList mainNames, secondNames;
    for (int i = 0; i < 32000; ++i) mainNames << QString("M%1.AXB").arg(i, 5, 10, QChar('0'));
    for (int i = 0; i < 1000; ++i) secondNames << QString("S%1.AXB").arg(i, 4, 10, QChar('0'));
    Touch(f.air.folder(), mainNames);
    Touch(f.air2.folder(), secondNames);
    QString main = f.air.folder(), second = f.air2.folder();
    int16_t n = BuildFileList(main, "*.ax*", second, "*.ax*", entries, counters);
    ASSERT_EQ(n, 32767);
    QStringList listed = Entries(entries, n);
    EXPECT_EQ(listed.filter(QRegularExpression("^M.*A$")).size(), 32000);
    // The main folder takes 32000 places and leaves 32767 - 32000 = 767 for the second, which are
    // S0000 to S0766. "S" sorts after "M", so the last of these ends the sorted list.
    EXPECT_EQ(listed.last(), QString("S0766.AXBB"));
    EXPECT_EQ(counters.size(), 32768u);
}

TEST(CountFiles, CountsBothFoldersWithoutDeduplication) {
    MediaFolders f;
    Touch(f.air.folder(), {"ONE.WAV", "two.wav", "orvane.dat"});
    Touch(f.air2.folder(), {"ONE.WAV"});
    // ONE.WAV counts once in each folder: 2 + 1 = 3, where a built list would hold it once. A
    // folder that is missing or has an empty name adds nothing.
    EXPECT_EQ(CountFiles(f.air.folder(), f.air2.folder(), "*.wav"), 3);
    EXPECT_EQ(CountFiles(f.air.folder(), f.air.file("gone/"), "*.wav"), 2);
    EXPECT_EQ(CountFiles(f.air.folder(), "", "*.wav"), 2);
    EXPECT_EQ(CountFiles("", "", "*.wav"), 0);
}

TEST(BuildCockpitList, ResetsACockpitThatIsNoLongerListed) {
    MediaFolders f;
    Touch(f.back.folder(), {"OR24#40-300.JCP", "or36cab.cpb"});
    Settings.Cockpit = "  OR36CAB.CPBA ";
    BuildCockpitList(f.back.folder(), f.back.file("gone/"));
    EXPECT_EQ(MediaLists.CockpitCount, 2);
    EXPECT_EQ(Settings.Cockpit, QString("  OR36CAB.CPBA "));  // found once trimmed

    // The marker is part of the choice. The file lies in the main folder and is listed as
    // OR36CAB.CPBA, so the same name with B is not found and the choice falls back to "Random".
    Settings.Cockpit = "OR36CAB.CPBB";  // listed from the other folder
    BuildCockpitList(f.back.folder(), "");
    EXPECT_EQ(Settings.Cockpit, QString("Random"));
}

TEST(BuildCockpitList, KeepsTheCallersFoldersAndTheChoiceOfAnAbandonedBuild) {
    MediaFolders f;
    Touch(f.back.folder(), {"OR24.CPB"});
    const QString gone = f.back.file("gone/");
    Settings.Cockpit = "OR24.CPBA";
    // An abandoned build lists nothing, which does not mean that the cockpit is gone. The choice
    // must survive it, or leaving a cycle early would reset the user's setting.
    AbandonCycle();
    BuildCockpitList(f.back.folder(), gone);
    EXPECT_EQ(Settings.Cockpit, QString("OR24.CPBA"));
    EXPECT_EQ(gone, f.back.file("gone/"));
}

struct BuildMediaListsTest : ::testing::Test {
    MediaFolders f;
    // Runs after f has been constructed, so Settings already points at these folders. The files
    // are empty, since building the lists needs their names and not their content. ENGINE.WAV is
    // in both aircraft folders, in different case, to show that sounds are listed once too.
    void SetUp() override {
        Touch(f.back.folder(), {"NEHarbour.jpg", "ALPEAKS.BMP", "EUROMAP.MAP", "WORLD.MA_", "OR24.CPB",
                                "CLOUDS.SKY", "NESKYDUSK.BMP", "ORVANE1.LGO"});
        Touch(f.back2.folder(), {"MEDUNES.BM_", "OR36#20-200.JCP"});
        Touch(f.air.folder(), {"QHXO24R3.AXB", "engine.wav", "orvane.dat"});
        Touch(f.air2.folder(), {"ZNRO36A3.AX_", "ENGINE.WAV", "TAXI.WAV"});
    }
};

TEST_F(BuildMediaListsTest, FillsTheSixListsFromTheirPairs) {
    // With skies and cockpits both listed, this value is passed on unchanged as CockpitInterval.
    Settings.CPFrequency = 6;
    ASSERT_TRUE(BuildMediaLists());
    const MediaListsRecord& L = MediaLists;
    // A sky named like a background is also a background; the lists are independent.
    EXPECT_EQ(Entries(L.BackgroundList, L.BackgroundCount),
              QStringList({"ALPEAKS.BMPA", "MEDUNES.BM_B", "NEHarbour.jpgA", "NESKYDUSK.BMPA"}));
    EXPECT_EQ(L.BackgroundShown, std::vector<int16_t>(5, 0));
    EXPECT_EQ(Entries(L.SkyList, L.SkyCount), QStringList({"CLOUDS.SKYA", "NESKYDUSK.BMPA"}));
    EXPECT_EQ(Entries(L.CockpitList, L.CockpitCount), QStringList({"OR24.CPBA", "OR36#20-200.JCPB"}));
    EXPECT_EQ(Entries(L.AircraftList, L.AircraftCount), QStringList({"QHXO24R3.AXBA", "ZNRO36A3.AX_B"}));
    EXPECT_EQ(L.AircraftShown, std::vector<int16_t>(3, 0));
    EXPECT_EQ(Entries(L.SoundList, L.SoundCount), QStringList({"ENGINE.WAVA", "TAXI.WAVB"}));
    EXPECT_EQ(Entries(L.MapList, L.MapCount), QStringList({"EUROMAP.MAPA", "WORLD.MA_A"}));
    EXPECT_EQ(L.CockpitInterval, 6);
    // The settings' own folder texts are never emptied by the build.
    EXPECT_EQ(Settings.SecondBgPath, f.back2.folder());
}

TEST_F(BuildMediaListsTest, CockpitScenesNeedSkiesCockpitsAndAFrequency) {
    // Skies and cockpits are present here, so the 9999 comes from the frequency alone.
    Settings.CPFrequency = 21;
    BuildMediaLists();
    EXPECT_EQ(MediaLists.CockpitInterval, 9999);

    Settings.CPFrequency = 4;
    QDir(f.back.path()).remove("CLOUDS.SKY");
    // NESKYDUSK.BMP is listed as a sky as well, so both files must go before the sky count reaches
    // 0.
    QDir(f.back.path()).remove("NESKYDUSK.BMP");
    // A planted entry shows whether the list is rebuilt: the folders hold two cockpits, so a
    // rebuild would give a count of 2 and remove OLD.CPBA.
    MediaLists.CockpitList = QStringList({"", "OLD.CPBA"});
    MediaLists.CockpitCount = 1;
    BuildMediaLists();
    EXPECT_EQ(MediaLists.SkyCount, 0);
    EXPECT_EQ(MediaLists.CockpitInterval, 9999);      // cockpits exist, but no sky
    EXPECT_EQ(MediaLists.CockpitCount, 1);            // not rebuilt without skies
    EXPECT_EQ(MediaLists.CockpitList[1], QString("OLD.CPBA"));
}

TEST_F(BuildMediaListsTest, MissingSecondFoldersListTheMainFoldersOnly) {
    Settings.SecondBgPath = f.back.file("gone/");
    Settings.SecondAcPath = "";
    BuildMediaLists();
    // NEHarbour.jpg, ALPEAKS.BMP and NESKYDUSK.BMP remain; MEDUNES.BM_ was in the second folder.
    // The two settings cover both cases, a path that does not exist and an empty one.
    EXPECT_EQ(MediaLists.BackgroundCount, 3);
    EXPECT_EQ(MediaLists.AircraftCount, 1);
    // BuildFileList empties a missing folder in its caller's variable, so this holds only while
    // BuildMediaLists keeps that away from the setting itself.
    EXPECT_EQ(Settings.SecondBgPath, f.back.file("gone/"));
}

TEST(PickRandomLogo, TakesALogoOfTheBackgroundFolderAsTheTile) {
    MediaFolders f;
    // The 10-pixel width marks a tile that was not replaced; the logos below are 48 and 64 wide,
    // so the width alone tells which one was taken.
    CreateSurface(tile, 10, 10);
    WriteFixture(f.back.file("broken.LGO"), "not a picture");
    PickRandomLogo();  // the only logo cannot be decoded: the tile stays
    EXPECT_EQ(Width(tile), 10);

    // With the broken logo gone, the folder holds a single candidate and the random pick has a
    // certain result.
    QDir(f.back.path()).remove("broken.LGO");
    WriteFixture(f.back.file("ORVANE1.LGO"), BmpBytes(48, 32, QColor(10, 20, 30)));
    WriteFixture(f.back2.file("ORVANE2.LGO"), BmpBytes(64, 64, Qt::red));  // second folder: never
    PickRandomLogo();
    EXPECT_EQ(Width(tile), 48);
    EXPECT_EQ(GetPixel(tile, 5, 5), RGB(10, 20, 30));

    Settings.BackFolder = f.back.file("gone/");
    // The earlier pick left the tile 48 wide, so it is set back before checking that a missing
    // folder changes nothing.
    CreateSurface(tile, 10, 10);
    PickRandomLogo();
    EXPECT_EQ(Width(tile), 10);
}

}  // namespace
