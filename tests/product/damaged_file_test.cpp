// SPDX-License-Identifier: MIT
// Damaged and random data files never upset a reader: the loader, the airline names, the
// data cards, the captions and the slogans all give texts and nothing else happens.
#include "product/content.h"
#include "product_fixtures.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Runs every reader over the file in `folder` and checks what they must always hold.
void ReadEverything(const TempFolder& folder) {
    LoadFrom(folder.folder());
    ASSERT_GE(ProductData.FactLineCount, 1);
    ASSERT_LE(ProductData.FactLineCount, kMaxFactLines);

    QStringList codes = {"QHX", "   ", "", "A", "XXXX"};
    for (const CardCodeRow& row : CardCodeTable) codes << row.ModelCode;
    for (qsizetype i = 0; i + 3 <= ProductData.PairCodes.size() && codes.size() < 60; i += 5)
        codes << ProductData.PairCodes.mid(i, 3);
    for (const QString& code : codes) {
        AirlineName(code);
        for (int16_t units : {0, 1, -7}) DataCardText(code, units);
        int16_t family = -1;
        ModelCaption(code, family);
        EXPECT_GE(family, 0);
        EXPECT_LE(family, 7);
        EXPECT_GE(AnnotationState.CardKind, 0);
        EXPECT_LE(AnnotationState.CardKind, 4);
    }
    for (int i = 0; i < 5; ++i) NextSlogan();
}

// Lines that look almost right: fact lines, cards with odd fields, records cut anywhere.
QByteArray NearlyRightLine(std::mt19937& rng) {
    static const char* const parts[] = {
        "#", "#Orvane ", "#Lark ", "+", "+1", "+1V20", "+1V20;", ";", ";;;;;;;;;;;;", "73500",
        "-1e999", "99999999999999999999999999999999999999999", ".", "-", "--5", "1.2.3",
        "QHX", "AUR", "EU", "  60.12", "-123.11", "n", "Y", "S", "T", "1111111", "0000000",
        "     ", " ", "\t", "\xff\xfe", "\x00", "\xe9t\xe9", "Orvane", "+XXXX;a;b;c;d;e;f;g;h;i;j;k",
    };
    QByteArray line;
    const int n = std::uniform_int_distribution<int>(0, 8)(rng);
    for (int i = 0; i < n; ++i) {
        const char* p = parts[std::uniform_int_distribution<int>(0, std::size(parts) - 1)(rng)];
        line += p[0] == 0 ? QByteArray(1, '\0') : QByteArray(p);
    }
    return line;
}

QByteArray RandomFile(std::mt19937& rng) {
    QByteArray bytes;
    const int lines = std::uniform_int_distribution<int>(0, 60)(rng);
    static const char* const ends[] = {"\r\n", "\n", "\r", "", "\n\r"};
    for (int i = 0; i < lines; ++i) {
        if (rng() % 4 == 0) {
            const int n = std::uniform_int_distribution<int>(0, 120)(rng);
            for (int k = 0; k < n; ++k) bytes += char(rng() & 0xFF);
        } else {
            bytes += NearlyRightLine(rng);
        }
        bytes += ends[rng() % std::size(ends)];
    }
    return bytes;
}

TEST(DamagedDataFile, HandMadeDamage) {
    ResetProductState();
    TempFolder folder;
    QByteArray longLine = "+1V20;" + QByteArray(300'000, '9') + ";Lark;" + QByteArray(50'000, ';');
    const QByteArray files[] = {
        QByteArray(),
        QByteArray("\r\n\r\n\n\r"),
        QByteArray(4096, '\0'),
        QByteArray("#Orvane no line end at all"),
        QByteArray("+1V20;x;Lark 200;73500") + QByteArray(100'000, 'x'),  // one line, no end
        longLine,
        QByteArray("#\r\n+\r\n+1\r\n+1V\r\n+1V20\r\n;\r\nQ\r\nQH\r\nQHX\r\nAUR\r\n"),
        QByteArray("+1V20;;;1e38;1e39;-1e40;99999999999999999999;-0;-0.00001;\xff\xfe"),
        QByteArray("#\xff\xfe\x80\x81\r\n\x80\x81\x82\x83\x84\x85\r\n"),
    };
    for (const QByteArray& bytes : files) {
        WriteFixture(folder.file("orvane.dat"), bytes);
        ReadEverything(folder);
    }
    // A folder in the place of the file, and a file that vanishes after loading.
    TempFolder odd;
    QDir().mkpath(odd.file("orvane.dat"));
    ReadEverything(odd);
    WriteFixture(folder.file("orvane.dat"), "#Orvane here\r\nAUREU\r\n");
    LoadFrom(folder.folder());
    QFile::remove(folder.file("orvane.dat"));
    EXPECT_EQ(AirlineName("AUR"), "");
    DataCardText("V20", 0);
}

TEST(DamagedDataFile, RandomFiles) {
    std::mt19937 rng(20240607);
    TempFolder folder;
    for (int i = 0; i < 200; ++i) {
        ResetProductState();
        WriteFixture(folder.file("orvane.dat"), RandomFile(rng));
        ReadEverything(folder);
    }
}

}  // namespace
