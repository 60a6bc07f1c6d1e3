// SPDX-License-Identifier: MIT
// The picture loader and the trailer reader on arbitrary file contents: a picture either
// loads whole (within the size limit) or leaves the surface exactly as it was, and the
// trailer fields always have their widths.
#include "support.h"

#include "media/packed.h"
#include "platform/picture_load.h"
#include "platform/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    const QString path = FuzzWrite(QStringLiteral("picture.bmp"), data, size);

    Surface s;
    CreateSurface(s, 7, 5);
    SetPixel(s, 3, 2, RGB(1, 2, 3));
    const QImage before = s.Pixels;
    if (LoadPicture(s, path)) {
        FuzzCheck(!s.Pixels.isNull() && s.Pixels.format() == QImage::Format_RGB32, "a loaded picture is RGB32");
        FuzzCheck(int64_t(Width(s)) * Height(s) <= kMaxSurfacePixels, "a loaded picture keeps the size limit");
    } else {
        FuzzCheck(s.Pixels == before, "a failed load leaves the surface as it was");
    }

    // The same file for a picture shown at a quarter of its size: a JPEG may come decoded
    // at a DCT scale, never larger than its own size nor smaller than the size it is shown at.
    Surface shrunk;
    QSize full, shown;
    if (LoadPicture(shrunk, path, [&](QSize own) { return shown = own / 4; }, full)) {
        FuzzCheck(shrunk.Pixels.format() == QImage::Format_RGB32, "a picture loaded for its shown size is RGB32");
        FuzzCheck(full.isValid() && Width(shrunk) <= full.width() && Height(shrunk) <= full.height(),
                  "a picture loaded for its shown size is no larger than its own size");
        FuzzCheck(!shown.isValid() || (Width(shrunk) >= shown.width() && Height(shrunk) >= shown.height()),
                  "a picture loaded for its shown size covers that size");
    }

    QString code, title;
    ReadMediaTitle(path, code, title);
    FuzzCheck(code.size() == 12, "the trailer code has 12 characters");
    FuzzCheck(title.size() <= 51, "the trailer title has at most 51 characters");
    return 0;
}
