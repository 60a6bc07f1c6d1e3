// SPDX-License-Identifier: MIT
// Packed copies in the sample pack: a background bitmap with its trailer and an aircraft
// picture, stored only in the SZDD format that the show expands before loading. Every copy
// is expanded again here and compared, so a packer fault cannot reach the pack.
#include "draw.h"
#include "pictures.h"
#include "registry.h"
#include "szdd.h"

#include "media/packed.h"

#include <cstdio>

namespace {

bool WritePacked(const QString& path, const QByteArray& plain, char lastChar) {
    const QByteArray packed = PackSzdd(plain, lastChar);
    QByteArray check;
    if (!ExpandPacked(packed, check) || check != plain) {
        std::fprintf(stderr, "vo-make-samples: packing %s does not expand to its content\n", qPrintable(path));
        ++SampleWriteFailures;
        return false;
    }
    return WriteSample(path, packed);
}

void WritePackedSamples(const QString& back, const QString& aircraft) {
    WritePacked(back + "ALGLACIER.BM_",
                Bitmap8Bytes(PaintGlacier(kPackWidth, kPackHeight)) + MediaTrailer("QHX XAV", "Glacier Pass"), 'P');
    WritePacked(aircraft + "ZPVVS7R2.AX_", BitmapBytes(PaintAircraft("VS7", LiveryOf("ZPV"), "R2")), 'B');
}

}  // namespace

REGISTER_SAMPLE_WRITER(packed, WritePackedSamples);
