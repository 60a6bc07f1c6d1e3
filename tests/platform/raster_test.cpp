// SPDX-License-Identifier: MIT
// Pixel-exact checks of the raster operations, clipping, monochrome conversions and stretching.
#include "common/surfaces.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The plain meaning of a clipped copy, pixel by pixel: a target pixel inside the rectangle
// takes the source pixel at the same offset when that lies inside the source.
std::vector<Colour> ExpectedCopy(const Surface& dst, int x, int y, int w, int h, const Surface& src, int sx,
                                 int sy) {
    // Reads both surfaces and changes neither, so it has to run before the copy under test, while
    // dst still holds its old pixels. The result goes row by row, to match PixelsOf.
    std::vector<Colour> v;
    for (int ty = 0; ty < Height(dst); ++ty)
        for (int tx = 0; tx < Width(dst); ++tx) {
            // Clipping must not shift the picture: for a rectangle at (-3, -2) with source origin
            // (0, 0), target pixel (0, 0) takes source pixel (3, 2).
            int u = tx - x + sx, vv = ty - y + sy;
            // A zero or negative width or height makes this false everywhere, so the target is
            // expected to stay as it was.
            bool inRect = tx >= x && tx < x + w && ty >= y && ty < y + h;
            bool inSrc = u >= 0 && vv >= 0 && u < Width(src) && vv < Height(src);
            v.push_back(inRect && inSrc ? GetPixel(src, u, vv) : GetPixel(dst, tx, ty));
        }
    return v;
}

TEST(BitBlt, EachOperationCombinesBits) {
    struct Case { RasterOp op; Colour d, s, expected; };
    // SRCPAINT is a bitwise or, SRCAND an and, SRCINVERT an exclusive or, taken per channel: 0xFF
    // with 0x0F inverts to 0xF0. The rows of pure black and white are the extremes that sprite
    // masks work with.
    const Case cases[] = {
        {SRCCOPY, RGB(1, 2, 3), RGB(200, 100, 50), RGB(200, 100, 50)},
        {SRCPAINT, RGB(0x0F, 0xF0, 0x11), RGB(0x30, 0x0F, 0x22), RGB(0x3F, 0xFF, 0x33)},
        {SRCAND, RGB(0x0F, 0xF0, 0x33), RGB(0x3C, 0x3C, 0x22), RGB(0x0C, 0x30, 0x22)},
        {SRCINVERT, RGB(0xFF, 0x0F, 0x00), RGB(0x0F, 0x0F, 0xAA), RGB(0xF0, 0x00, 0xAA)},
        {SRCINVERT, RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)},
        {SRCAND, RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)},
        {SRCPAINT, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        Surface dst = Filled(3, 2, c.d), src = Filled(3, 2, c.s);
        BitBlt(dst, 0, 0, 3, 2, src, 0, 0, c.op);
        EXPECT_EQ(PixelsOf(dst), std::vector<Colour>(6, c.expected)) << std::hex << c.op;
        // Pixels stay opaque words, so the same colour always compares equal.
        EXPECT_EQ(dst.Pixels.pixel(2, 1) >> 24, 0xFFu);
    }
    // Source and target differ here, so an unknown operation treated as a plain copy would show up
    // as RGB(1, 1, 1).
    Surface dst = Filled(2, 2, RGB(9, 9, 9)), src = Filled(2, 2, RGB(1, 1, 1));
    BitBlt(dst, 0, 0, 2, 2, src, 0, 0, RasterOp(0x00BB0226));  // an operation we do not know
    EXPECT_EQ(GetPixel(dst, 0, 0), RGB(9, 9, 9));
}

TEST(BitBlt, ClipsOnTargetAndSourceAtEveryEdge) {
    struct Case { int x, y, w, h, sx, sy; };
    const Case cases[] = {
        {0, 0, 6, 5, 0, 0},      {2, 1, 6, 5, 0, 0},     {7, 5, 6, 5, 0, 0},    // right and bottom edges
        {-3, -2, 6, 5, 0, 0},    {-2, 3, 4, 4, 1, 1},    {5, -4, 9, 9, 0, 0},   // left and top edges
        {1, 1, 6, 5, -2, -1},    {0, 0, 10, 8, 3, 2},    {4, 2, 20, 20, -3, -3},  // source outside
        {10, 0, 3, 3, 0, 0},     {0, 8, 3, 3, 0, 0},     {-6, 0, 6, 5, 0, 0},   // wholly outside
        {0, 0, 3, 3, 6, 0},      {0, 0, 3, 3, 0, -3},    {2, 2, 0, 4, 0, 0},    // empty
        {2, 2, -3, 4, 0, 0},     {-100000, -100000, 200000, 200000, 0, 0},
    };
    for (const Case& c : cases) {
        // Numbered gives each pixel its own column and row as red and green and the last argument
        // as blue, so a pixel from the wrong place or the wrong surface cannot pass for the right
        // one.
        Surface dst = Numbered(10, 8, 1), src = Numbered(6, 5, 2);
        auto expected = ExpectedCopy(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy);
        BitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY);
        EXPECT_EQ(PixelsOf(dst), expected) << c.x << "," << c.y << " " << c.w << "x" << c.h << " from " << c.sx
                                           << "," << c.sy;
    }
}

TEST(BitBlt, OverlappingCopyWithinOneSurface) {
    // The 4 x 3 block at (2, 2) moves by less than its own size, so source and target overlap.
    // Moved by (2, 1) it lands on (4, 3) and covers four pixels of its own source; a copy in the
    // wrong order would read those after overwriting them. The offsets go both ways because no
    // single order suits them all.
    for (auto [dx, dy] : {std::pair{2, 1}, std::pair{-2, -1}, std::pair{1, 0}, std::pair{0, -2}}) {
        Surface s = Numbered(8, 6, 3);
        Surface before = s;
        // Copying a Surface shares the QImage data, so the snapshot gets pixels of its own and
        // cannot follow a write made through s.
        before.Pixels = s.Pixels.copy();
        auto expected = ExpectedCopy(before, 2 + dx, 2 + dy, 4, 3, before, 2, 2);
        BitBlt(s, 2 + dx, 2 + dy, 4, 3, s, 2, 2, SRCCOPY);
        EXPECT_EQ(PixelsOf(s), expected) << dx << "," << dy;
    }
}

TEST(BitBlt, SharedPixelsAreNotWrittenThrough) {
    Surface a = Filled(4, 4, RGB(1, 1, 1));
    Surface b;
    CopySurface(b, a);  // shares the pixel data until written
    Surface red = Filled(4, 4, RGB(255, 0, 0));
    // The write has to detach b from the shared data first; otherwise a would turn red as well.
    BitBlt(b, 0, 0, 4, 4, red, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(a, 0, 0), RGB(1, 1, 1));
    EXPECT_EQ(GetPixel(b, 0, 0), RGB(255, 0, 0));
}

TEST(Monochrome, ColourToMonoTakesTheSourceBackColourAsOne) {
    // A source pixel becomes one only when it equals BackColor exactly. The third pixel misses the
    // key by a single step of red and so must become zero, as white does.
    Surface src = Filled(3, 1, RGB(0, 0, 0));
    SetPixel(src, 0, 0, RGB(255, 0, 255));
    SetPixel(src, 1, 0, RGB(255, 255, 255));
    SetPixel(src, 2, 0, RGB(254, 0, 255));
    // SetBackColor would refill the surface and wipe out the three pixels just set, so the field
    // is assigned directly.
    src.BackColor = RGB(255, 0, 255);  // without clearing: only the comparison colour
    Surface mono;
    CreateMonochrome(mono, 3, 1);
    BitBlt(mono, 0, 0, 3, 1, src, 0, 0, SRCCOPY);
    EXPECT_EQ(PixelsOf(mono), (std::vector<Colour>{RGB(255, 255, 255), 0, 0}));
}

TEST(Monochrome, MonoToColourUsesTheTargetColours) {
    Surface mono;
    CreateMonochrome(mono, 2, 1);
    // Pixel 0 is left at the zero a new monochrome surface starts with, so the pair covers both
    // bit values.
    SetPixel(mono, 1, 0, RGB(255, 255, 255));
    for (RasterOp op : {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT}) {
        Surface dst = Filled(2, 1, RGB(0x10, 0x20, 0x30));
        dst.ForeColor = RGB(0x01, 0x02, 0x04);
        dst.BackColor = RGB(0x80, 0x40, 0xC0);
        BitBlt(dst, 0, 0, 2, 1, mono, 0, 0, op);
        // A zero bit stands for the target's ForeColor and a one bit for its BackColor; the
        // operation then works on that colour. With SRCPAINT the zero pixel gives RGB(0x11, 0x22,
        // 0x34) and the one pixel RGB(0x90, 0x60, 0xF0).
        Colour d = RGB(0x10, 0x20, 0x30), zero = dst.ForeColor, one = dst.BackColor;
        auto apply = [&](Colour s) {
            switch (op) {
            case SRCPAINT: return d | s;
            case SRCAND: return d & s;
            case SRCINVERT: return d ^ s;
            default: return s;
            }
        };
        EXPECT_EQ(PixelsOf(dst), (std::vector<Colour>{apply(zero), apply(one)})) << std::hex << op;
    }
}

TEST(Monochrome, MonoTargetsCombineAsBits) {
    Surface a, b;
    CreateMonochrome(a, 2, 1);
    CreateMonochrome(b, 2, 1);
    SetPixel(a, 0, 0, RGB(255, 255, 255));
    SetPixel(b, 0, 0, RGB(255, 255, 255));
    SetPixel(b, 1, 0, RGB(255, 255, 255));
    // Between two monochrome surfaces no colours come into it: bits 1, 0 inverted by 1, 1 give 0,
    // 1, and the target stays monochrome.
    BitBlt(a, 0, 0, 2, 1, b, 0, 0, SRCINVERT);
    EXPECT_EQ(PixelsOf(a), (std::vector<Colour>{0, RGB(255, 255, 255)}));
    EXPECT_TRUE(a.Monochrome);
}

// The sprite-and-mask pair built exactly as the sprite builder does it: colour to mono with
// the key as back colour, mono to colour, then the three combinations.
void BuildPair(const Surface& source, Surface& sprite, Surface& mask) {
    const int w = Width(source), h = Height(source);
    // Works on a copy, so setting the key as BackColor leaves the caller's surface alone. The key
    // is whatever colour the top-left pixel has.
    Surface src = source;
    src.BackColor = GetPixel(source, 0, 0);
    // Both start white because the inversions below count on it: white inverted by a colour gives
    // that colour's complement.
    sprite = Filled(w, h, RGB(255, 255, 255));
    mask = Filled(w, h, RGB(255, 255, 255));
    Surface m, c;
    CreateMonochrome(m, w, h);
    CreateSurface(c, w, h);
    // After these two copies c is white where the source has the key colour and black elsewhere.
    BitBlt(m, 0, 0, w, h, src, 0, 0, SRCCOPY);
    BitBlt(c, 0, 0, w, h, m, 0, 0, SRCCOPY);
    // White inverted by c leaves the mask black on key pixels and white on the picture.
    BitBlt(mask, 0, 0, w, h, c, 0, 0, SRCINVERT);
    // These three steps must stay in this order. The sprite becomes the complement of src, is kept
    // only where c is white, and is inverted by src again. A key pixel ends as white, while
    // RGB(12, 200, 77) is first cut to black and then comes back unchanged.
    BitBlt(sprite, 0, 0, w, h, src, 0, 0, SRCINVERT);
    BitBlt(sprite, 0, 0, w, h, c, 0, 0, SRCAND);
    BitBlt(sprite, 0, 0, w, h, src, 0, 0, SRCINVERT);
}

TEST(SpriteAndMask, KeyColourShowsTheTargetOtherColoursExact) {
    const Colour key = RGB(255, 0, 255);
    // Black and white are here because they equal the fill values of mask and sprite, and RGB(255,
    // 0, 254) because it is one step from the key and must still count as picture.
    const Colour colours[] = {key, RGB(0, 0, 0), RGB(255, 255, 255), RGB(12, 200, 77), key, RGB(255, 0, 254)};
    // Row 0 stays entirely in the key colour, which puts the key in the corner where BuildPair
    // looks for it.
    Surface picture = Filled(6, 2, key);
    for (int i = 0; i < 6; ++i) SetPixel(picture, i, 1, colours[i]);
    Surface sprite, mask;
    BuildPair(picture, sprite, mask);
    EXPECT_EQ(GetPixel(mask, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mask, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(sprite, 0, 0), RGB(255, 255, 255));

    Surface target = Numbered(9, 4, 90);
    Surface before = target;
    before.Pixels = target.Pixels.copy();
    // The mask has to go first. It turns picture pixels white and leaves the rest, then the
    // sprite's and puts the colour into the white and keeps the target under its own white. In the
    // other order the white mask would wipe out the picture.
    BitBlt(target, 2, 1, 6, 2, mask, 0, 0, SRCPAINT);
    BitBlt(target, 2, 1, 6, 2, sprite, 0, 0, SRCAND);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) {
            Colour expected = GetPixel(before, x, y);
            if (x >= 2 && x < 8 && y >= 1 && y < 3) {
                Colour p = GetPixel(picture, x - 2, y - 1);
                if (p != key) expected = p;
            }
            EXPECT_EQ(GetPixel(target, x, y), expected) << x << "," << y;
        }
}

TEST(Pixels, OutsideGivesAllOnes) {
    Surface s = Filled(4, 3, RGB(1, 2, 3));
    // The last valid pixel is (3, 2), so x = 4 and y = 3 are the first positions outside.
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {-5, -5}, {100, 100}})
        EXPECT_EQ(GetPixel(s, x, y), kOutsidePixel) << x << "," << y;
    EXPECT_EQ(GetPixel(s, 3, 2), RGB(1, 2, 3));
    SetPixel(s, 4, 0, RGB(9, 9, 9));  // outside: ignored
    SetPixel(s, -1, 2, RGB(9, 9, 9));
    EXPECT_EQ(PixelsOf(s), std::vector<Colour>(12, RGB(1, 2, 3)));
    // A surface without pixels has no inside, so even (0, 0) reads as outside.
    Surface empty;
    EXPECT_EQ(GetPixel(empty, 0, 0), kOutsidePixel);
}

TEST(Surfaces, CreateClearAndBackColour) {
    Surface s;
    s.BackColor = RGB(5, 6, 7);
    ASSERT_TRUE(CreateSurface(s, 3, 2));
    EXPECT_EQ(PixelsOf(s), std::vector<Colour>(6, RGB(5, 6, 7)));
    // Changing the colour through this call also repaints the whole surface, unlike assigning
    // BackColor.
    SetBackColor(s, RGB(200, 0, 1));
    EXPECT_EQ(PixelsOf(s), std::vector<Colour>(6, RGB(200, 0, 1)));
    SetPixel(s, 1, 1, RGB(0, 0, 0));
    // Moved off zero so that the checks below show ClearSurface resetting the position along with
    // the pixels.
    s.CurrentX = 5;
    s.CurrentY = 7;
    ClearSurface(s);
    EXPECT_EQ(PixelsOf(s), std::vector<Colour>(6, RGB(200, 0, 1)));
    EXPECT_EQ(s.CurrentX, 0);
    EXPECT_EQ(s.CurrentY, 0);

    EXPECT_FALSE(CreateSurface(s, 30000, 30000));  // absurd: refused, surface kept
    EXPECT_FALSE(CreateSurface(s, -1, 5));
    EXPECT_EQ(Width(s), 3);
    // Zero width is a valid request, unlike a negative one: it succeeds and replaces the 3 x 2
    // surface with an empty one.
    EXPECT_TRUE(CreateSurface(s, 0, 5));
    EXPECT_EQ(Width(s), 0);
    BitBlt(s, 0, 0, 5, 5, Filled(2, 2, 0), 0, 0, SRCCOPY);  // empty surfaces take nothing
}

TEST(Surfaces, CopyTakesPixelsAndStateButNotTheView) {
    Surface src = Numbered(3, 2, 4);
    src.ForeColor = RGB(1, 1, 1);
    src.FontName = "Arial";
    src.Monochrome = false;
    Surface dst;
    // Set before the copy to show that the target keeps its own scale while pixels, colours and
    // font are taken over.
    dst.ViewScale = 2;
    CopySurface(dst, src);
    EXPECT_EQ(PixelsOf(dst), PixelsOf(src));
    EXPECT_EQ(dst.ForeColor, RGB(1, 1, 1));
    EXPECT_EQ(dst.FontName, QString("Arial"));
    EXPECT_EQ(dst.ViewScale, 2);
}

// Source x of target column i when n source pixels are stretched over m target pixels:
// the source pixel under the centre of the target pixel.
int Sample(int i, int n, int m) { return int((2 * int64_t(i) + 1) * n / (2 * int64_t(m))); }

TEST(StretchBlt, EnlargesByWholeFactorsExactly) {
    Surface src = Numbered(3, 2, 7);
    Surface dst = Filled(9, 4, RGB(1, 1, 1));
    StretchBlt(dst, 0, 0, 9, 4, src, 0, 0, 3, 2, SRCCOPY);
    // Whole factors of 3 across and 2 down give blocks of equal size: target pixel (4, 3) shows
    // source pixel (1, 1).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x) EXPECT_EQ(GetPixel(dst, x, y), RGB(x / 3, y / 2, 7)) << x << "," << y;
}

TEST(StretchBlt, ShrinksByPickingPixels) {
    Surface src = Numbered(8, 6, 7);
    Surface dst = Filled(4, 3, RGB(1, 1, 1));
    StretchBlt(dst, 0, 0, 4, 3, src, 0, 0, 8, 6, SRCCOPY);
    // Halving takes the second pixel of each pair, because the centre of target column 0 falls on
    // source position 1. The values must match exactly, so blending neighbours would fail.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dst, x, y), RGB(2 * x + 1, 2 * y + 1, 7));
}

TEST(StretchBlt, FullHdPictureOnXgaScreenAtLeftMinus170) {
    // A 1920 x 1080 picture stretched to 1365 x 768 and centred on a 1024 x 768 screen.
    Surface src;
    CreateSurface(src, 1920, 1080);
    // Each pixel carries its own position as its colour, x in the low 11 bits and y above them.
    // Both are below 2048, so together they fit in the 24 bits of a colour.
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) src.Pixels.setPixel(x, y, PixelFromColour(Colour(x | (y << 11))));
    Surface dst = Filled(1024, 768, RGB(0, 0, 0));
    SetStretchBltMode(dst, COLORONCOLOR);
    // The picture is 341 columns wider than the screen, and half of that, rounded down, is the 170
    // cut off on the left.
    StretchBlt(dst, -170, 0, 1365, 768, src, 0, 0, 1920, 1080, SRCCOPY);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            Colour c = GetPixel(dst, x, y);
            // Sample gets the offset within the whole 1365 columns, not within the visible part:
            // screen column 0 is offset 170, and 341 * 1920 / 2730 gives 239. ASSERT ends the test
            // at the first wrong pixel instead of reporting up to 786432 of them.
            ASSERT_EQ(int(c & 2047), Sample(x + 170, 1920, 1365)) << x << "," << y;
            ASSERT_EQ(int(c >> 11), Sample(y, 1080, 768)) << x << "," << y;
        }
    // The screen shows the middle of the picture: its left edge is picture column 239 of
    // 1920 (170 of 1365 target columns cut off), its right edge column 1678.
    EXPECT_EQ(GetPixel(dst, 0, 0), Colour(239));
    EXPECT_EQ(GetPixel(dst, 1023, 767), Colour(1678 | (1079 << 11)));
}

TEST(StretchBlt, ClipsTargetAndSourceRectangles) {
    struct Case { int x, y, w, h, sx, sy, sw, sh; };
    const Case cases[] = {
        {-3, -2, 12, 8, 0, 0, 6, 4},   // negative target origin
        {5, 3, 12, 8, 0, 0, 6, 4},     // past the right and bottom edges
        {0, 0, 10, 6, -2, -1, 5, 3},   // source rectangle starts outside the source
        {0, 0, 10, 6, 3, 2, 5, 3},     // and ends outside it
        {20, 0, 4, 4, 0, 0, 2, 2},     // wholly outside the target
        {0, 0, 4, 4, 9, 9, 2, 2},      // wholly outside the source
    };
    for (const Case& c : cases) {
        Surface src = Numbered(6, 4, 8);
        Surface dst = Numbered(10, 6, 9);
        Surface before = dst;
        before.Pixels = dst.Pixels.copy();
        StretchBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, c.sw, c.sh, SRCCOPY);
        for (int ty = 0; ty < 6; ++ty)
            for (int tx = 0; tx < 10; ++tx) {
                Colour expected = GetPixel(before, tx, ty);
                int i = tx - c.x, j = ty - c.y;
                if (i >= 0 && i < c.w && j >= 0 && j < c.h) {
                    // Scaling uses the full rectangles and clipping comes after. In the first case
                    // target pixel (0, 0) is offset (3, 2) and shows source pixel (1, 1); scaling
                    // the clipped rectangle instead would move the picture.
                    int u = c.sx + Sample(i, c.sw, c.w), v = c.sy + Sample(j, c.sh, c.h);
                    // Where the rule points outside the source the target keeps its pixel: with sx
                    // = -2, target columns 0 to 3 map to source columns -2 and -1 and stay
                    // untouched.
                    if (u >= 0 && u < 6 && v >= 0 && v < 4) expected = GetPixel(src, u, v);
                }
                EXPECT_EQ(GetPixel(dst, tx, ty), expected) << "case " << c.x << "," << c.y << "," << c.sx << ","
                                                           << c.sy << " at " << tx << "," << ty;
            }
    }
}

TEST(StretchBlt, NegativeExtentMirrors) {
    Surface src = Numbered(3, 1, 1);
    Surface dst = Filled(3, 1, RGB(0, 0, 0));
    // A width of -3 from x = 2 runs leftwards over columns 2, 1 and 0, so source column 0 lands on
    // column 2 and the row comes out reversed.
    StretchBlt(dst, 2, 0, -3, 1, src, 0, 0, 3, 1, SRCCOPY);
    EXPECT_EQ(PixelsOf(dst), (std::vector<Colour>{RGB(2, 0, 1), RGB(1, 0, 1), RGB(0, 0, 1)}));
}

TEST(StretchBlt, OperationsAndMonoConversionApply) {
    Surface src = Filled(2, 2, RGB(0x0F, 0, 0));
    SetPixel(src, 0, 0, RGB(0, 0, 0xF0));
    Surface dst = Filled(4, 4, RGB(0xF0, 0, 1));
    StretchBlt(dst, 0, 0, 4, 4, src, 0, 0, 2, 2, SRCPAINT);
    // Target (1, 1) lies in the block enlarged from source (0, 0), so only blue gains bits: 0x01
    // or 0xF0 is 0xF1. At (3, 3) red becomes 0xF0 or 0x0F, which is 0xFF.
    EXPECT_EQ(GetPixel(dst, 1, 1), RGB(0xF0, 0, 0xF1));
    EXPECT_EQ(GetPixel(dst, 3, 3), RGB(0xFF, 0, 1));
    Surface mono;
    CreateMonochrome(mono, 4, 4);
    // The key now matches the three source pixels other than (0, 0), so their enlarged blocks turn
    // white and the first stays black.
    src.BackColor = RGB(0x0F, 0, 0);
    StretchBlt(mono, 0, 0, 4, 4, src, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mono, 2, 2), RGB(255, 255, 255));
}

TEST(StretchBlt, ModeIsKeptAndReported) {
    Surface s;
    // The return value is the mode before the call, so the first call reveals the default and the
    // second the mode just set. An unknown mode returns 0 and changes nothing.
    EXPECT_EQ(SetStretchBltMode(s, HALFTONE), COLORONCOLOR);
    EXPECT_EQ(SetStretchBltMode(s, COLORONCOLOR), HALFTONE);
    EXPECT_EQ(SetStretchBltMode(s, 17), 0);
    EXPECT_EQ(s.StretchMode, COLORONCOLOR);
}

}  // namespace
