// SPDX-License-Identifier: MIT
// Row-by-row walks over the pieces of a region, and the raster operation on one pixel word:
// shared by the raster operations and the presentation of this folder, which both copy the
// pieces of a transition step.
#pragma once
#include "platform/surface.h"

#include <QRect>
#include <QRegion>
#include <cstdint>

namespace row_pieces {

// Raster operation Op on target word d and source word s.
template <RasterOp Op>
inline uint32_t Combine(uint32_t d, uint32_t s) {
    // A copy also sets the alpha byte. Besides keeping every pixel an opaque word, this
    // keeps the compiler from turning the row loop into memcpy calls, which slow down
    // several times over when target rows lie just above source rows modulo 4 KiB (the
    // large pictures of a show are often laid out so).
    if constexpr (Op == SRCCOPY) return s | 0xFF000000u;
    else if constexpr (Op == SRCPAINT) return d | s;
    else if constexpr (Op == SRCAND) return d & s;
    else return (d ^ s) | 0xFF000000u;  // SRCINVERT; the alpha byte stays opaque
}

// Calls band(first, last) for every band of `area`: the run of its rectangles, left to
// right, that share their rows.
template <typename Band>
void ForEachBand(const QRegion& area, Band band) {
    const QRect* it = area.begin();
    const QRect* const end = area.end();
    while (it != end) {
        const QRect* bandEnd = it;
        while (bandEnd != end && bandEnd->top() == it->top() && bandEnd->bottom() == it->bottom()) ++bandEnd;
        band(it, bandEnd);
        it = bandEnd;
    }
}

// Calls piece(y, left, width) for every row of the band [first, last), row by row across
// the band: thin columns far apart (the slats of blinds) then touch each row of the picture
// once, not once per column.
template <typename Piece>
void ForEachBandRowPiece(const QRect* first, const QRect* last, Piece piece) {
    for (int y = first->top(); y <= first->bottom(); ++y)
        for (const QRect* r = first; r != last; ++r) piece(y, r->left(), r->width());
}

// The same for every band of `area`.
template <typename Piece>
void ForEachRowPiece(const QRegion& area, Piece piece) {
    ForEachBand(area, [&](const QRect* first, const QRect* last) { ForEachBandRowPiece(first, last, piece); });
}
// Copies the pieces of `area` (inside both images) from src to dst, row by row across the
// pieces that share their rows, without marking them.
void CopyPieces(QImage& dst, const QImage& src, const QRegion& area);

}  // namespace row_pieces
