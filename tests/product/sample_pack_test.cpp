// SPDX-License-Identifier: MIT
// The sample "orvane.dat" of the sample pack gives every reader something to show.
#include "core/numbers.h"
#include "product/content.h"
#include "product_fixtures.h"

#include <QFileInfo>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// degrees.minutes: the minutes part must be a real number of minutes.
bool IsDegreesMinutes(double v, double limit) {
    const double a = std::fabs(v), minutes = std::round((a - std::floor(a)) * 100.0);
    return a <= limit && minutes < 60.0;
}

TEST(SamplePack, DataFileServesEveryReader) {
    TempFolder pack;
    const QString made = MakeSamplePack(pack.path());
    if (made == "not built") GTEST_SKIP() << "vo-make-samples is not built";
    ASSERT_EQ(made.toStdString(), "");
    ResetProductState();
    LoadFrom(pack.folder() + "aircraft/");
    ASSERT_FALSE(ProductData.Path.isEmpty());
    ASSERT_GE(ProductData.FactLineCount, 10);
    EXPECT_TRUE(ProductData.FactLines[1].startsWith("Orvane "));

    // The airlines and models of the sample aircraft have names and cards.
    for (const char* airline : {"QHX", "XAV", "ZNR", "QMS", "XKL", "ZPV", "STR", "PDL"})
        EXPECT_FALSE(AirlineName(airline).isEmpty()) << airline;
    for (const CardCodeRow& row : CardCodeTable) {
        AnnotationState.CardKind = 3;  // the remark, which only a card has
        EXPECT_TRUE(DataCardText(row.ModelCode, 0).contains(" - ")) << row.ModelCode;
    }

    // Every record: a real position, flags of 0 and 1; every family and site kind is there;
    // the background regions of the pack have their airlines.
    QStringList lines;
    ASSERT_TRUE(ReadDataFileLines(ProductData.Path, lines));
    QString families(7, '0'), sites, regions;
    int records = 0;
    for (const QString& line : lines) {
        if (line.startsWith('#') || line.startsWith('+')) {
            EXPECT_EQ(records, 0) << "fact and card lines come before the records";
            continue;
        }
        ++records;
        EXPECT_TRUE(IsDegreesMinutes(ReadNumber(RecordColumns(line, 6, 6)), 90)) << line.toStdString();
        EXPECT_TRUE(IsDegreesMinutes(ReadNumber(RecordColumns(line, 12, 7)), 180)) << line.toStdString();
        const QString flags = RecordColumns(line, 21, 7);
        for (int f = 0; f < 7; ++f) {
            EXPECT_TRUE(flags[f] == '0' || flags[f] == '1') << line.toStdString();
            if (flags[f] == '1' && RecordColumns(line, 19, 1) != "n") families[f] = '1';
        }
        sites += RecordColumns(line, 20, 1);
        regions += RecordColumns(line, 4, 2) + " ";
        EXPECT_FALSE(RecordColumns(line, 29, 60).trimmed().isEmpty()) << line.toStdString();
    }
    EXPECT_EQ(families, "1111111");
    for (const char* kind : {"Y", "S", "T"}) EXPECT_TRUE(sites.contains(kind)) << kind;
    for (const char* region : {"ME", "AL", "NA", "NE", "DS", "PA"})
        EXPECT_TRUE(regions.contains(QString(region) + " ")) << region;
}

}  // namespace
