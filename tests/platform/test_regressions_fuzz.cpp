// SPDX-License-Identifier: MIT
// Inputs found by fuzzing the picture loader and the readers that draw; each once failed
// a sanitizer build.
#include "platform/surface.h"

#include "common/fixtures.h"
#include "platform/picture_load.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <climits>

namespace {

QByteArray SmallBitmap() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage(2, 2, QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

void Put32(QByteArray& b, int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 255);
}

}  // namespace

// A header the decoder cannot size (bad plane count) with dimensions whose row bytes times
// rows do not fit in 64 bits: the completeness check of uncompressed bitmaps multiplied
// them and overflowed.
TEST(LoadPictureRegressions, HugeDeclaredRowsDoNotOverflowTheCompletenessCheck) {
    TempFolder tmp;
    struct Case { uint32_t width, height; uint16_t planes, bits; };
    const Case cases[] = {
        {0x60000005u, 0x61030070u, 0x9a, 32},
        {0x7FFFFFFFu, 0x80000000u, 1, 32},   // most negative height: bottom-up, 2^31 rows
        {0x7FFFFFFFu, 0x7FFFFFFFu, 0x9a, 0xFFFF},
    };
    for (const Case& c : cases) {
        QByteArray b = SmallBitmap();
        Put32(b, 18, c.width);
        Put32(b, 22, c.height);
        b[26] = char(c.planes & 255); b[27] = char(c.planes >> 8);
        b[28] = char(c.bits & 255);   b[29] = char(c.bits >> 8);
        Surface s;
        ASSERT_TRUE(CreateSurface(s, 3, 2));
        SetPixel(s, 1, 1, RGB(9, 8, 7));
        const QImage before = s.Pixels;
        EXPECT_FALSE(LoadPicture(s, WriteFixture(tmp.file("huge.bmp"), b))) << std::hex << c.width;
        EXPECT_EQ(s.Pixels, before);
    }
}

// A map annotation placed a picture at a point projected far off the map: the clipping of
// BitBlt subtracted coordinates near INT_MIN in int.
TEST(BitBltRegressions, CoordinatesAnywhereInTheIntRangeClipCleanly) {
    Surface src, dst;
    ASSERT_TRUE(CreateSurface(src, 5, 4));
    ASSERT_TRUE(CreateSurface(dst, 6, 3));
    SetPixel(src, 0, 0, RGB(1, 2, 3));
    struct Case { int x, y, w, h, sx, sy; };
    const Case nothing[] = {
        {INT_MIN, 0, 5, 4, 0, 0},         {0, INT_MIN, 5, 4, 0, 0},
        {0, 0, 5, 4, INT_MIN, INT_MIN},   {INT_MAX, INT_MAX, 5, 4, 0, 0},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {-3, 0, INT_MAX, 4, INT_MAX, 0},  {0, 0, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    const QImage before = dst.Pixels;
    for (const Case& c : nothing) {
        BitBlt(dst, c.x, c.y, c.w, c.h, src, c.sx, c.sy, SRCCOPY);
        EXPECT_EQ(dst.Pixels, before) << c.x << "," << c.y << " from " << c.sx << "," << c.sy;
    }
    // A huge extent from inside still copies the part both pictures hold.
    BitBlt(dst, 1, 1, INT_MAX, INT_MAX, src, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(dst, 1, 1), RGB(1, 2, 3));
}

// Marks and routes of bases that a damaged data file puts far off the map: the round shapes
// computed their spans from centres near INT_MIN in int, the outlines their changed areas.
TEST(DrawRegressions, ShapesFarOffTheSurfaceDrawNothing) {
    Surface s;
    ASSERT_TRUE(CreateSurface(s, 8, 6));
    s.DrawWidth = 3;
    const QImage before = s.Pixels;
    const int far[] = {INT_MIN, INT_MIN + 1, -100, 100, INT_MAX - 1, INT_MAX};
    for (int x : far)
        for (int y : {INT_MIN, 2, INT_MAX}) {
            FillCircle(s, x, y, 7, RGB(200, 0, 0));
            DrawCircle(s, x, y, 7, RGB(200, 0, 0));
            DrawArc(s, x, y, 7, 0, 1, RGB(200, 0, 0));
            DrawDot(s, x, y, RGB(200, 0, 0));
        }
    EXPECT_EQ(s.Pixels, before);
    for (int x : far) {
        DrawLine(s, x, INT_MIN, x, INT_MIN + 5, RGB(200, 0, 0));
        DrawBox(s, x, x, INT_MAX, INT_MAX, RGB(200, 0, 0), false);
        const QPoint corners[] = {{x, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN + 4}};
        Polygon(s, corners);
    }
    EXPECT_EQ(s.Pixels, before);
    // Outlines from far off that cross the surface still show their part.
    DrawLine(s, INT_MIN, 1, INT_MAX, 1, RGB(0, 200, 0));
    EXPECT_EQ(GetPixel(s, 4, 1), RGB(0, 200, 0));
    // A disc whose centre lies just off the edge still shows its part.
    FillCircle(s, -2, 2, 3, RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(s, 0, 2), RGB(200, 0, 0));
}
