// SPDX-License-Identifier: MIT
// The checks a picture file passes before it reaches a decoder.
#include "platform/picture_read.h"

#include "platform/files.h"
#include "platform/picture_formats.h"

#include <QFile>
#include <QImageReader>
#include <QSize>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The front of the file read before anything else: the headers of every format read here,
// and the first frames of a GIF behind its colour table.
constexpr int64_t kHeaderBytes = int64_t(256) << 10;

uint16_t Le16(const QByteArray& d, qsizetype at) {
    return uint16_t(uint8_t(d[at]) | (uint8_t(d[at + 1]) << 8));
}
uint32_t Le32(const QByteArray& d, qsizetype at) {
    return uint32_t(Le16(d, at)) | (uint32_t(Le16(d, at + 2)) << 16);
}
uint16_t Be16(const QByteArray& d, qsizetype at) {
    return uint16_t((uint8_t(d[at]) << 8) | uint8_t(d[at + 1]));
}

bool PixelsAllowed(int64_t w, int64_t h, int64_t maxPixels) { return w >= 0 && h >= 0 && w * h <= maxPixels; }

// The fewest bytes of entropy-coded data the frame whose header (behind its length field)
// starts at `at` can be written in. Huffman coding gives every code at least one bit: a
// block of a sequential scan is at least a DC code and an end-of-block code, a block of a
// progressive image at least its DC code in the first scan. Arithmetic coding and
// lossless frames have no such floor.
int64_t LeastScanBytes(const QByteArray& d, qsizetype at, qsizetype length, uint8_t marker) {
    const int bitsPerBlock = (marker == 0xC0 || marker == 0xC1 || marker == 0xC5)   ? 2
                             : (marker == 0xC2 || marker == 0xC6) ? 1
                                                                  : 0;
    if (bitsPerBlock == 0 || length < 6) return 0;
    const int64_t height = Be16(d, at + 1), width = Be16(d, at + 3);
    const int components = uint8_t(d[at + 5]);
    if (length < 6 + 3 * components) return 0;
    int hMax = 1, vMax = 1;
    for (int c = 0; c < components; ++c) {
        const uint8_t sampling = uint8_t(d[at + 7 + 3 * c]);
        hMax = std::max(hMax, sampling >> 4);
        vMax = std::max(vMax, sampling & 15);
    }
    int64_t blocks = 0;
    for (int c = 0; c < components; ++c) {
        const uint8_t sampling = uint8_t(d[at + 7 + 3 * c]);
        const int64_t w = (width * (sampling >> 4) + hMax - 1) / hMax;
        const int64_t h = (height * (sampling & 15) + vMax - 1) / vMax;
        blocks += ((w + 7) / 8) * ((h + 7) / 8);
    }
    return blocks * bitsPerBlock / 8;
}

bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Walks the blocks of a GIF file: true when every image's data is there (a missing trailer
// after the last full image is tolerated, as viewers do). `tooLarge` tells of a frame
// beyond the pixel limit among the blocks walked, so a front part of a file answers that
// much as well.
bool WalkGif(const QByteArray& d, int64_t maxPixels, bool& tooLarge) {
    tooLarge = false;
    const qsizetype n = d.size();
    if (n < 13) return false;
    qsizetype i = 13;
    uint8_t flags = uint8_t(d[10]);
    if (flags & 0x80) i += 3 * (qsizetype(1) << ((flags & 7) + 1));
    auto skipSubBlocks = [&](qsizetype& at) {
        while (at < n) {
            uint8_t len = uint8_t(d[at]);
            ++at;
            if (len == 0) return true;
            at += len;
        }
        return false;
    };
    bool anyImage = false;
    while (i < n) {
        uint8_t block = uint8_t(d[i++]);
        if (block == 0x3B) return anyImage;
        if (block == 0x21) {
            if (i >= n) return false;
            ++i;  // label
            if (!skipSubBlocks(i)) return false;
        } else if (block == 0x2C) {
            if (i + 9 > n) return false;
            // The decoder works through the frame as declared, whatever smaller screen
            // the file declared in front of it.
            if (!PixelsAllowed(Le16(d, i + 4), Le16(d, i + 6), maxPixels)) {
                tooLarge = true;
                return false;
            }
            uint8_t local = uint8_t(d[i + 8]);
            i += 9;
            if (local & 0x80) i += 3 * (qsizetype(1) << ((local & 7) + 1));
            if (i >= n) return false;
            ++i;  // LZW minimum code size
            if (!skipSubBlocks(i)) return false;
            anyImage = true;
        } else {
            return anyImage;  // trailing rubbish after complete images
        }
    }
    return anyImage;
}

}  // namespace

// Walks the markers of a JPEG file and its entropy-coded scans; complete when the end
// marker is reached before the data runs out, with at least as much scan data as the
// frame needs.
bool JpegComplete(const QByteArray& d) {
    const qsizetype n = d.size();
    if (n < 4 || uint8_t(d[0]) != 0xFF || uint8_t(d[1]) != 0xD8) return false;
    qsizetype i = 2;
    int64_t least = 0, scanned = 0;
    while (i + 1 < n) {
        if (uint8_t(d[i]) != 0xFF) return false;
        uint8_t marker = uint8_t(d[i + 1]);
        if (marker == 0xFF) { ++i; continue; }  // fill byte
        i += 2;
        if (marker == 0xD9) return scanned >= least;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (i + 1 >= n) return false;
        qsizetype len = (uint8_t(d[i]) << 8) | uint8_t(d[i + 1]);
        if (len < 2 || i + len > n) return false;
        if (IsFrameMarker(marker)) least = std::max(least, LeastScanBytes(d, i + 2, len - 2, marker));
        i += len;
        if (marker == 0xDA) {
            // Entropy-coded data runs to the next marker that is not a stuffed byte or a
            // restart marker. memchr finds the candidates: the data of a large photograph
            // is hundreds of kilobytes with only a few 0xFF bytes in each.
            const qsizetype start = i;
            while (i + 1 < n) {
                const void* ff = std::memchr(d.constData() + i, 0xFF, size_t(n - 1 - i));
                if (!ff) {
                    i = n;
                    break;
                }
                i = static_cast<const char*>(ff) - d.constData();
                const uint8_t next = uint8_t(d[i + 1]);
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
                ++i;
            }
            if (i + 1 >= n) return false;
            scanned += i - start;
        }
    }
    return false;
}

bool GifComplete(const QByteArray& d, int64_t maxPixels) {
    bool tooLarge = false;
    return WalkGif(d, maxPixels, tooLarge);
}

namespace {

// A run-length coded bitmap (4 or 8 bits a pixel) must hold its whole stream: the decoder
// takes a stream that stops early as the end of the picture and shows the missing rows in
// the palette's first colour. The stream is walked within the data size the header
// declares (a title trailer may follow it); every group must have its bytes, and the
// stream must reach its end-of-bitmap code, or the end of its last row, before the data
// ends.
bool RleComplete(const QByteArray& d, qsizetype at, qsizetype end, int64_t width, int64_t rows, bool fourBits) {
    int64_t row = 0, x = 0;
    while (row < rows) {
        if (end - at < 2) return row == rows - 1 && x >= width;  // the last row whole, its end code missing
        const uint8_t count = uint8_t(d[at]), code = uint8_t(d[at + 1]);
        at += 2;
        if (count != 0) {  // a run
            x += count;
        } else if (code == 0) {  // end of a row
            ++row;
            x = 0;
        } else if (code == 1) {  // end of the bitmap: the rest stays empty, as the format allows
            return true;
        } else if (code == 2) {  // a jump right and down
            if (end - at < 2) return false;
            x += uint8_t(d[at]);
            row += uint8_t(d[at + 1]);
            at += 2;
        } else {  // a literal group, padded to an even length
            qsizetype bytes = fourBits ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            if (end - at < bytes) return false;
            at += bytes;
            x += code;
        }
    }
    return true;
}

}  // namespace

bool BmpComplete(const QByteArray& d) {
    if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t offset = Le32(d, 10);
    const uint32_t headerSize = Le32(d, 14);
    if (headerSize < 40 || d.size() < 14 + qsizetype(headerSize)) return true;  // old headers: decoder decides
    const int64_t width = int32_t(Le32(d, 18));
    const int64_t height = int32_t(Le32(d, 22));
    const int bits = Le16(d, 28);
    const uint32_t compression = Le32(d, 30);
    const int64_t rows = std::abs(height), room = int64_t(d.size()) - int64_t(offset);
    if ((compression == 1 && bits == 8) || (compression == 2 && bits == 4)) {
        // The declared data size bounds the stream, and the file's end; zero (not allowed for
        // these codings, but written by some) means the file's end.
        const int64_t declared = Le32(d, 34);
        if (room < 0) return false;
        const qsizetype end = qsizetype(offset) + qsizetype(declared > 0 ? std::min(declared, room) : room);
        return RleComplete(d, qsizetype(offset), end, std::abs(width), rows, bits == 4);
    }
    if (compression != 0 && compression != 3) return true;  // other codings: decoder decides
    const int64_t rowBytes = ((std::abs(width) * bits + 31) / 32) * 4;
    // Compared by division: a damaged header may declare rows * rowBytes far beyond 64 bits.
    return room >= 0 && (rows == 0 || rowBytes <= room / rows);
}

bool ReadPictureFile(const QString& path, int64_t maxPixels, QByteArray& data) {
    const int64_t most = kPictureFileSlack + kPictureFileBytesPerPixel * maxPixels;
    QFile file;
    if (!OpenOutsideFile(path, file, most)) return false;
    const int64_t size = file.size();
    if (size == 0) return false;
    // The format and the declared size from the header alone. The GIF reader would scan
    // every frame of the file for its size, so a GIF's comes from the front read here.
    QByteArray format;
    QSize declared;
    {
        // The readers' own messages about a damaged header (libpng's, libtiff's) stay off
        // the log: a refused or damaged file gets one line of ours.
        QuietStandardError quiet;
        QImageReader probe(&file);
        probe.setDecideFormatFromContent(true);
        format = probe.format().toLower();
        if (!format.isEmpty() && format != "gif") declared = probe.size();
    }
    // HEIC/HEIF photos are libheif's (platform/picture_formats.h), not a Qt reader's; their
    // size is checked before they are decoded.
    if (format.isEmpty() && file.seek(0) && IsHeif(file.peek(64))) format = "heif";
    if (format.isEmpty() || !file.seek(0)) return false;  // not a picture: damaged, not refused
    QByteArray bytes;
    if (!ReadFromFile(file, std::min(size, kHeaderBytes), bytes)) return false;
    bool giantFrame = false;
    if (format == "gif" && bytes.size() >= 10) {
        declared = QSize(Le16(bytes, 6), Le16(bytes, 8));
        WalkGif(bytes, maxPixels, giantFrame);
    }
    const QString tooLargeFrame = QStringLiteral("a frame is larger than the %1 pixels a picture may have").arg(maxPixels);
    const QString cutShort = QStringLiteral("its data ends before the picture it declares");
    QString refusal;
    if (giantFrame) {
        refusal = tooLargeFrame;
    } else if (declared.isValid() && !PixelsAllowed(declared.width(), declared.height(), maxPixels)) {
        refusal = QStringLiteral("it declares %1 x %2 pixels, more than the %3 a picture may have")
                      .arg(declared.width())
                      .arg(declared.height())
                      .arg(maxPixels);
    } else {
        // A header without a size (a format whose reader cannot tell it from there) allows
        // only the room around the pixels.
        const int64_t pixels = declared.isValid() ? int64_t(declared.width()) * declared.height() : 0;
        const int64_t needed = kPictureFileSlack + kPictureFileBytesPerPixel * pixels;
        if (size > needed)
            refusal = QStringLiteral("it holds %1 bytes, more than the %2 its header allows for").arg(size).arg(needed);
    }
    if (refusal.isEmpty() && int64_t(bytes.size()) < size) {
        QByteArray rest;
        if (!ReadFromFile(file, size - bytes.size(), rest)) return false;
        bytes += rest;
    }
    if (refusal.isEmpty()) {
        if (format == "jpeg" && !JpegComplete(bytes)) refusal = cutShort;
        if (format == "bmp" && !BmpComplete(bytes)) refusal = cutShort;
        if (format == "gif" && !WalkGif(bytes, maxPixels, giantFrame)) refusal = giantFrame ? tooLargeFrame : cutShort;
    }
    if (!refusal.isEmpty()) {
        SayFileRefused(path, refusal);
        return false;
    }
    data = std::move(bytes);
    return true;
}
