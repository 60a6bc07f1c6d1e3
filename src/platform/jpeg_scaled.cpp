// SPDX-License-Identifier: MIT
#include "platform/jpeg_scaled.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared before it

#include <jpeglib.h>

#if !defined(JCS_EXTENSIONS)
#error "the scaled JPEG decode writes RGB32 rows through libjpeg-turbo's extended colour spaces"
#endif

namespace {

// An RGB32 pixel is the word 0xFFRRGGBB: bytes B, G, R, X in memory on a little-endian
// machine. libjpeg-turbo sets the filler byte to 0xFF, so the pixels come out opaque.
constexpr J_COLOR_SPACE kRgb32Bytes = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to DecodeScaledJpeg. manager comes first, so the library's pointer to it is one to this.
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

extern "C" void JumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }
// Warnings (a damaged stretch of data, a premature end) are not fatal; the show does not
// print them.
extern "C" void IgnoreMessage(j_common_ptr) {}

// The decode proper; any fatal error leaves it by the jump. out is the caller's, so that an
// image allocated here is still freed when the jump skips this frame.
bool Decode(jpeg_decompress_struct& info, const QByteArray& data, int denominator, QImage& out) {
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    // CMYK pictures have no RGB output in libjpeg; the ordinary decode converts them.
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) return false;
    info.scale_num = 1;
    info.scale_denom = unsigned(denominator);
    info.out_color_space = kRgb32Bytes;
    jpeg_start_decompress(&info);
    out = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (out.isNull()) return false;
    // A few rows per call: libjpeg produces up to a whole band of rows at once.
    constexpr int kRows = 16;
    JSAMPROW rows[kRows];
    while (info.output_scanline < info.output_height) {
        const int first = int(info.output_scanline);
        const int count = std::min(kRows, int(info.output_height) - first);
        for (int i = 0; i < count; ++i) rows[i] = out.scanLine(first + i);
        if (jpeg_read_scanlines(&info, rows, JDIMENSION(count)) == 0) return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

int JpegScaleDenominator(QSize full, QSize shown) {
    if (!full.isValid() || !shown.isValid() || shown.isEmpty()) return 1;
    for (int d : {8, 4, 2})
        if (int64_t(full.width()) >= int64_t(d) * shown.width() && int64_t(full.height()) >= int64_t(d) * shown.height())
            return d;
    return 1;
}

QSize JpegScaledSize(QSize full, int denominator) {
    return QSize((full.width() + denominator - 1) / denominator, (full.height() + denominator - 1) / denominator);
}

bool DecodeScaledJpeg(const QByteArray& data, int denominator, QImage& out) {
    if (denominator != 1 && denominator != 2 && denominator != 4 && denominator != 8) return false;
    jpeg_decompress_struct info{};
    ErrorJump errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JumpOnError;
    errors.manager.output_message = IgnoreMessage;
    QImage image;
    bool ok = false;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        ok = Decode(info, data, denominator, image);
    }
    // Safe after a failed create too: the pools it frees are still null then.
    jpeg_destroy_decompress(&info);
    if (!ok) return false;
    out = std::move(image);
    return true;
}
