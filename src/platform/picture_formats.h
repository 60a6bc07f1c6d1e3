// SPDX-License-Identifier: MIT
// What a photo library holds beyond the show's own pictures: HEIC/HEIF photos (through
// libheif), the EXIF orientation of phone photos, and decoders kept quiet about damaged
// files (a show that skips a file says so itself, in one line).
#pragma once
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

// True when data is a HEIF file libheif can decode (HEIC photos among them).
bool IsHeif(const QByteArray& data);
// Decodes the primary picture of a HEIF file, turned and mirrored as the file says, into
// out (Format_ARGB32). False for damaged data, and for a picture of more than maxPixels
// (checked before anything is decoded); out is only set on success.
bool DecodeHeif(const QByteArray& data, int64_t maxPixels, QImage& out);

// The picture turned upright as an EXIF orientation says (mirrors first, then a quarter turn
// clockwise, as Qt's reader applies them), and the size it then has.
QImage Oriented(QImage picture, QImageIOHandler::Transformations turn);
QSize OrientedSize(QSize size, QImageIOHandler::Transformations turn);

// While one lives, whatever a decoder library prints on the standard error (libpng's
// "libpng error: ..." for a cut-off file, Qt's image-format warnings) goes nowhere. The
// program is single-threaded where it decodes; the stream is restored on leaving.
struct QuietStandardError {
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;
    int saved = -1;
};
