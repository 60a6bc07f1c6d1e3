// SPDX-License-Identifier: MIT
// JPEG pictures decoded at a DCT scale for the size they are shown at: which scale, the
// size and pixels it gives, and LoadPicture taking it only where a picture is shown shrunk
// to at most half its size.
#include "platform/jpeg_scaled.h"
#include "platform/picture_load.h"
#include "platform/surface.h"

#include "common/fixtures.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Smooth gradients under a few large flat blocks: what a photograph's background is like,
// and content whose scaled decode stays close to an average of the whole one.
QImage Photo(int w, int h, bool grey = false) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int r = 40 + 180 * x / w, g = 60 + 150 * y / h, b = 200 - 120 * (x + y) / (w + h);
            if ((x / 97 + y / 61) % 5 == 0) r = 230, g = 40, b = 30;
            if (grey) r = g = b = (r + g + b) / 3;
            img.setPixel(x, y, qRgb(r, g, b));
        }
    return img;
}

QByteArray Jpeg(const QImage& img, bool grey = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    (grey ? img.convertToFormat(QImage::Format_Grayscale8) : img).save(&buffer, "JPEG", 95);
    return bytes;
}

QImage WholeDecode(const QByteArray& bytes) {
    return QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
}

// The mean and the largest channel difference between a scaled picture and the average of
// each d x d block of the whole one (blocks cut off by the edge averaged over what is there).
struct Difference {
    double mean = 0;
    int largest = 0;
};
Difference AgainstBlockAverage(const QImage& scaled, const QImage& whole, int d) {
    Difference out;
    int64_t sum = 0, count = 0;
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x) {
            int acc[3] = {0, 0, 0}, n = 0;
            for (int j = y * d; j < std::min(whole.height(), y * d + d); ++j)
                for (int i = x * d; i < std::min(whole.width(), x * d + d); ++i, ++n) {
                    const QRgb p = whole.pixel(i, j);
                    acc[0] += qRed(p), acc[1] += qGreen(p), acc[2] += qBlue(p);
                }
            const QRgb s = scaled.pixel(x, y);
            const int got[3] = {qRed(s), qGreen(s), qBlue(s)};
            for (int c = 0; c < 3; ++c) {
                const int e = std::abs(got[c] - (acc[c] + n / 2) / n);
                sum += e, ++count;
                out.largest = std::max(out.largest, e);
            }
        }
    out.mean = double(sum) / double(count);
    return out;
}

TEST(JpegScaleDenominator, TheSmallestScaleThatStillCoversTheShownSize) {
    struct Case { int fw, fh, sw, sh, d; };
    const Case cases[] = {
        {4000, 3000, 1920, 1080, 2},
        {3840, 2160, 1920, 1080, 2},   // exactly twice
        {3839, 2160, 1920, 1080, 1},   // a pixel short of twice in one direction
        {3840, 2159, 1920, 1080, 1},
        {8000, 6000, 1920, 1080, 4},
        {16000, 9000, 1920, 1080, 8},
        {30000, 20000, 1920, 1080, 8}, // 1/8 is libjpeg's smallest
        {2000, 4000, 540, 1080, 2},    // a portrait fitted to the height
        {1280, 960, 1280, 960, 1},     // shown at its own size
        {1280, 960, 2560, 1920, 1},    // shown enlarged
        {1280, 960, 0, 0, 1},          // not shown at all
        {1280, 960, -1, -1, 1},        // no size given: its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(JpegScaleDenominator(QSize(c.fw, c.fh), QSize(c.sw, c.sh)), c.d)
            << c.fw << "x" << c.fh << " shown at " << c.sw << "x" << c.sh;
}

TEST(DecodeScaledJpeg, GivesEachSideRoundedUpOpaqueAndCloseToTheAverageOfTheWholePicture) {
    struct Case { int w, h; bool grey; };
    for (const Case& c : {Case{800, 600, false}, Case{801, 603, false}, Case{643, 487, true}}) {
        const QByteArray bytes = Jpeg(Photo(c.w, c.h, c.grey), c.grey);
        const QImage whole = WholeDecode(bytes);
        for (int d : {1, 2, 4, 8}) {
            QImage scaled;
            ASSERT_TRUE(DecodeScaledJpeg(bytes, d, scaled)) << c.w << "x" << c.h << " at 1/" << d;
            EXPECT_EQ(scaled.format(), QImage::Format_RGB32);
            EXPECT_EQ(scaled.size(), JpegScaledSize(QSize(c.w, c.h), d));
            EXPECT_EQ(scaled.size(), QSize((c.w + d - 1) / d, (c.h + d - 1) / d));
            bool opaque = true;
            for (int y = 0; y < scaled.height(); ++y)
                for (int x = 0; x < scaled.width(); ++x) opaque = opaque && qAlpha(scaled.pixel(x, y)) == 255;
            EXPECT_TRUE(opaque);
            const Difference diff = AgainstBlockAverage(scaled, whole, d);
            // At 1/1 this is the ordinary decode, pixel for pixel.
            if (d == 1) {
                EXPECT_EQ(diff.largest, 0);
            }
            // The reduced transforms are not a box filter: edges of the blocks differ more,
            // the whole picture hardly (about 0.4 levels on average here).
            EXPECT_LT(diff.mean, 1.0) << c.w << "x" << c.h << " at 1/" << d;
            EXPECT_LT(diff.largest, 64) << c.w << "x" << c.h << " at 1/" << d;
        }
    }
}

TEST(DecodeScaledJpeg, RefusesWhatIsNotAWholeJpegAndLeavesTheImageAlone) {
    const QByteArray good = Jpeg(Photo(64, 48));
    const QImage before = Photo(5, 5);
    struct Case { const char* name; QByteArray bytes; int d; };
    const Case cases[] = {
        {"empty", QByteArray(), 2},
        {"not a picture", QByteArray(4000, 'x'), 2},
        {"header only", good.left(150), 2},
        {"a PNG", [] {
             QByteArray b;
             QBuffer buffer(&b);
             buffer.open(QIODevice::WriteOnly);
             Photo(64, 48).save(&buffer, "PNG");
             return b;
         }(), 2},
        {"a scale libjpeg's reduced transforms lack", good, 3},
    };
    for (const Case& c : cases) {
        QImage out = before;
        EXPECT_FALSE(DecodeScaledJpeg(c.bytes, c.d, out)) << c.name;
        EXPECT_EQ(out, before) << c.name;
    }
}

class LoadPictureShown : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) { return WriteFixture(dir.filePath(name), bytes); }
    QTemporaryDir dir;
};

TEST_F(LoadPictureShown, AJpegShownAtMostHalfItsSizeComesScaledWithItsOwnSizeReported) {
    const QString path = Write("big.jpg", Jpeg(Photo(1283, 962)));
    struct Case { QSize shown, loaded; };
    const Case cases[] = {
        {QSize(320, 240), QSize(321, 241)},    // 1/4: each side rounded up
        {QSize(641, 481), QSize(642, 481)},    // 1/2
        {QSize(642, 481), QSize(1283, 962)},   // more than half of the width: whole
        {QSize(), QSize(1283, 962)},           // at its own size: whole
    };
    for (const Case& c : cases) {
        Surface s;
        QSize full, asked;
        ASSERT_TRUE(LoadPicture(s, path, [&](QSize own) { asked = own; return c.shown; }, full));
        EXPECT_EQ(asked, QSize(1283, 962));
        EXPECT_EQ(full, QSize(1283, 962));
        EXPECT_EQ(s.Pixels.size(), c.loaded) << c.shown.width() << "x" << c.shown.height();
        EXPECT_FALSE(s.Monochrome);
    }
}

TEST_F(LoadPictureShown, EveryOtherPictureDecodesWholeExactlyAsWithoutTheSize) {
    const QImage photo = Photo(400, 300);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    const struct { const char* name; QByteArray bytes; } cases[] = {
        {"shrunk.png", png},                 // not a JPEG: its pixels matter exactly
        {"shrunk as bmp.jpg", [&] {          // a bitmap whatever its name says
             QByteArray b;
             QBuffer out(&b);
             out.open(QIODevice::WriteOnly);
             photo.save(&out, "BMP");
             return b;
         }()},
    };
    for (const auto& c : cases) {
        const QString path = Write(c.name, c.bytes);
        Surface plain, shown;
        ASSERT_TRUE(LoadPicture(plain, path)) << c.name;
        QSize full;
        ASSERT_TRUE(LoadPicture(shown, path, [](QSize) { return QSize(50, 37); }, full)) << c.name;
        EXPECT_EQ(full, QSize(400, 300)) << c.name;
        EXPECT_EQ(shown.Pixels, plain.Pixels) << c.name;
    }
}

TEST_F(LoadPictureShown, AFailedLoadLeavesSurfaceAndSizeAsTheyWere) {
    QByteArray cut = Jpeg(Photo(1283, 962));
    cut.chop(cut.size() / 3);
    const QString path = Write("cut.jpg", cut);
    Surface s;
    CreateSurface(s, 7, 5);
    const QImage before = s.Pixels;
    QSize full(3, 3);
    EXPECT_FALSE(LoadPicture(s, path, [](QSize) { return QSize(100, 75); }, full));
    EXPECT_EQ(full, QSize(3, 3));
    EXPECT_EQ(s.Pixels, before);
}

}  // namespace
