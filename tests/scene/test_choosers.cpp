// SPDX-License-Identifier: MIT
// The aircraft and background choosers: livery and association settings, code groups,
// the least-shown rule and the counters.
#include "scene/choosers.h"

#include "common/fixtures.h"
#include "media/catalogue.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

namespace {

// The choosers read the global Settings and MediaLists, so the fixture copies both before a test
// and puts them back afterwards, which keeps one test's lists out of the next.
struct ChooserTest : ::testing::Test {
    void SetUp() override {
        settings = Settings;
        lists = MediaLists;
        // Tests that need another livery mode set it in their own body; TearDown undoes that too.
        Settings.Livery = 2;
        MediaLists = MediaListsRecord();
    }
    void TearDown() override {
        Settings = settings;
        MediaLists = lists;
    }
    // Positions count from 1: slot 0 of the list is a blank entry, the count leaves it out, and
    // the counters get one slot more than there are aircraft so that one position indexes both.
    static void UseAircraft(const QStringList& entries) {
        MediaLists.AircraftList = QStringList{QString()} + entries;
        MediaLists.AircraftCount = int16_t(entries.size());
        MediaLists.AircraftShown.assign(size_t(entries.size()) + 1, 0);
    }
    SettingsRecord settings;
    MediaListsRecord lists;
};

// Each entry is a file name with one letter appended. Region codes match its first two characters,
// three-letter codes its characters 3-5.
const QStringList kBackgrounds = {"ASTOKYO.JPGA", "EUPARIS.BMPA", "NAORXBAY.BMPA",
                                  "EUROME.BMPB", "SAORXRIO.BMPA", "ASDELHI.BMPA"};

TEST_F(ChooserTest, TwoMatchesTakeTurnsByTheirShownCounters) {
    const QStringList list = QStringList{QString()} + kBackgrounds;
    std::vector<int16_t> shown(list.size(), 0);
    QStringList picked;
    std::vector<int16_t> positions;
    for (int i = 0; i < 3; ++i) {
        // The call overwrites the codes with the chosen entry, so they are set afresh each round;
        // the counters carry over and make the turns.
        QString codes = "EU ";
        int16_t chosen = 0;
        ChooseByAssociation(2, codes, chosen, int16_t(list.size() - 1), list, shown);
        picked << codes;
        positions.push_back(chosen);
    }
    EXPECT_EQ(positions, (std::vector<int16_t>{2, 4, 2}));
    EXPECT_EQ(picked, (QStringList{"EUPARIS.BMPA", "EUROME.BMPB", "EUPARIS.BMPA"}));
    EXPECT_EQ(shown[2], 2);
    EXPECT_EQ(shown[4], 1);
}

TEST_F(ChooserTest, RegionGroupsAndCharactersThreeToFiveInBackgroundMode) {
    const QStringList list = QStringList{QString()} + kBackgrounds;
    struct Case { QString codes; std::vector<int16_t> shown; int16_t expected; };
    // In the first case EU and AS admit positions 1, 2, 4 and 6, shown 3, 2, 1 and 3 times, so 4
    // wins; positions 3 and 5 were never shown but do not match.
    const Case cases[] = {
        {"EU AS ", {0, 3, 2, 0, 1, 0, 3}, 4},   // every EU and AS picture is a candidate
        {"  EU AS", {0, 3, 2, 0, 1, 0, 0}, 6},  // blanks at the ends do not count
        {"ORX", {0, 0, 0, 4, 0, 2, 0}, 5},      // characters 3-5 of the name
        {"QQQ", {0, 5, 1, 1, 3, 1, 2}, 2},      // no match: the least shown, first on a tie
        {"", {0, 1, 1, 1, 1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> shown = c.shown;
        QString codes = c.codes;
        // No position is negative, so a call that failed to write its result would show up.
        int16_t chosen = -1;
        ChooseByAssociation(2, codes, chosen, int16_t(list.size() - 1), list, shown);
        EXPECT_EQ(chosen, c.expected) << c.codes.toStdString();
        EXPECT_EQ(codes, list[c.expected]);
        EXPECT_EQ(shown[size_t(c.expected)], c.shown[size_t(c.expected)] + 1);
    }
}

TEST_F(ChooserTest, BackgroundsInSubFoldersAreChosenByTheirFileNames) {
    // Entries of a library keep their folders and their names' letter case.
    const QStringList list = {QString(), "EU/Lake.jpgA", "2023/July/ASHarbour.jpgA", "euRome.jpgA", "Trip/NE.pngA"};
    struct Case { QString codes; int16_t expected; };
    const Case cases[] = {{"AS ", 2}, {"EU ", 3}, {"NE ", 4}, {"ke.", 1}};
    for (const Case& c : cases) {
        std::vector<int16_t> shown(list.size(), 0);
        QString codes = c.codes;
        int16_t chosen = -1;
        ChooseByAssociation(2, codes, chosen, int16_t(list.size() - 1), list, shown);
        EXPECT_EQ(chosen, c.expected) << c.codes.toStdString();
    }
}

TEST_F(ChooserTest, AircraftModeMatchesAirlineOrModelAndLeavesTheCounters) {
    const QStringList list = {QString(), "ABCV20UR.AXBA", "QHXV20.AXBA", "QHXV30TR.AXBA",
                              "V20QHX.AXBA", "ZZZV40.AXBB"};
    // V20 fits positions 1, 2 and 4, and position 2 loses by its counter. Positions 1 and 4 tie at
    // 0, and the earlier one is taken.
    std::vector<int16_t> shown = {0, 0, 1, 1, 0, 0};
    QString codes = "V20";
    int16_t chosen = 0;
    ChooseByAssociation(1, codes, chosen, 5, list, shown);
    EXPECT_EQ(chosen, 1);  // model code V20 in characters 4-6
    EXPECT_EQ(shown, (std::vector<int16_t>{0, 0, 1, 1, 0, 0}));
    codes = "QHX";
    ChooseByAssociation(1, codes, chosen, 5, list, shown);
    EXPECT_EQ(chosen, 4);  // QHX also found in characters 4-6, and it was shown least
    // No entry has the airline XYZ; the model half V40 alone leads to position 5.
    codes = "XYZV40";
    ChooseByAssociation(1, codes, chosen, 5, list, shown);
    EXPECT_EQ(chosen, 5);
    EXPECT_EQ(codes, "ZZZV40.AXBB");
}

TEST_F(ChooserTest, AnEmptyListChangesNothing) {
    QStringList list = {QString()};
    std::vector<int16_t> shown = {0};
    QString codes = "EU ";
    // With a count of 0 neither output is written, so the arbitrary 7 must survive.
    int16_t chosen = 7;
    ChooseByAssociation(2, codes, chosen, 0, list, shown);
    EXPECT_EQ(chosen, 7);
    EXPECT_EQ(codes, "EU ");
}

TEST_F(ChooserTest, SpecificAircraftIsFoundByItsBaseNameOrGivesOne) {
    UseAircraft({"QHXV20UR.AXBA", "ABCV30.AXBA", "ABCV30TR.AXBB"});
    // In this mode the setting decides and the codes are neither read for a match nor replaced,
    // even with a first argument of 1.
    Settings.Livery = 1;
    struct Case { QString setting; int16_t expected; };
    const Case cases[] = {
        {"/home/pat/aircraft/abcv30tr.axb", 3},
        {"ABCV30.AXB", 2},
        {"/elsewhere/NOTLISTED.AXB", 1},
        {"", 1},  // an empty name is in every entry
    };
    for (const Case& c : cases) {
        Settings.Aircraft = c.setting;
        // Starting at 2 shows that the fallback really writes 1 instead of keeping the old
        // position.
        int16_t index = 2;
        QString codes = "unchanged";
        ChooseAircraftIndex(1, codes, index);
        EXPECT_EQ(index, c.expected) << c.setting.toStdString();
        EXPECT_EQ(codes, "unchanged");
    }
}

TEST_F(ChooserTest, WithoutAssociationTheAircraftComeInListOrder) {
    UseAircraft({"QHXV20UR.AXBA", "ABCV30.AXBA", "ABCV30TR.AXBB"});
    // The index is input as well as output: each call steps on from the previous position, and
    // after 3 it wraps to 1, not to the blank slot 0.
    int16_t index = 0;
    std::vector<int16_t> seen;
    QString codes;
    for (int i = 0; i < 4; ++i) {
        ChooseAircraftIndex(0, codes, index);
        seen.push_back(index);
    }
    EXPECT_EQ(seen, (std::vector<int16_t>{1, 2, 3, 1}));
    UseAircraft({});
    ChooseAircraftIndex(2, codes, index);
    EXPECT_EQ(index, 1);  // the loader then flies its built-in picture
}

TEST_F(ChooserTest, TheBackgroundChoosesTheAircraftByCodes) {
    UseAircraft({"QHXV20UR.AXBA", "ABCV30.AXBA", "ABCV20TR.AXBB"});
    QString codes = "ABC";
    int16_t index = 0;
    ChooseAircraftIndex(1, codes, index);
    // Positions 2 and 3 both carry ABC with counters at 0, so the first is taken and its entry
    // replaces the codes.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(codes, "ABCV30.AXBA");
}

}  // namespace
