// SPDX-License-Identifier: MIT
// The product content keeps the shapes its readers rely on.
#include "product/content.h"

#include <QSet>
#include <QString>
#include <gtest/gtest.h>
#include <map>

namespace {

// Counts the non-null captions wherever they stand, so the number says nothing about gaps.
// ModelTableShape adds that check by requiring null in each slot from the count on.
int CaptionCount(const ModelRow& row) {
    int n = 0;
    for (const char* c : row.Captions) n += c != nullptr;
    return n;
}

TEST(ProductContent, FactLinesAndSlogans) {
    EXPECT_TRUE(QString(BuiltInFactLines[0]).startsWith("Orvane "));
    for (const char* line : BuiltInFactLines) {
        // When a line holds no blank, section returns the whole text as the first word, and the
        // size check below then fails it.
        const QString text(line);
        const QString first = text.section(' ', 0, 0);
        EXPECT_TRUE(first == kMakerName || first == "Lark" || first == "Tern" || first == "Ibis") << line;
        // Text must follow the name and its blank: "Lark " has 5 characters, which is not more
        // than 4 + 1, while "Lark x" passes.
        EXPECT_GT(text.size(), first.size() + 1) << line;
    }
    for (const char* slogan : BuiltInSlogans) EXPECT_FALSE(QString(slogan).isEmpty());
}

TEST(ProductContent, ModelTableShape) {
    // Per family: the caption counts of its codes, in table order.
    std::map<int, std::vector<int>> families;
    QSet<QString> codes;
    for (const ModelRow& row : ModelTable) {
        EXPECT_EQ(QString(row.Code).size(), 3) << row.Code;
        codes.insert(row.Code);
        families[row.Family].push_back(CaptionCount(row));
        // Captions must fill a row from the front. With a caption in slots 0 and 2 only, the count
        // is 2 and slot 2 fails here.
        for (int i = CaptionCount(row); i < 4; ++i) EXPECT_EQ(row.Captions[i], nullptr) << row.Code;
        if (row.Family != 0) {
            EXPECT_EQ(row.Code[0], kMakerModelInitial) << row.Code;
        }
    }
    // A set drops duplicates, so the sizes agree only if no model code appears twice.
    EXPECT_EQ(codes.size(), kModelRowCount);
    const std::map<int, std::vector<int>> expected = {
        {1, {1, 2}}, {2, {2}}, {3, {2}}, {4, {2}}, {5, {2}},
        {6, {2, 2, 1}}, {7, {3, 3, 1}}, {0, {4, 4, 1, 1, 1}},
    };
    // Comparing whole maps also catches a missing or an extra family. Rows added to the table, or
    // moved within a family so that the counts change order, need the expected lists changed too.
    EXPECT_EQ(families, expected);
    // Codes that share captions share all of them.
    EXPECT_STREQ(FindModelRow("V61")->Captions[1], FindModelRow("V62")->Captions[1]);
    EXPECT_STREQ(FindModelRow("V71")->Captions[2], FindModelRow("V72")->Captions[2]);
    EXPECT_STREQ(FindModelRow("VXA")->Captions[3], FindModelRow("VXB")->Captions[3]);
    EXPECT_STREQ(FindModelRow("VS5")->Captions[0], FindModelRow("VS7")->Captions[0]);
    // A code cut to two characters must find nothing, rather than a row whose code begins with it.
    EXPECT_EQ(FindModelRow("V2"), nullptr);
}

TEST(ProductContent, CodeTables) {
    QSet<QString> from;
    for (const CardCodeRow& row : CardCodeTable) {
        EXPECT_EQ(QString(row.ModelCode).size(), 3);
        EXPECT_EQ(QString(row.CardCode).size(), 3);
        from.insert(row.ModelCode);
    }
    // Model codes must be unique here; card codes are not collected, so several models may lead to
    // one card.
    EXPECT_EQ(from.size(), kCardCodeRowCount);

    QSet<QString> names;
    for (const ModelNameRow& row : ModelNameTable) {
        EXPECT_EQ(QString(row.Code).size(), 4) << row.Code;
        EXPECT_EQ(row.Code[0], kModelNamePrefix) << row.Code;
        // A name of exactly 18 characters still passes.
        EXPECT_LE(QString(row.Name).size(), 18) << row.Name;
        names.insert(row.Code);
    }
    EXPECT_EQ(names.size(), kModelNameRowCount);
}

TEST(ProductContent, CockpitFamilies) {
    QSet<QString> keys, rows;
    for (const CockpitFamilyRow& row : CockpitFamilyTable) {
        EXPECT_EQ(QString(row.Key).size(), 4);
        const int codes = QString(row.ModelCodes).size();
        EXPECT_TRUE(codes == 6 || codes == 9) << row.Key;
        keys.insert(row.Key);
        // The "|" keeps the two parts apart, so that "AB" with "C" and "A" with "BC" would count
        // as different rows.
        rows.insert(QString(row.Caption) + "|" + row.ModelCodes);
    }
    EXPECT_EQ(keys.size(), 7);
    EXPECT_EQ(rows.size(), 5);  // two pairs of keys share their row
    // Every key's cockpit named after its family gets the " flight deck" suffix.
    for (const CockpitFamilyRow& row : CockpitFamilyTable) {
        // One match is enough. The caption is put in upper case and the search is case-sensitive,
        // so a name with a small letter in CockpitModelNames could never match.
        bool named = false;
        for (const char* name : CockpitModelNames)
            named |= QString(row.Caption).toUpper().contains(name);
        EXPECT_TRUE(named) << row.Key;
    }
}

TEST(ProductContent, OperatorGroupsAndSites) {
    // One size per operator group, in table order; a further group needs an entry here, as the
    // loop indexes this array up to kOperatorGroupCount.
    const int sizes[] = {3, 2, 5};
    for (int g = 0; g < kOperatorGroupCount; ++g) {
        const OperatorGroup& group = OperatorGroups[g];
        EXPECT_EQ(QString(group.Prefix).size(), 4);
        EXPECT_EQ(group.CodeCount, sizes[g]);
        for (int i = 0; i < group.CodeCount; ++i) {
            // The assertion ends the test at the first unknown code, so later groups are not
            // looked at.
            ASSERT_NE(FindModelRow(group.Codes[i]), nullptr) << group.Codes[i];
            EXPECT_EQ(group.Codes[i][0], kMakerModelInitial);
        }
        // Each group needs at least one built-in fact line that begins with its prefix.
        bool hasFact = false;
        for (const char* line : BuiltInFactLines) hasFact |= QString(line).startsWith(group.Prefix);
        EXPECT_TRUE(hasFact) << group.Prefix;
    }
    for (const char* code : SecondSiteCodes) EXPECT_NE(FindModelRow(code), nullptr) << code;
}

}  // namespace
