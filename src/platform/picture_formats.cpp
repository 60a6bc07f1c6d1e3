// SPDX-License-Identifier: MIT
#include "platform/picture_formats.h"

#include <QTransform>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <libheif/heif.h>

bool IsHeif(const QByteArray& data) {
    if (data.size() < 12) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    return heif_check_filetype(bytes, int(std::min<qsizetype>(data.size(), 64))) == heif_filetype_yes_supported;
}

bool DecodeHeif(const QByteArray& data, int64_t maxPixels, QImage& out) {
    heif_context* context = heif_context_alloc();
    if (!context) return false;
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    bool ok = false;
    do {
        if (heif_context_read_from_memory_without_copy(context, data.constData(), size_t(data.size()), nullptr).code !=
            heif_error_Ok)
            break;
        if (heif_context_get_primary_image_handle(context, &handle).code != heif_error_Ok) break;
        // The size as shown (after the file's own rotation), checked before any decoding.
        const int w = heif_image_handle_get_width(handle), h = heif_image_handle_get_height(handle);
        if (w < 1 || h < 1 || int64_t(w) * h > maxPixels) break;
        if (heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code !=
            heif_error_Ok)
            break;
        const int iw = heif_image_get_width(image, heif_channel_interleaved);
        const int ih = heif_image_get_height(image, heif_channel_interleaved);
        int stride = 0;
        const uint8_t* plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
        if (!plane || iw < 1 || ih < 1 || int64_t(iw) * ih > maxPixels) break;
        // RGBA bytes are Qt's RGBA8888; copied, since the plane belongs to the decoded image.
        QImage picture = QImage(plane, iw, ih, stride, QImage::Format_RGBA8888).convertToFormat(QImage::Format_ARGB32);
        if (picture.isNull()) break;
        out = std::move(picture);
        ok = true;
    } while (false);
    if (image) heif_image_release(image);
    if (handle) heif_image_handle_release(handle);
    heif_context_free(context);
    return ok;
}

QImage Oriented(QImage picture, QImageIOHandler::Transformations turn) {
    if (turn == QImageIOHandler::TransformationNone || picture.isNull()) return picture;
    const bool mirror = turn & QImageIOHandler::TransformationMirror;
    const bool flip = turn & QImageIOHandler::TransformationFlip;
    if (mirror || flip) picture = std::move(picture).mirrored(mirror, flip);
    if (turn & QImageIOHandler::TransformationRotate90) picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

QSize OrientedSize(QSize size, QImageIOHandler::Transformations turn) {
    return turn & QImageIOHandler::TransformationRotate90 ? size.transposed() : size;
}

QuietStandardError::QuietStandardError() {
    std::fflush(stderr);
    saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved < 0 || nothing < 0) {
        if (nothing >= 0) ::close(nothing);
        if (saved >= 0) ::close(saved);
        saved = -1;
        return;
    }
    ::dup2(nothing, STDERR_FILENO);
    ::close(nothing);
}

QuietStandardError::~QuietStandardError() {
    if (saved < 0) return;
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
}
