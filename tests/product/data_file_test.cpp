// SPDX-License-Identifier: MIT
// Finding and reading "orvane.dat", and the airline names.
#include "product_fixtures.h"
#include "common/outside_files.h"
#include "product/content.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The two blanks are column 19 and the site kind; the flags set the first two families.
const QString kAur = Record("AUR", "EU", "60.12", "11.05", ' ', ' ', "1100000", "Aurora Nordic");
// The blanks after the name are there on purpose: AirlineNames expects them to be trimmed.
const QString kSol = Record("SOL", "SA", "-23.26", "-46.28", 'n', 'Y', "0011000", "Solara Linhas Aereas  ");

class DataFileTest : public ::testing::Test {
protected:
    // ProductData and AnnotationState are global, so without this reset pairs loaded by one test
    // would still be there in the next.
    void SetUp() override { ResetProductState(); }
    TempFolder main, second;
};

QStringList BuiltIns() {
    QStringList lines;
    for (const char* line : BuiltInFactLines) lines << line;
    return lines;
}

// Fact lines are numbered from 1 to FactLineCount, both included; slot 0 is not read.
QStringList FactLines() {
    QStringList lines;
    for (int i = 1; i <= ProductData.FactLineCount; ++i) lines << ProductData.FactLines[i];
    return lines;
}

TEST_F(DataFileTest, TheLaterFileWinsAndEqualTimesKeepTheMainFolders) {
    const QString a = WriteDataFile(main.folder(), {"#Orvane main"});
    const QString b = WriteDataFile(second.folder(), {"#Orvane second"});
    struct Case { qint64 mainTime, secondTime; QString expected; } cases[] = {
        {1000000, 2000000, b},
        {2000000, 1000000, a},
        {1500000, 1500000, a},
    };
    // Both files stay in place and only their times change. Setting the times explicitly keeps the
    // result from depending on how fast the files were written.
    for (const Case& c : cases) {
        SetModified(a, c.mainTime);
        SetModified(b, c.secondTime);
        LoadFrom(main.folder(), second.folder());
        EXPECT_EQ(ProductData.Path, c.expected) << c.mainTime << " " << c.secondTime;
        // The text proves that the winning file was also the one read, not just the one named in
        // Path.
        EXPECT_EQ(ProductData.FactLines[1], c.expected == a ? "Orvane main" : "Orvane second");
    }
}

TEST_F(DataFileTest, OnlyTheSecondFolderHoldsTheFile) {
    const QString b = WriteDataFile(second.folder(), {"#Orvane second", kAur});
    LoadFrom(main.folder(), second.folder());
    EXPECT_EQ(ProductData.Path, b);
    EXPECT_EQ(ProductData.PairCodes, "AUREU");
    // A second folder written without its closing "/" is still looked into.
    ResetProductState();
    // path() lacks the closing "/" that folder() has. The reset just before emptied Path, so a
    // match can only come from this load.
    LoadFrom(main.folder(), second.path());
    EXPECT_EQ(ProductData.Path, b);
}

TEST_F(DataFileTest, TheFileNameIsFoundInAnyLetterCase) {
    const QString path = WriteDataFile(main.folder(), {"#Orvane upper"}, "\r\n", "ORVANE.DAT");
    LoadFrom(main.folder());
    // Path keeps the spelling found in the folder, not the lower-case name.
    EXPECT_EQ(ProductData.Path, path);
    EXPECT_EQ(ProductData.FactLines[1], "Orvane upper");
}

TEST_F(DataFileTest, NoFileGivesTheBuiltInFactLinesAndKeepsThePairs) {
    LoadFrom(main.folder());
    EXPECT_TRUE(ProductData.Path.isEmpty());
    EXPECT_EQ(FactLines(), BuiltIns());
    EXPECT_TRUE(ProductData.PairCodes.isEmpty());

    // Pairs of an earlier show start stay when a later one finds no file.
    WriteDataFile(second.folder(), {kAur});
    LoadFrom(main.folder(), second.folder());
    EXPECT_EQ(ProductData.PairCodes, "AUREU");
    // Leaving out the second argument empties SecondAcPath, so the file written above is out of
    // reach. Path is cleared by this load, but the pairs are not.
    LoadFrom(main.folder());
    EXPECT_TRUE(ProductData.Path.isEmpty());
    EXPECT_EQ(ProductData.PairCodes, "AUREU");
}

TEST_F(DataFileTest, RecordsWithoutFactLinesStillFillThePairs) {
    WriteDataFile(main.folder(), {kAur, kSol});
    LoadFrom(main.folder());
    // The built-in lines stand in whenever no "#" line was read, even though a file was found.
    EXPECT_EQ(FactLines(), BuiltIns());
    EXPECT_EQ(ProductData.PairCodes, "AUREUSOLSA");
}

TEST_F(DataFileTest, EachRecordLineGivesItsFirstFiveCharacters) {
    WriteDataFile(main.folder(), {
        "#Orvane first",
        "#",
        "+1V20;OV-20;Lark 200;73500",
        "     blank start, no pair",
        "",
        "ABC",
        kAur,
        "#Lark late fact line",
    });
    LoadFrom(main.folder());
    EXPECT_EQ(FactLines(), QStringList({"Orvane first", "", "Lark late fact line"}));
    // The three-character line is skipped: it would shift every later record by two.
    EXPECT_EQ(ProductData.PairCodes, "+1V20AUREU");
}

// Lines of one to four characters hold no whole pair: each is skipped, the records behind
// it keep their own airline and region, and the file's name is said once on stderr.
TEST_F(DataFileTest, ShortRecordLinesAreSkippedAndTheLaterPairsKeepTheirPlace) {
    struct Case { QStringList lines; QString pairs; } cases[] = {
        {{"A", kAur, kSol}, "AUREUSOLSA"},
        {{kAur, "AB", kSol}, "AUREUSOLSA"},
        {{kAur, "ABC", "ABCD", kSol}, "AUREUSOLSA"},
        {{kAur, kSol, "XYZE"}, "AUREUSOLSA"},
        {{kAur, "ABCDE", kSol}, "AUREUABCDESOLSA"},  // five characters are a whole pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        ResetProductState();
        WriteDataFile(main.folder(), c.lines);
        LoadFrom(main.folder());
        EXPECT_EQ(ProductData.PairCodes, c.pairs);
    }
    TempFolder once;
    const QString path = WriteDataFile(once.folder(), {"AB", kAur, "CD"});
    ::testing::internal::CaptureStderr();
    LoadFrom(once.folder());
    LoadFrom(once.folder());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ProductData.PairCodes, "AUREU");
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(path.toStdString()), std::string::npos) << said;
}

// A data file that is no file to read (larger than memory, a named pipe, a link to one)
// gives the built-in fact lines and no pairs, at once, and the airline lookup finds nothing.
TEST_F(DataFileTest, ADataFileThatCannotBeReadGivesTheBuiltInFactLines) {
    const BlockingWatch watch(20);
    for (OutsideKind kind : kOutsideKinds) {
        SCOPED_TRACE(OutsideKindName(kind));
        ResetProductState();
        ASSERT_TRUE(MakeOutsideFile(kind, main.file("orvane.dat"), ("#Orvane fact\r\n" + kAur + "\r\n").toLatin1()));
        const int64_t before = BytesReadSoFar();
        LoadFrom(main.folder());
        EXPECT_EQ(FactLines(), BuiltIns());
        EXPECT_TRUE(ProductData.PairCodes.isEmpty());
        EXPECT_TRUE(AirlineName("AUR").isEmpty());
        EXPECT_LT(BytesReadSoFar() - before, 1 << 20);
    }
}

TEST_F(DataFileTest, FactLinesBeyondTheTwentyFifthAreDropped) {
    QStringList lines;
    for (int i = 1; i <= 30; ++i) lines << QString("#Orvane fact %1").arg(i);
    // A record after the surplus fact lines shows that reading goes on once the limit is reached.
    lines << kAur;
    WriteDataFile(main.folder(), lines);
    LoadFrom(main.folder());
    // Asserted, so that slot 25 is looked at only when it was filled.
    ASSERT_EQ(ProductData.FactLineCount, 25);
    EXPECT_EQ(ProductData.FactLines[1], "Orvane fact 1");
    EXPECT_EQ(ProductData.FactLines[25], "Orvane fact 25");
    EXPECT_EQ(ProductData.PairCodes, "AUREU");
}

TEST_F(DataFileTest, LinesEndAtCarriageReturnsLineFeedsOrBoth) {
    // Empty lines give no fact line, so these cases show that texts are neither joined nor lost,
    // not how many lines were counted. The third and later ones also end without a line end.
    struct Case { QByteArray bytes; QStringList lines; } cases[] = {
        {"#a\r\n#b\r\n", {"a", "b"}},
        {"#a\n#b\n", {"a", "b"}},
        {"#a\r#b", {"a", "b"}},
        {"#a\r\n\r\n#b", {"a", "b"}},
        {"#a\n\r#b", {"a", "b"}},  // LF then a lone CR: an empty line between
    };
    for (const Case& c : cases) {
        WriteFixture(main.file("orvane.dat"), c.bytes);
        LoadFrom(main.folder());
        EXPECT_EQ(FactLines(), c.lines) << c.bytes.toStdString();
    }
}

TEST_F(DataFileTest, AirlineNames) {
    EXPECT_EQ(AirlineName("QHX"), "");  // no data file
    WriteDataFile(main.folder(), {
        "#AUR is no record",
        kAur,
        Record("AUR", "EU", "1.00", "1.00", ' ', ' ', "0000000", "Second Aurora"),
        kSol,
        Record("SHT", "EU", "60.12", "11.05", ' ', ' ', "1100000", "").left(27),  // ends before 29
        Record("LOW", "EU", "60.12", "11.05", ' ', ' ', "1100000", " lower case"),
    });
    LoadFrom(main.folder());
    // QHX has no record in this file and still gets a name, though it had none before a file was
    // loaded. Of the two AUR records the first one wins. "#AU" matches the start of a fact line,
    // which must not be taken for a record.
    struct Case { const char* code; const char* name; } cases[] = {
        {"QHX", "Orvane"},
        {"AUR", "Aurora Nordic"},
        {"SOL", "Solara Linhas Aereas"},
        {"SHT", ""},
        {"low", ""},   // codes compare case-sensitively
        {"LOW", "lower case"},
        {"XYZ", ""},
        {"   ", ""},
        {"#AU", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(AirlineName(c.code), c.name) << c.code;
}

TEST_F(DataFileTest, RecordColumnsPadShortLines) {
    EXPECT_EQ(kAur, "AUREU 60.12  11.05  1100000 Aurora Nordic");
    // Columns count from 1, so column 6 is the sixth character and the blank that right-aligns the
    // latitude is included.
    EXPECT_EQ(RecordColumns(kAur, 6, 6), " 60.12");
    EXPECT_EQ(RecordColumns(kAur, 21, 7), "1100000");
    EXPECT_EQ(RecordColumns("AB", 2, 4), "B   ");
    // A start beyond the end still gives the full width in blanks, so callers can compare or index
    // the result without checking the line's length.
    EXPECT_EQ(RecordColumns("AB", 30, 2), "  ");
}

TEST_F(DataFileTest, DefaultsSetTheVersionText) {
    // Emptied first, so that the text checked below must come from SetProductDefaults.
    VersionText.clear();
    SetProductDefaults();
    EXPECT_EQ(VersionText, kVersionText);
    EXPECT_FALSE(VersionText.isEmpty());
}

}  // namespace
