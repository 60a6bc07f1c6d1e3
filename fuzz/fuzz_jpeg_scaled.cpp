// SPDX-License-Identifier: MIT
// The scaled JPEG decoder on arbitrary contents, checking what it promises its callers: a
// decode that fails leaves the output exactly as it was, one that succeeds gives the
// header's size at the asked scale (turned, where the picture says it is stored on its
// side) and a picture with every pixel opaque. The first byte picks the scale.
#include "support.h"

#include "platform/jpeg_scaled.h"

#include <QBuffer>
#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    if (size < 1) return 0;
    static const int kDenominators[] = {1, 2, 4, 8};
    const int denominator = kDenominators[data[0] & 3];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QImage out(3, 2, QImage::Format_RGB32);
    out.fill(0xFF102030u);
    const QImage before = out.copy();
    if (!DecodeScaledJpeg(bytes, denominator, out)) {
        FuzzCheck(out == before && out.constBits() != nullptr, "a failed decode leaves the output as it was");
        return 0;
    }
    FuzzCheck(out.format() == QImage::Format_RGB32, "a decoded picture is RGB32");
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader header(&buffer, "jpeg");
    header.setAutoTransform(false);
    const QSize full = header.size();
    FuzzCheck(full.isValid(), "a picture that decodes has a header size");
    const QSize scaled = JpegScaledSize(full, denominator);
    FuzzCheck(out.size() == scaled || out.size() == scaled.transposed(),
              "the picture has the header's size at the asked scale");
    for (int y = 0; y < out.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(out.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) FuzzCheck(qAlpha(row[x]) == 255, "every pixel is opaque");
    }
    return 0;
}
