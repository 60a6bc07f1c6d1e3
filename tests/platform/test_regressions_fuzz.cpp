// Pictures found by fuzzing the loader; each once failed a sanitizer build.
#include "platform/surface.h"

#include "common/fixtures.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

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
