// SPDX-License-Identifier: MIT
// Data cards, model captions and the slogan rotation.
#include "core/paths.h"
#include "product/content.h"
#include "product_fixtures.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// A card text as the desktop's locale writes it: its decimal separator in place of ".".
QString OnThisDesktop(QString text) { return text.replace('.', QLocale::system().decimalPoint()); }

const QStringList kCardFile = {
    "#Orvane Aircraft for the airlines of the world",
    "+1V20;OV-20;Lark 200;73500;77000;150;;5700;;The best-selling Orvane",
    "#Lark A fact line between the cards",
    "+1V12;OV-12;Lark 120;64000;;125;0;5000;0;",
    "+1V6F;OV-6F;Ibis 600F;233000;;65000;70000;7400",
    "+1VXF;OV-XF;Whale;155000;;47000",
    Record("AUR", "EU", "60.12", "11.05", ' ', ' ', "1100000", "Aurora Nordic"),
    "+1V30;OV-30;Lark 300;89000;97000;185;230;5900;7400;Behind an airline record",
};

class CaptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProductState();
        SeedRandom(12345);
        WriteDataFile(folder.folder(), kCardFile);
        LoadFrom(folder.folder());
    }
    // Card text of the given kind: the card kind before the call is set so the call makes it.
    QString CardOfKind(const char* model, int16_t kind, int16_t units) {
        AnnotationState.CardKind = static_cast<int16_t>(kind - 1);
        return DataCardText(model, units);
    }
    TempFolder folder;
};

TEST_F(CaptionsTest, CardFiguresInMetricAndUsUnits) {
    struct Case { const char* model; int16_t kind, units; const char* text; } cases[] = {
        {"V20", 1, 0, "Lark 200 - MTOW 73.5 to 77 tonnes"},
        {"V20", 1, 1, "Lark 200 - MTOW 162000 to 169800 lb"},
        {"V20", 2, 0, "Lark 200 - Typical capacity 150 seats"},
        {"V20", 3, 0, "Lark 200 - Range 5700 km"},
        {"V20", 3, 1, "Lark 200 - Range 3100 nm"},
        {"V20", 4, 0, "Lark 200 - The best-selling Orvane"},
        // An upper field "0": capacity still shows it, mass and range leave it out.
        {"V12", 1, 0, "Lark 120 - MTOW 64 tonnes"},
        {"V12", 2, 1, "Lark 120 - Typical capacity 125 to 0 seats"},
        {"V12", 3, 0, "Lark 120 - Range 5000 km"},
        {"V12", 4, 0, "Lark 120 - "},
        // Freighters (card codes ending in "F") give their payload as masses.
        {"V6F", 2, 0, "Ibis 600F - Typical payload 65 to 70 tonnes"},
        {"V6F", 2, 1, "Ibis 600F - Typical payload 143300 to 154300 lb"},
        {"VXB", 2, 0, "Whale - Typical payload 47 tonnes"},
        {"VXA", 4, 0, "Whale - "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardOfKind(c.model, c.kind, c.units), OnThisDesktop(c.text)) << c.model << " kind " << c.kind;
}

TEST_F(CaptionsTest, EmptyFiguresReadAsZero) {
    WriteDataFile(folder.folder(), {"+1V20;;Empty figures;;;;;;;"});
    LoadFrom(folder.folder());
    EXPECT_EQ(CardOfKind("V20", 1, 0), "Empty figures - MTOW 0 tonnes");
    EXPECT_EQ(CardOfKind("V20", 2, 0), "Empty figures - Typical capacity 0 seats");
    EXPECT_EQ(CardOfKind("V20", 3, 1), "Empty figures - Range 0 nm");
    // A card line cut short after its code: every field is empty.
    WriteDataFile(folder.folder(), {"+1V20"});
    LoadFrom(folder.folder());
    EXPECT_EQ(CardOfKind("V20", 1, 1), " - MTOW 0 lb");
    EXPECT_EQ(CardOfKind("V20", 4, 1), " - ");
}

TEST_F(CaptionsTest, FourSuccessiveCardsCycleThroughTheKinds) {
    const QString expected[] = {
        "Lark 200 - MTOW 73.5 to 77 tonnes", "Lark 200 - Typical capacity 150 seats",
        "Lark 200 - Range 5700 km", "Lark 200 - The best-selling Orvane",
    };
    for (int round = 0; round < 2; ++round)
        for (const QString& text : expected) EXPECT_EQ(DataCardText("V20", 0), OnThisDesktop(text));
    // The kind is shared by every caller: a card made for a caption moves it on as well.
    int16_t family = 0;
    for (int i = 0; i < 3; ++i) ModelCaption("V20", family);
    EXPECT_EQ(AnnotationState.CardKind, 3);
    EXPECT_EQ(DataCardText("V20", 0), OnThisDesktop(expected[3]));
}

TEST_F(CaptionsTest, NoCardGivesASlogan) {
    // "XYZ" is no entry of the card-code list ("XXX"); V30's card stands after the first
    // airline record; V40 has no card line at all.
    EXPECT_EQ(CardCodeFor("XYZ"), "XXX");
    EXPECT_EQ(CardCodeFor("VXB"), "VXF");
    EXPECT_EQ(CardCodeFor("V2"), "XXX");
    for (const char* model : {"XYZ", "V30", "V40"}) {
        ResetProductState();
        LoadFrom(folder.folder());
        EXPECT_EQ(DataCardText(model, 0), "Aircraft for the airlines of the world") << model;
        EXPECT_EQ(AnnotationState.CardKind, 0);
    }
    // Without a data file every card is a slogan too.
    ResetProductState();
    TempFolder empty;
    LoadFrom(empty.folder());
    EXPECT_EQ(DataCardText("V20", 1), QString(BuiltInFactLines[0]).mid(7));
}

TEST_F(CaptionsTest, ModelCaptionsGiveTheFamilyAndEachCandidate) {
    int16_t family = -1;
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        AnnotationState.CardKind = 0;  // the card candidate is always the mass line
        seen.insert(ModelCaption("V12", family));
        EXPECT_EQ(family, 1);
    }
    EXPECT_EQ(seen, QSet<QString>({ModelTable[1].Captions[0], ModelTable[1].Captions[1],
                                   "Lark 120 - MTOW 64 tonnes"}));
    // A code outside the table: family 0, and its card, or a slogan without one.
    ModelCaption("XYZ", family);
    EXPECT_EQ(family, 0);
    ModelCaption("VS5", family);
    EXPECT_EQ(family, 0);
    ModelCaption("V75", family);
    EXPECT_EQ(family, 7);
}

// The card number forms and a card read from a file, with the desktop's decimal separator
// `point`; neither the program's default locale nor the C library's changes them.
void CheckCardForms(const QString& point) {
    QTemporaryDir locales;
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german) {
        QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.path() + "/de_DE.UTF-8"});
        qputenv("LOCPATH", locales.path().toLocal8Bit());
        german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    if (german) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        EXPECT_STREQ(buffer, "1,5");  // the C library's locale is live
    } else {
        std::printf("note: no German C locale could be made; only Qt's default locale is German\n");
    }
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));  // other digits and separator

    struct Case { float v; const char* text; } cases[] = {
        {73.5f, "73.5"}, {77.0f, "77"}, {162000.0f, "162000"}, {1234567.0f, "1234567"},
        {0.0001f, "0.0001"}, {0.1f, "0.1"}, {1.25f, "1.25"}, {-0.0f, "0"}, {0.0f, "0"},
        {-3.5f, "-3.5"}, {5700.0f, "5700"}, {1234.5678f, "1234.568"}, {1.5e10f, "1.5e+10"},
    };
    for (const Case& c : cases) EXPECT_EQ(CardNumberText(c.v), QString(c.text).replace('.', point)) << c.v;

    ResetProductState();
    TempFolder folder;
    WriteDataFile(folder.folder(), kCardFile);
    LoadFrom(folder.folder());
    EXPECT_EQ(DataCardText("V20", 0), "Lark 200 - MTOW 73" + point + "5 to 77 tonnes");
    WriteDataFile(folder.folder(), {"+1V20;;Lark 200;73500,5"});
    EXPECT_EQ(DataCardText("V20", 0), "Lark 200 - Typical capacity 0 seats");
    AnnotationState.CardKind = 0;
    // The file's "," is no decimal point, on any desktop.
    EXPECT_EQ(DataCardText("V20", 0), "Lark 200 - MTOW 73" + point + "5 tonnes");

    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_ALL, "C");
    qunsetenv("LOCPATH");
}

TEST(CardNumberText, GeneralFormWithTheDesktopsDecimalSeparator) {
    CheckCardForms(QLocale::system().decimalPoint());
}

TEST(CardNumberText, AGermanDesktopWritesDecimalCommas) {
    // Qt reads the desktop's locale once per process, so the program runs this test again
    // in a German session (the variables a German desktop sets).
    if (QLocale::system().language() == QLocale::German) {
        EXPECT_EQ(QLocale::system().decimalPoint(), ",");
        CheckCardForms(",");
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "de_DE.UTF-8");
    env.insert("LC_ALL", "de_DE.UTF-8");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CardNumberText.AGermanDesktopWritesDecimalCommas"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
}

// The texts that the rotation gives after its first, collected over one round.
QStringList OneRound(int length) {
    QStringList texts;
    for (int i = 0; i < length; ++i) texts << NextSlogan();
    return texts;
}

QStringList PoolWithout(const QStringList& factLines) {
    QStringList pool;
    for (int i = 1; i < kSloganCount; ++i) pool << BuiltInSlogans[i];
    for (int i = 1; i < factLines.size(); ++i)
        if (factLines[i].startsWith("Orvane")) pool << factLines[i].mid(7);
    return pool;
}

TEST(SloganRotation, FirstFactLineThenEveryPoolTextOnceThenTheSameOrder) {
    ResetProductState();
    SeedRandom(99);
    LoadFrom(QString());  // no data file: the built-in fact lines
    QStringList facts;
    for (const char* f : BuiltInFactLines) facts << f;
    const QStringList pool = PoolWithout(facts);
    ASSERT_EQ(pool.size(), 13);  // ten slogans and three fact lines of the maker

    EXPECT_EQ(NextSlogan(), facts[0].mid(7));
    const QStringList first = OneRound(pool.size());
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()), QSet<QString>(pool.begin(), pool.end()));
    EXPECT_EQ(NextSlogan(), facts[0].mid(7));
    EXPECT_EQ(OneRound(pool.size()), first);
}

// Writes the fact lines as a data file, loads it, and checks that every round of the
// rotation gives each text of the new pool once.
void ExpectRoundsOver(const TempFolder& folder, const QStringList& facts) {
    QStringList lines;
    for (const QString& f : facts) lines << "#" + f;
    WriteDataFile(folder.folder(), lines);
    LoadFrom(folder.folder());
    QStringList pool = PoolWithout(facts);
    pool << facts[0].mid(7);
    for (int round = 0; round < 3; ++round) {
        const QStringList texts = OneRound(pool.size());
        EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()), QSet<QString>(pool.begin(), pool.end()))
            << "pool of " << pool.size() << ", round " << round;
    }
}

TEST(SloganRotation, ALaterShowStartWithAnotherPoolSizeStaysInRange) {
    ResetProductState();
    SeedRandom(7);
    TempFolder folder;
    LoadFrom(folder.folder());  // the built-in fact lines
    EXPECT_EQ(NextSlogan(), QString(BuiltInFactLines[0]).mid(7));
    OneRound(5);

    QStringList big = {"Orvane One"};
    for (int i = 2; i <= 20; ++i) big << QString("Orvane Fact %1").arg(i);
    ExpectRoundsOver(folder, big);  // the pool grows: its new texts join the order
    ExpectRoundsOver(folder, {"Orvane Small", "Lark Not a slogan", "Orvane Two"});
    ExpectRoundsOver(folder, {"Orvane Big", "Orvane Two", "Orvane Three", "Tern Four"});
}

}  // namespace
