// SPDX-License-Identifier: MIT
// Rounding, the lenient number reader and the number texts.
#include "common/fixtures.h"
#include "core/numbers.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <gtest/gtest.h>

TEST(Numbers, RoundHalfEvenAndSaturation) {
    struct Row { double v; int32_t want; };
    const Row rows[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7.0, 7}, {0.0, 0},
        {1e12, std::numeric_limits<int32_t>::max()}, {-1e12, std::numeric_limits<int32_t>::min()},
        {std::nan(""), 0},
    };
    for (const Row& r : rows) EXPECT_EQ(RoundHalfEven(r.v), r.want) << r.v;
    EXPECT_EQ(RoundToInt16(40000.0), 32767);
    EXPECT_EQ(RoundToInt16(-40000.0), -32768);
    EXPECT_EQ(RoundToInt16(32767.5), 32767);  // rounds to 32768, then saturates
    EXPECT_EQ(RoundToInt16(-32768.5), -32768);
    EXPECT_EQ(RoundToInt16(-3.5), -4);
}

TEST(Numbers, LenientReader) {
    struct Row { const char* text; double want; };
    const Row rows[] = {
        {"", 0}, {"abc", 0}, {"12abc", 12}, {" 1 2 . 5 ", 12.5}, {"\t-3\n", -3},
        {"+4", 4}, {"-.5", -0.5}, {".5", 0.5}, {"5.", 5}, {"1.2.3", 1.2},
        {"1e3", 1}, {"1,5", 1}, {"--1", 0}, {"-", 0}, {".", 0}, {"-.", 0}, {"- 2", -2},
        {"0.01", 0.01}, {"10000", 10000}, {"007", 7}, {"43.37xyz", 43.37}, {"x12", 0},
    };
    for (const Row& r : rows) EXPECT_DOUBLE_EQ(ReadNumber(QString::fromLatin1(r.text)), r.want) << r.text;

    QString huge = QStringLiteral("1") + QString(400, u'0');
    EXPECT_EQ(ReadNumber(huge), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadNumber(u'-' + huge), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadNumber(QStringLiteral("0.") + QString(400, u'0') + u'1'), 0.0);
    EXPECT_EQ(ReadSingle(huge), std::numeric_limits<float>::max());
    EXPECT_EQ(ReadSingle(QStringLiteral("1e50")), 1.0f);
    EXPECT_EQ(ReadSingle(QStringLiteral("0.1")), 0.1f);
}

TEST(Numbers, ReaderIgnoresTheLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    EXPECT_DOUBLE_EQ(ReadNumber(QStringLiteral("1.5")), 1.5);
    EXPECT_DOUBLE_EQ(ReadNumber(QStringLiteral("1,5")), 1.0);
    EXPECT_EQ(ShortestRealText(0.5f), QStringLiteral("0.5"));
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!german) GTEST_SKIP() << "no German locale installed; checked in the C locale only";
}

TEST(Numbers, Texts) {
    EXPECT_EQ(IntegerText(20), QStringLiteral("20"));
    EXPECT_EQ(IntegerText(-3), QStringLiteral("-3"));
    EXPECT_EQ(IntegerText(0), QStringLiteral("0"));

    struct Row { float v; const char* shortest; const char* blank; const char* bare; };
    const Row rows[] = {
        {0.5f, "0.5", " 0.5", " .5"},
        {1.0f, "1", " 1", " 1"},
        {0.01f, "0.01", " 0.01", " .01"},
        {10000.0f, "10000", " 10000", " 10000"},
        {-0.5f, "-0.5", "-0.5", "-.5"},
        {-0.25f, "-0.25", "-0.25", "-.25"},
        {0.0f, "0", " 0", " 0"},
        {-0.0f, "0", " 0", " 0"},
        {43.37f, "43.37", " 43.37", " 43.37"},
        {1.22f, "1.22", " 1.22", " 1.22"},
        {-150.0f, "-150", "-150", "-150"},
        {5.5f, "5.5", " 5.5", " 5.5"},
        {-1.0f, "-1", "-1", "-1"},
        {1e-7f, "0.0000001", " 0.0000001", " .0000001"},
        {1e30f, "1000000000000000000000000000000", " 1000000000000000000000000000000",
         " 1000000000000000000000000000000"},
        {123456789.0f, "123456790", " 123456790", " 123456790"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ShortestRealText(r.v), QString::fromLatin1(r.shortest)) << r.v;
        EXPECT_EQ(BlankSignedText(r.v), QString::fromLatin1(r.blank)) << r.v;
        EXPECT_EQ(BlankSignedText(r.v, true), QString::fromLatin1(r.bare)) << r.v;
    }
}

namespace {
// Fewest significant digits (1..9) with which a float reads back to itself.
int ShortestDigits(float v) {
    for (int p = 1; p <= 9; ++p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, double(v));
        if (std::strtof(buf, nullptr) == v) return p;
    }
    return 9;
}
int SignificantDigits(const QString& text) {
    QString d;
    for (QChar c : text)
        if (c.isDigit()) d += c;
    while (d.startsWith(u'0')) d.remove(0, 1);
    while (d.endsWith(u'0')) d.chop(1);
    return int(d.size());
}
}  // namespace

TEST(Numbers, ShortestTextReadsBackExactly) {
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");  // for the snprintf/strtof reference only
    std::mt19937 gen(12345);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        uint32_t u = bits(gen);
        float v;
        std::memcpy(&v, &u, sizeof v);
        if (!std::isfinite(v) || v == 0.0f) continue;
        QString text = ShortestRealText(v);
        ASSERT_FALSE(text.contains(u'e')) << text.toStdString();
        ASSERT_EQ(ReadSingle(text), v) << text.toStdString();
        ASSERT_EQ(SignificantDigits(text), ShortestDigits(v)) << text.toStdString();
        QString bare = BlankSignedText(v, true);
        ASSERT_EQ(ReadSingle(bare), v) << bare.toStdString();
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}
