// SPDX-License-Identifier: MIT
// Pictures read from files into surfaces: the format read from the content, JPEGs decoded at
// a DCT scale when they are drawn much smaller, HEIF through libheif, transparent parts on
// the surface's back colour; and surfaces saved for the tests and tools.
#include "platform/picture_load.h"

#include "platform/files.h"
#include "platform/jpeg_scaled.h"
#include "platform/picture_formats.h"
#include "platform/picture_read.h"
#include "platform/presentation.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

QImage OnBackColour(const QImage& img, Colour back) {
    if (!img.hasAlphaChannel()) return img.convertToFormat(QImage::Format_RGB32);
    QImage out(img.size(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    out.fill(PixelFromColour(back));
    QPainter p(&out);
    p.drawImage(0, 0, img);
    return out;
}

}  // namespace

bool LoadPicture(Surface& s, const QString& path) {
    QSize full;
    return LoadPicture(s, path, {}, full);
}

bool LoadPicture(Surface& s, const QString& path, const ShownSize& shown, QSize& full) {
    if (path.isEmpty()) return false;
    QByteArray data;
    if (!ReadPictureFile(path, kMaxSurfacePixels, data)) return false;
    // The largest picture we accept fits the reader's memory limit.
    static const bool limitSet = [] {
        QImageReader::setAllocationLimit(int(kMaxSurfacePixels * 4 / (1024 * 1024)) + 64);
        return true;
    }();
    (void)limitSet;
    QImage img;
    QSize declared;
    bool scaled = false;
    if (IsHeif(data)) {
        // Turned and mirrored by libheif as the file says; always decoded whole.
        QuietStandardError quiet;
        if (!DecodeHeif(data, kMaxSurfacePixels, img)) return false;
        declared = img.size();
    } else {
        // A damaged file is skipped with one line of the caller's; the decoders' own
        // messages ("libpng error: ...", the TIFF reader's) must not reach the log, from
        // the header's reading on.
        QuietStandardError quiet;
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        reader.setDecideFormatFromContent(true);
        // Phone photos are stored sideways with an EXIF orientation: the whole decode turns
        // them upright, and so does the scaled one below, before any size is decided on.
        reader.setAutoTransform(true);
        const QByteArray format = reader.format().toLower();
        if (format.isEmpty()) return false;
        declared = reader.size();
        if (declared.isValid() && !SurfaceSizeAllowed(declared.width(), declared.height())) return false;
        const QImageIOHandler::Transformations turn = reader.transformation();
        declared = OrientedSize(declared, turn);
        // Our own decode at a DCT scale, not the reader's scaled size: the reader picks its
        // scale from a ratio rounded up to eighths, so a side that does not divide exactly
        // would come one eighth larger and then be resampled to the size asked for.
        const int denominator =
            format == "jpeg" && shown && declared.isValid() ? JpegScaleDenominator(declared, shown(declared)) : 1;
        scaled = denominator > 1 && DecodeScaledJpeg(data, denominator, img);
        if (scaled) {
            img = Oriented(std::move(img), turn);
        } else if (!reader.read(&img) || img.isNull()) {
            return false;
        }
    }
    if (!scaled && !SurfaceSizeAllowed(img.width(), img.height())) return false;
    QImage rgb = OnBackColour(img, s.BackColor);
    if (rgb.isNull()) return false;
    full = scaled ? declared : img.size();
    s.Pixels = std::move(rgb);
    s.Monochrome = false;
    MarkChanged(s, s.Pixels.rect());
    return true;
}

bool SavePicture(const Surface& s, const QString& path) {
    if (s.Pixels.isNull() || path.isEmpty()) return false;
    QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    const bool known = suffix == "png" || suffix == "bmp" || suffix == "jpg" || suffix == "jpeg" ||
                       suffix == "gif" || suffix == "ppm";
    return s.Pixels.save(path, known ? suffix.constData() : "PNG");
}