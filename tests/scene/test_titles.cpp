// SPDX-License-Identifier: MIT
// Titles: the "#" cut, the framed caption, the rule and its width, where the text starts,
// the colour pair against the tile, fonts with their fallbacks, and shadowed lines.
#include "scene/titles.h"

#include "core/numbers.h"
#include "host/startup.h"
#include "platform/show_surfaces.h"
#include "platform/system.h"
#include "scene/test_sprites_helpers.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr Colour kGround = RGB(10, 90, 20);
constexpr Colour kShadow = RGB(1, 2, 3);

class Titles : public ::testing::Test {
protected:
    void SetUp() override {
        saved = Settings;
        savedRunMode = RunMode;
        savedTile = tile;
        RunMode = kRunDemo;
        Settings.TitleFont = QStringLiteral("Arial");
        TitleFontSize = 13.5f;
        TwipsPerPixelY = 15;
        DisplayWidth = 1000;
        FramedCaption.clear();
    }
    void TearDown() override {
        Settings = saved;
        RunMode = savedRunMode;
        tile = savedTile;
    }

    // The title drawn on a fresh w x 600 surface; status and rule row are kept.
    Surface Drawn(const QString& text, int w = 1000) {
        Surface s = Filled(w, 600, kGround);
        status = 0;
        DrawTitle(s, ruleY, text, kTitleGold, kShadow, status);
        return s;
    }

    // Rows of column x that hold colour c.
    static int RowsOf(const Surface& s, int x, Colour c) {
        int n = 0;
        for (int y = 0; y < Height(s); ++y) n += GetPixel(s, x, y) == c;
        return n;
    }

    // The first column of row y that holds colour c, -1 when none does.
    static int FirstColumnOf(const Surface& s, int y, Colour c) {
        for (int x = 0; x < Width(s); ++x)
            if (GetPixel(s, x, y) == c) return x;
        return -1;
    }

    static int TitleTextWidth(const QString& text) {
        Surface s = Filled(10, 10, kGround);
        SetFont(s, QStringLiteral("Arial"), 13.5, false);
        return TextWidth(s, text);
    }

    SettingsRecord saved;
    int16_t savedRunMode = 0;
    Surface savedTile;
    int32_t ruleY = 0;
    int16_t status = 0;
};

TEST_F(Titles, AHashFromTheThirdCharacterOnCutsTheTitle) {
    RunMode = kRunFramed;
    struct Case { const char* text; const char* caption; };
    const Case cases[] = {
        {"Place#2", "Place  "}, {"#1 Place", "#1 Place  "}, {"X#Y", "X#Y  "},
        {"AB#", "AB  "},        {"#1 Place#2", "#1 Place  "}, {"", "  "},
    };
    for (const Case& c : cases) {
        const Surface s = Drawn(c.text);
        EXPECT_EQ(FramedCaption, c.caption) << c.text;
        // The framed window shows the title in its caption only.
        EXPECT_EQ(FirstDifference(s, Filled(1000, 600, kGround)), "") << c.text;
    }
}

TEST_F(Titles, TheCutTitleIsDrawnAsItsFirstPart) {
    EXPECT_EQ(FirstDifference(Drawn("Place#2"), Drawn("Place")), "");
    EXPECT_NE(FirstDifference(Drawn("X#Y"), Drawn("X")), "");
    EXPECT_EQ(status, 0);
}

TEST_F(Titles, RuleRowAndLineWidth) {
    // The rule lies 2.5 font sizes in pixels above the bottom: round(600 - 33.75) = 566.
    struct Case { int16_t displayWidth; int lw; };
    for (const Case& c : {Case{1000, 1}, Case{1024, 2}, Case{640, 1}, Case{1920, 2}}) {
        DisplayWidth = c.displayWidth;
        const Surface s = Drawn("Alpine Morning", c.displayWidth);
        EXPECT_EQ(ruleY, 566);
        const int right = c.displayWidth - 1;
        EXPECT_EQ(GetPixel(s, right, 566), kTitleGold) << c.displayWidth;
        EXPECT_EQ(RowsOf(s, right, kTitleGold), c.lw) << c.displayWidth;
        EXPECT_EQ(RowsOf(s, right, kShadow), c.lw) << c.displayWidth;
        EXPECT_EQ(GetPixel(s, right, 566 + c.lw), kShadow) << c.displayWidth;
    }
    // A larger screen resolution in twips per pixel moves the rule down.
    TwipsPerPixelY = 12;
    Drawn("Alpine Morning");
    EXPECT_EQ(ruleY, 558);  // round(600 - 13.5 * 2.5 * 15 / 12) = round(557.8125)
}

TEST_F(Titles, TheTitleEndsAt95PercentButStartsNoFurtherRightThan85) {
    struct Case { const char* text; int start; };
    const QString longTitle = QStringLiteral("Harbour City Lights over the water at night");
    const Case cases[] = {
        {"A", 850},   // short: 85 % of 1000
        {"", 850},
    };
    for (const Case& c : cases) {
        const Surface s = Drawn(c.text);
        EXPECT_EQ(FirstColumnOf(s, ruleY, kTitleGold), c.start) << c.text;
        EXPECT_EQ(FirstColumnOf(s, ruleY + 1, kShadow), c.start + 1) << c.text;
    }
    const Surface s = Drawn(longTitle);
    EXPECT_EQ(FirstColumnOf(s, ruleY, kTitleGold), 950 - TitleTextWidth(longTitle));
    // Wider than 95 % of the surface: it starts left of the edge and the rule runs across.
    QString huge;
    while (TitleTextWidth(huge) < 1100) huge += QStringLiteral("Wide ");
    const Surface wide = Drawn(huge);
    EXPECT_EQ(FirstColumnOf(wide, ruleY, kTitleGold), 0);
    EXPECT_EQ(status, 0);
}

TEST_F(Titles, ColoursStandOutAgainstTheTile) {
    struct Case { Colour tilePixel; Colour main, shadow; };
    const Case cases[] = {
        {RGB(120, 120, 120), kTitleGold, kTitleNavy},
        {RGB(130, 130, 130), kTitleNavy, kTitleGold},
        {RGB(255, 100, 19), kTitleGold, kTitleNavy},  // average 124.67: dark
        {RGB(255, 100, 21), kTitleNavy, kTitleGold},  // 125.33
    };
    for (const Case& c : cases) {
        tile = Filled(4, 4, c.tilePixel);
        Colour main = 0, shadow = 0;
        ChooseTitleColours(main, shadow);
        EXPECT_EQ(main, c.main) << c.tilePixel;
        EXPECT_EQ(shadow, c.shadow) << c.tilePixel;
    }
    // No pixel (1, 1) at all reads as all ones, which counts as dark.
    tile = Surface();
    Colour main = 0, shadow = 0;
    ChooseTitleColours(main, shadow);
    EXPECT_EQ(main, kTitleGold);
}

TEST(SplitColour, ComponentsOfValidAndInvalidColours) {
    struct Case { Colour c; int32_t r, g, b; };
    const Case cases[] = {
        {RGB(1, 2, 3), 1, 2, 3}, {RGB(255, 220, 63), 255, 220, 63}, {0, 0, 0, 0},
        {RGB(255, 255, 255), 255, 255, 255}, {kOutsidePixel, -1, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t r = 9, g = 9, b = 9;
        SplitColour(c.c, r, g, b);
        EXPECT_EQ(r, c.r) << c.c;
        EXPECT_EQ(g, c.g) << c.c;
        EXPECT_EQ(b, c.b) << c.c;
    }
}

TEST_F(Titles, AFontThatIsMissingFallsBackToArial) {
    Surface s = Filled(10, 10, kGround);
    s.FontBold = false;
    int16_t st = 9;
    ApplyFont(s, QStringLiteral("Times New Roman"), true, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(s.FontName, "Times New Roman");
    EXPECT_TRUE(s.FontBold);
    // The fallback takes the weight asked for, not the one the surface had.
    ApplyFont(s, QStringLiteral("No Such Font 7"), false, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(s.FontName, "Arial");
    EXPECT_FALSE(s.FontBold);
    // A title in a missing font is drawn in Arial.
    Settings.TitleFont = QStringLiteral("No Such Font 7");
    const Surface fallback = Drawn("Fjord");
    EXPECT_EQ(status, 0);
    Settings.TitleFont = QStringLiteral("Arial");
    EXPECT_EQ(FirstDifference(fallback, Drawn("Fjord")), "");
}

TEST_F(Titles, ShadowTextIsAlignedOnX) {
    const QString text = QStringLiteral("Toulouse 14:00");
    Surface probe = Filled(10, 10, kGround);
    SetFont(probe, QStringLiteral("Arial"), 12, false);
    const int tw = TextWidth(probe, text);
    auto draw = [&](int16_t alignment, double x, int32_t& nextY) {
        Surface s = Filled(400, 100, kGround);
        int16_t st = 9;
        DrawShadowText(s, QStringLiteral("Arial"), 12, x, 20, alignment, text, nextY, kTitleGold, kShadow, st);
        EXPECT_EQ(st, 0);
        return s;
    };
    int32_t next0 = 0, next1 = 0, next2 = 0;
    const Surface left = draw(0, 200 - tw, next0);
    const Surface right = draw(2, 200, next2);
    EXPECT_EQ(FirstDifference(left, right), "");
    EXPECT_EQ(next0, next2);
    EXPECT_GT(next0, 20 + 10);  // one line of a 12-point font below
    EXPECT_EQ(next0, 20 + TextHeight(probe, text));
    const Surface centred = draw(1, 200, next1);
    EXPECT_EQ(FirstDifference(centred, draw(0, RoundHalfEven(200 - tw / 2.0), next0)), "");
    // Both the text and its shadow show.
    const std::vector<Colour> pixels = PixelsOf(left);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), kTitleGold), 0);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), kShadow), 0);
}

// With no font installed at all (a font configuration without folders, in a program of
// its own) nothing can be set: no title is drawn and status is 1.
TEST(TitlesWithoutFonts, NothingIsDrawn) {
    if (qEnvironmentVariableIsEmpty("VO_TEST_NO_FONTS")) {
        QTemporaryDir dir;
        const QString conf = dir.filePath(QStringLiteral("fonts.conf"));
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
        f.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VO_TEST_NO_FONTS"), QStringLiteral("1"));
        env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=TitlesWithoutFonts.*")});
        ASSERT_TRUE(child.waitForFinished(20000));
        const QString out = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test"))) << out.toStdString();
        return;
    }
    if (!ResolveFontFamily(QStringLiteral("Arial")).isEmpty()) GTEST_SKIP() << "fonts are still installed";
    Surface s = Filled(300, 100, kGround);
    int16_t status = 0;
    ApplyFont(s, QStringLiteral("Arial"), false, status);
    EXPECT_EQ(status, 1);
    int32_t ruleY = -7;
    status = 0;
    DrawTitle(s, ruleY, QStringLiteral("Fjord"), kTitleGold, kShadow, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ruleY, -7);
    int32_t nextY = -7;
    DrawShadowText(s, QStringLiteral("Arial"), 12, 10, 10, 0, QStringLiteral("Fjord"), nextY, kTitleGold, kShadow, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(nextY, -7);
    EXPECT_EQ(FirstDifference(s, Filled(300, 100, kGround)), "");
}

}  // namespace
