// SPDX-License-Identifier: MIT
// The pictures of a photo library: phone photos upright through the whole and the scaled
// decode, WebP, TIFF and HEIC, and decoders that keep quiet about damaged files.
#include "platform/picture_formats.h"
#include "platform/picture_load.h"
#include "platform/surface.h"

#include "common/fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <libheif/heif.h>

namespace {

constexpr int kW = 128, kH = 96;  // the upright picture: a quadrant colour each

QRgb QuadrantColour(int x, int y, int w, int h) {
    const bool right = x >= w / 2, bottom = y >= h / 2;
    if (!right && !bottom) return qRgb(220, 30, 30);
    if (right && !bottom) return qRgb(30, 200, 40);
    if (!right && bottom) return qRgb(30, 40, 220);
    return qRgb(240, 240, 240);
}

// The picture as a camera stores it for EXIF orientation o: its row 0 and column 0 lie
// where the orientation's definition says (row 0 at the visual right for 6, and so on).
QImage Stored(int o) {
    const bool transposed = o >= 5;
    const int sw = transposed ? kH : kW, sh = transposed ? kW : kH;
    QImage s(sw, sh, QImage::Format_RGB32);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            int ux = x, uy = y;
            switch (o) {
            case 2: ux = kW - 1 - x; break;
            case 3: ux = kW - 1 - x, uy = kH - 1 - y; break;
            case 4: uy = kH - 1 - y; break;
            case 5: ux = y, uy = x; break;
            case 6: ux = kW - 1 - y, uy = x; break;
            case 7: ux = kW - 1 - y, uy = kH - 1 - x; break;
            case 8: ux = y, uy = kH - 1 - x; break;
            default: break;
            }
            s.setPixel(x, y, QuadrantColour(ux, uy, kW, kH));
        }
    return s;
}

// A JPEG of picture with an EXIF segment that holds only the orientation tag.
QByteArray JpegWithOrientation(const QImage& picture, int o, bool progressive = false) {
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        writer.setQuality(95);
        writer.setProgressiveScanWrite(progressive);
        EXPECT_TRUE(writer.write(picture));
    }
    const char tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0,                   // little-endian, first IFD at 8
                         1, 0,                                          // one entry
                         0x12, 0x01, 3, 0, 1, 0, 0, 0, char(o), 0, 0, 0,  // orientation, SHORT, 1
                         0, 0, 0, 0};                                   // no next IFD
    QByteArray app1 = QByteArray("Exif\0\0", 6) + QByteArray(tiff, sizeof tiff);
    const int length = int(app1.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(length >> 8)).append(char(length & 255)).append(app1);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Quadrant colours of a decoded picture, sampled at each quadrant's centre.
void ExpectUpright(const Surface& s, const std::string& label) {
    const int w = Width(s), h = Height(s);
    ASSERT_GT(w, 0) << label;
    EXPECT_EQ(w * kH, h * kW) << label << ": " << w << "x" << h;
    for (int qy : {0, 1})
        for (int qx : {0, 1}) {
            const int x = w / 4 + qx * w / 2, y = h / 4 + qy * h / 2;
            const QRgb want = QuadrantColour(x, y, w, h);
            const Colour got = GetPixel(s, x, y);
            EXPECT_NEAR(RedOf(got), qRed(want), 24) << label << " quadrant " << qx << "," << qy;
            EXPECT_NEAR(GreenOf(got), qGreen(want), 24) << label << " quadrant " << qx << "," << qy;
            EXPECT_NEAR(BlueOf(got), qBlue(want), 24) << label << " quadrant " << qx << "," << qy;
        }
}

TEST(PhonePhotos, EveryExifOrientationComesOutUprightThroughBothDecodes) {
    QTemporaryDir dir;
    for (bool progressive : {false, true})
        for (int o = 1; o <= 8; ++o) {
            const QString path = dir.filePath(QString("photo%1%2.jpg").arg(o).arg(progressive));
            WriteFixture(path, JpegWithOrientation(Stored(o), o, progressive));
            const std::string label = "orientation " + std::to_string(o) + (progressive ? " progressive" : "");

            Surface whole;
            ASSERT_TRUE(LoadPicture(whole, path)) << label;
            EXPECT_EQ(Width(whole), kW) << label;
            ExpectUpright(whole, label + " whole");

            // Shown at a quarter of its size: decoded at 1/4 by the DCT scale.
            Surface scaled;
            QSize full, asked;
            const ShownSize quarter = [&asked](QSize f) { return asked = f / 4; };
            ASSERT_TRUE(LoadPicture(scaled, path, quarter, full)) << label;
            EXPECT_EQ(full, QSize(kW, kH)) << label;  // its own size, upright
            EXPECT_EQ(asked, QSize(kW / 4, kH / 4)) << label;
            EXPECT_EQ(Width(scaled), kW / 4) << label;
            ExpectUpright(scaled, label + " scaled");
        }
}

QByteArray Heic(const QImage& picture) {
    QByteArray out;
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code != heif_error_Ok) {
        heif_context_free(context);
        return out;
    }
    heif_encoder_set_lossy_quality(encoder, 90);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y) std::memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_context_encode_image(context, image, encoder, nullptr, nullptr);
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, size_t size, void* userdata) {
        static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    heif_context_write(context, &writer, &out);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return out;
}

TEST(LibraryFormats, WebpTiffAndHeicPicturesDecode) {
    QTemporaryDir dir;
    const QImage upright = Stored(1);
    struct Case { const char* name; const char* format; };
    const Case cases[] = {{"photo.webp", "WEBP"}, {"scan.tif", "TIFF"}, {"scan.tiff", "TIFF"}, {"phone.heic", "HEIC"}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        if (QByteArray(c.format) == "HEIC") {
            const QByteArray heic = Heic(upright);
            ASSERT_FALSE(heic.isEmpty()) << "libheif has no HEVC encoder to make the fixture";
            WriteFixture(path, heic);
        } else {
            ASSERT_TRUE(upright.save(path, c.format, 90)) << c.format << ": the image-format plugins are missing";
        }
        Surface s;
        ASSERT_TRUE(LoadPicture(s, path)) << c.name;
        EXPECT_EQ(Width(s), kW) << c.name;
        EXPECT_EQ(Height(s), kH) << c.name;
        ExpectUpright(s, c.name);
    }
}

// Everything written on the standard error while f runs.
template <typename F>
std::string StandardErrorOf(F f) {
    QTemporaryDir dir;
    const QByteArray log = QFile::encodeName(dir.filePath("stderr"));
    std::fflush(stderr);
    const int saved = ::dup(2), file = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
    f();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    QFile read(QString::fromLocal8Bit(log));
    read.open(QIODevice::ReadOnly);
    return read.readAll().toStdString();
}

TEST(LibraryFormats, DamagedFilesAreRefusedWithoutTheDecodersMessages) {
    QTemporaryDir dir;
    const QImage picture = Stored(1);
    QByteArray png, webp, tiff;
    for (auto [bytes, format] : {std::pair{&png, "PNG"}, std::pair{&webp, "WEBP"}, std::pair{&tiff, "TIFF"}}) {
        QBuffer buffer(bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
    }
    QByteArray crc = png;
    crc[40] = char(crc[40] ^ 0x55);  // damaged inside the picture data
    struct Case { const char* name; QByteArray bytes; };
    const Case cases[] = {
        {"cut.png", png.left(png.size() / 2)}, {"crc.png", crc},  {"cut.webp", webp.left(webp.size() / 2)},
        {"cut.tif", tiff.left(tiff.size() / 3)}, {"empty.heic", QByteArray("\0\0\0\x18" "ftypheic", 12)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        WriteFixture(path, c.bytes);
        Surface s;
        CreateSurface(s, 3, 2);
        bool loaded = true;
        const std::string said = StandardErrorOf([&] { loaded = LoadPicture(s, path); });
        EXPECT_EQ(said, "") << c.name;
        if (!loaded) {
            EXPECT_EQ(Width(s), 3) << c.name;  // a refused file leaves the surface as it was
        }
    }
}

}  // namespace
