// SPDX-License-Identifier: MIT
// Drawing primitives and text: fills exact to the pixel, outlines where they belong.
#include "platform/surface.h"
#include "platform/system.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace {

// The three colours differ in every mixture: a blend of any two equals none of them, so an
// antialiased pixel would show up as a fourth colour in the checks below.
constexpr Colour kBack = RGB(10, 20, 30);
constexpr Colour kFill = RGB(255, 0, 255);
constexpr Colour kPen = RGB(0, 200, 0);

// BackColor has to be set before CreateSurface, which fills the new pixels with it; set
// afterwards, the canvas would not start out as kBack.
Surface Canvas(int w, int h) {
    Surface s;
    s.BackColor = kBack;
    CreateSurface(s, w, h);
    return s;
}

// A canvas on which polygons are filled with kFill and have no outline.
Surface FillCanvas(int w, int h) {
    Surface s = Canvas(w, h);
    s.FillStyle = FillSolid;
    s.FillColor = kFill;
    // Without this the outline would be drawn over the edge pixels, and the pictures below could
    // no longer tell exactly which pixels the fill covers.
    s.DrawStyle = DrawInvisible;
    return s;
}

// Rows of characters: '.' background, '#' the given colour, '?' anything else.
std::vector<std::string> Picture(const Surface& s, Colour c) {
    std::vector<std::string> rows;
    for (int y = 0; y < Height(s); ++y) {
        std::string row;
        for (int x = 0; x < Width(s); ++x) {
            Colour p = GetPixel(s, x, y);
            // The background is tested first, so passing kBack as the colour gives dots only,
            // never '#'.
            row += p == kBack ? '.' : p == c ? '#' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Compared with an exact set, the result shows two things at once: no other colour occurs
// anywhere, and each listed colour occurs at least once.
std::set<Colour> ColoursOf(const Surface& s) {
    std::set<Colour> set;
    for (int y = 0; y < Height(s); ++y)
        for (int x = 0; x < Width(s); ++x) set.insert(GetPixel(s, x, y));
    return set;
}

TEST(Polygon, FillsPixelCentresInsideWithExactColour) {
    Surface s = FillCanvas(8, 6);
    // Corners lie on the grid lines between pixels: x from 2 to 6 covers columns 2 to 5 and y from
    // 1 to 4 covers rows 1 to 3, so the right and bottom edges add no pixels.
    const QPoint box[] = {{2, 1}, {6, 1}, {6, 4}, {2, 4}};
    Polygon(s, box);
    EXPECT_EQ(Picture(s, kFill), (std::vector<std::string>{
                                     "........",
                                     "..####..",
                                     "..####..",
                                     "..####..",
                                     "........",
                                     "........",
                                 }));
    Surface t = FillCanvas(7, 5);
    // The slanted side is x = 6 * (1 - y / 5). In row 0 the centres lie at y = 0.5, where x = 5.4,
    // so the centres 0.5 to 4.5 give five pixels; in row 4 the limit is 0.6, which leaves one.
    const QPoint triangle[] = {{0, 0}, {6, 0}, {0, 5}};
    Polygon(t, triangle);
    EXPECT_EQ(Picture(t, kFill), (std::vector<std::string>{
                                     "#####..",
                                     "####...",
                                     "###....",
                                     "##.....",
                                     "#......",
                                 }));
}

TEST(Polygon, EvenOddHolesAndClipping) {
    Surface s = FillCanvas(6, 6);
    // An outer square and an inner one traced as one outline: the inner one stays empty.
    const QPoint ring[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    // Both squares run in the same direction, so a winding fill would fill the middle too; only
    // the even-odd rule leaves it empty. The bridge between (0,0) and (2,2) is traced there and
    // back, cancels itself out and must leave no seam.
    Polygon(s, ring);
    EXPECT_EQ(Picture(s, kFill), (std::vector<std::string>{
                                     "######",
                                     "######",
                                     "##..##",
                                     "##..##",
                                     "######",
                                     "######",
                                 }));
    Surface t = FillCanvas(4, 3);
    // Corners far outside the surface must neither overflow nor be dropped: the shape still covers
    // each of the 4 x 3 pixels.
    const QPoint huge[] = {{-100000, -100000}, {100000, -100000}, {100000, 100000}, {-100000, 100000}};
    Polygon(t, huge);
    EXPECT_EQ(ColoursOf(t), std::set<Colour>{kFill});
}

TEST(Polygon, OutlineInForeColourFillStaysExact) {
    Surface s = Canvas(12, 10);
    s.FillStyle = FillSolid;
    s.FillColor = kFill;
    s.ForeColor = kPen;
    const QPoint pts[] = {{1, 1}, {10, 2}, {8, 8}, {2, 7}};
    Polygon(s, pts);
    EXPECT_EQ(ColoursOf(s), (std::set<Colour>{kBack, kFill, kPen}));  // aliased: no blends
    // The centre of this pixel, (1.5, 1.5), lies inside the shape, so the fill reaches it as well;
    // the pen colour must win, which means the outline goes on top of the fill.
    EXPECT_EQ(GetPixel(s, 1, 1), kPen);
    EXPECT_EQ(GetPixel(s, 5, 4), kFill);

    Surface hollow = Canvas(12, 10);
    hollow.ForeColor = kPen;  // FillTransparent by default: only the outline
    Polygon(hollow, pts);
    EXPECT_EQ(GetPixel(hollow, 5, 4), kBack);
    EXPECT_EQ(GetPixel(hollow, 1, 1), kPen);
}

TEST(Lines, WidthStyleAndClipping) {
    Surface s = Canvas(10, 7);
    DrawLine(s, 1, 3, 8, 3, kPen);
    // The loop stops at 7: whether a line includes its end point, here x = 8, is left open.
    for (int x = 1; x <= 7; ++x) EXPECT_EQ(GetPixel(s, x, 3), kPen) << x;
    EXPECT_EQ(GetPixel(s, 4, 2), kBack);
    EXPECT_EQ(GetPixel(s, 4, 4), kBack);
    EXPECT_EQ(ColoursOf(s), (std::set<Colour>{kBack, kPen}));

    Surface wide = Canvas(10, 7);
    wide.DrawWidth = 3;
    DrawLine(wide, 1, 3, 8, 3, kPen);
    // A width of 3 is centred on the line, one row to each side of y = 3. Rows 1 and 5 are not
    // checked; rows 0 and 6 must stay clear.
    for (int y = 2; y <= 4; ++y) EXPECT_EQ(GetPixel(wide, 4, y), kPen) << y;
    EXPECT_EQ(GetPixel(wide, 4, 0), kBack);
    EXPECT_EQ(GetPixel(wide, 4, 6), kBack);

    Surface invisible = Canvas(10, 7);
    // The invisible style also holds for calls that are given their colour directly, not just for
    // outlines in ForeColor.
    invisible.DrawStyle = DrawInvisible;
    DrawLine(invisible, 0, 0, 9, 6, kPen);
    DrawCircle(invisible, 5, 3, 2, kPen);
    EXPECT_EQ(ColoursOf(invisible), std::set<Colour>{kBack});

    Surface outside = Canvas(5, 5);
    // The line runs along x = y, so clipping must keep its slope for it to pass through (2, 2).
    DrawLine(outside, -50, -50, 200, 200, kPen);
    EXPECT_EQ(GetPixel(outside, 2, 2), kPen);
}

TEST(Lines, DotsAreAsWideAsThePen) {
    Surface s = Canvas(9, 9);
    DrawDot(s, 4, 4, kPen);
    EXPECT_EQ(Picture(s, kPen)[4], "....#....");
    s.DrawWidth = 5;
    // Drawn over the first dot with the same centre. A width of 5 reaches two pixels each way,
    // columns 2 to 6, so (2, 4) is lit and (1, 4), three away, is not.
    DrawDot(s, 4, 4, kPen);
    EXPECT_EQ(GetPixel(s, 2, 4), kPen);
    EXPECT_EQ(GetPixel(s, 4, 6), kPen);
    EXPECT_EQ(GetPixel(s, 1, 4), kBack);
    EXPECT_EQ(GetPixel(s, 0, 0), kBack);
}

TEST(Boxes, FilledBoxIncludesBothCorners) {
    Surface s = Canvas(6, 5);
    // The corners come in reverse order, and both belong to the box: columns 1 to 4 and rows 1 to
    // 3. This differs from Polygon, where the right and bottom edges are left out.
    DrawBox(s, 4, 3, 1, 1, kFill, true);
    EXPECT_EQ(Picture(s, kFill), (std::vector<std::string>{
                                     "......",
                                     ".####.",
                                     ".####.",
                                     ".####.",
                                     "......",
                                 }));
    Surface c = Canvas(4, 3);
    // Clipped on three sides: columns -5 to 1 leave columns 0 and 1, and rows -5 to 10 leave all
    // three rows.
    DrawBox(c, -5, -5, 1, 10, kFill, true);
    EXPECT_EQ(Picture(c, kFill), (std::vector<std::string>{"##..", "##..", "##.."}));
    Surface o = Canvas(6, 5);
    DrawBox(o, 1, 1, 4, 3, kPen, false);
    EXPECT_EQ(Picture(o, kPen), (std::vector<std::string>{
                                    "......",
                                    ".####.",
                                    ".#..#.",
                                    ".####.",
                                    "......",
                                }));
}

TEST(Circles, FilledDiscOutlineAndArc) {
    Surface s = Canvas(7, 7);
    // The picture agrees with dx * dx + dy * dy <= r * r: with r = 2, one row off the centre
    // allows dx up to 1, three pixels, and two rows off allows just dx = 0.
    FillCircle(s, 3, 3, 2, kFill);
    EXPECT_EQ(Picture(s, kFill), (std::vector<std::string>{
                                     ".......",
                                     "...#...",
                                     "..###..",
                                     ".#####.",
                                     "..###..",
                                     "...#...",
                                     ".......",
                                 }));
    Surface one = Canvas(3, 3);
    // Radius 0 still paints the centre pixel; it does not mean an empty disc.
    FillCircle(one, 1, 1, 0, kFill);
    EXPECT_EQ(Picture(one, kFill)[1], ".#.");
    FillCircle(one, -100, -100, 3, kFill);  // wholly outside: nothing

    Surface c = Canvas(21, 21);
    DrawCircle(c, 10, 10, 8, kPen);
    EXPECT_EQ(ColoursOf(c), (std::set<Colour>{kBack, kPen}));
    EXPECT_EQ(GetPixel(c, 10, 10), kBack);
    // Looks for the pen in the 3 x 3 pixels around a point, because rounding may put a curve one
    // pixel off. Callers stay at least one pixel inside the surface, so no lookup falls outside
    // it.
    auto near = [&](const Surface& t, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (GetPixel(t, x + dx, y + dy) == kPen) return true;
        return false;
    };
    EXPECT_TRUE(near(c, 18, 10));
    EXPECT_TRUE(near(c, 2, 10));
    EXPECT_TRUE(near(c, 10, 2));
    EXPECT_TRUE(near(c, 10, 18));

    // A quarter counter-clockwise from three o'clock runs up to twelve o'clock.
    Surface a = Canvas(21, 21);
    // Angles are in radians and grow counter-clockwise as seen on the screen although y grows
    // downwards, so half of pi is the top point (10, 2), not the bottom one.
    DrawArc(a, 10, 10, 8, 0, M_PI / 2, kPen);
    EXPECT_TRUE(near(a, 18, 10));
    EXPECT_TRUE(near(a, 10, 2));
    EXPECT_FALSE(near(a, 10, 18));
    EXPECT_FALSE(near(a, 2, 10));
    // From three quarters round to a quarter: across three o'clock.
    Surface b = Canvas(21, 21);
    // The start angle is larger than the end angle, so the arc passes through zero: from the
    // bottom over (18, 10) to the top. Swapping the two ends would give the left half instead.
    DrawArc(b, 10, 10, 8, 1.5 * M_PI, 0.5 * M_PI, kPen);
    EXPECT_TRUE(near(b, 18, 10));
    EXPECT_FALSE(near(b, 2, 10));
}

TEST(Monochrome, DrawingUsesBlackAndWhiteOnly) {
    Surface m;
    CreateMonochrome(m, 8, 8);
    m.FillStyle = FillSolid;
    m.FillColor = RGB(250, 240, 230);
    m.ForeColor = RGB(200, 200, 200);
    const QPoint pts[] = {{0, 0}, {7, 1}, {3, 7}};
    Polygon(m, pts);
    FillCircle(m, 4, 4, 2, RGB(10, 10, 10));
    // Near-white, grey and near-black were asked for, and each must have been reduced to one of
    // the two values. Which of them becomes which is not checked here.
    for (Colour c : ColoursOf(m)) EXPECT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << std::hex << c;
}

// Looks for the Sans family alone; Serif and Mono come in the same package. The tests that need
// real glyphs skip without it instead of failing.
bool LiberationInstalled() { return QFontDatabase::hasFamily("Liberation Sans"); }

// Names are matched ignoring case and outer spaces, and an installed family resolves to itself.
// Comparing with QString() accepts a null and an empty result alike, since Qt treats the two as
// equal.
TEST(Fonts, WindowsNamesResolveToTheirTwins) {
    if (!LiberationInstalled()) GTEST_SKIP() << "fonts-liberation is not installed";
    EXPECT_EQ(ResolveFontFamily("Arial"), QString("Liberation Sans"));
    EXPECT_EQ(ResolveFontFamily("times new roman"), QString("Liberation Serif"));
    EXPECT_EQ(ResolveFontFamily(" Courier New "), QString("Liberation Mono"));
    EXPECT_EQ(ResolveFontFamily("Liberation Sans"), QString("Liberation Sans"));
    // DejaVu comes in a package of its own, so this case needs its own check.
    if (QFontDatabase::hasFamily("DejaVu Sans")) {
        EXPECT_EQ(ResolveFontFamily("MS Sans Serif"), QString("DejaVu Sans"));
    }
    EXPECT_EQ(ResolveFontFamily("NoSuchFont"), QString());
    EXPECT_EQ(ResolveFontFamily(""), QString());
    EXPECT_TRUE(SystemFontFamilies().contains("Liberation Sans"));
}

TEST(Fonts, UnknownNamesAndBadSizesAreRefused) {
    if (!LiberationInstalled()) GTEST_SKIP() << "fonts-liberation is not installed";
    Surface s;
    // The state set here is what the refused calls below must leave untouched. FontName keeps the
    // name asked for, not the family it resolves to.
    ASSERT_TRUE(SetFont(s, "Arial", 12, true));
    EXPECT_EQ(s.FontName, QString("Arial"));
    // Size and weight differ from the current ones as well, so a call that stored them before
    // finding the name unknown would be noticed.
    EXPECT_FALSE(SetFont(s, "NoSuchFont", 20, false));
    EXPECT_FALSE(SetFont(s, "Arial", 0, false));
    // NaN compares false with everything, so a test such as size <= 0 alone would let it through.
    EXPECT_FALSE(SetFont(s, "Arial", std::nan(""), false));
    EXPECT_EQ(s.FontName, QString("Arial"));
    EXPECT_EQ(s.FontSize, 12);
    EXPECT_TRUE(s.FontBold);
}

TEST(Text, DrawsTransparentlyAndMovesToTheNextLine) {
    if (!LiberationInstalled()) GTEST_SKIP() << "fonts-liberation is not installed";
    Surface s = Canvas(200, 80);
    ASSERT_TRUE(SetFont(s, "Arial", 14, false));
    s.ForeColor = RGB(255, 255, 255);
    s.CurrentX = 10;
    s.CurrentY = 5;
    const int h = TextHeight(s, "Orvane");
    const int w = TextWidth(s, "Orvane");
    EXPECT_GT(h, 14);  // 14 points at 96 dots per inch are 18.7 pixels, leading included
    EXPECT_LT(h, 30);
    EXPECT_GT(w, 40);
    EXPECT_TRUE(PrintText(s, "Orvane"));
    // The next line starts at the left edge, not at the 10 where this one began; CurrentY moves
    // down by the text height, give or take a pixel of rounding.
    EXPECT_EQ(s.CurrentX, 0);
    EXPECT_NEAR(s.CurrentY, 5 + h, 1);
    int lit = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 200; ++x) {
            Colour c = GetPixel(s, x, y);
            // Glyphs may stick out a little sideways, two pixels on the left and four on the right
            // of the measured width, but not above or below the line.
            bool inside = x >= 8 && x < 10 + w + 4 && y >= 5 && y < 5 + h;
            if (!inside) {
                EXPECT_EQ(c, kBack) << x << "," << y;  // no background box around the text
            }
            // Only full ForeColor pixels count; blended ones at glyph edges are allowed inside the
            // box and ignored.
            if (c == RGB(255, 255, 255)) ++lit;
        }
    EXPECT_GT(lit, 20);

    EXPECT_EQ(TextHeight(s, "a\nb"), 2 * h);
    EXPECT_GT(TextWidth(s, "WWWW"), TextWidth(s, "iiii"));
    Surface bold = s;
    SetFont(bold, "Arial", 14, true);
    EXPECT_GE(TextWidth(bold, "Orvane"), w);
    Surface big = s;
    SetFont(big, "Arial", 28, false);
    // Twice the point size gives twice the width, with four pixels of room for the rounding of
    // glyph advances.
    EXPECT_NEAR(TextWidth(big, "Orvane"), 2 * w, 4);
}

TEST(Text, PointsAreScreenPointsWhateverThePictureDeclares) {
    if (!LiberationInstalled()) GTEST_SKIP() << "fonts-liberation is not installed";
    Surface a = Canvas(50, 50), b = Canvas(50, 50);
    // Qt can scale point sizes by the resolution an image declares: at 300 dots per inch 12 points
    // would be 50 pixels instead of the 16 at 96. Measurements must not follow it.
    b.Pixels.setDotsPerMeterY(11811);  // a picture file saying 300 dots per inch
    SetFont(a, "Arial", 12, false);
    SetFont(b, "Arial", 12, false);
    EXPECT_EQ(TextWidth(a, "Orvane"), TextWidth(b, "Orvane"));
    EXPECT_EQ(TextHeight(a, "Orvane"), TextHeight(b, "Orvane"));
}

TEST(Text, UnknownFontDrawsNothing) {
    Surface s = Canvas(40, 20);
    // Set directly, because SetFont would refuse the name; printing and measuring therefore have
    // to cope with an unknown font themselves. No installed font is needed, so there is no skip.
    s.FontName = "NoSuchFont";
    s.CurrentY = 3;
    EXPECT_FALSE(PrintText(s, "x"));
    EXPECT_EQ(s.CurrentY, 3);
    EXPECT_EQ(ColoursOf(s), std::set<Colour>{kBack});
    EXPECT_EQ(TextWidth(s, "x"), 0);
    EXPECT_EQ(TextHeight(s, "x"), 0);
}

}  // namespace
