// SPDX-License-Identifier: MIT
// Logo tiles of the sample pack (".LGO" in the background folder): one of them replaces the
// built-in tile at show start, and the show tiles it in a brick pattern behind the logo
// screen and around pictures that do not fill the screen. Bitmaps, so the colours stay exact;
// sized so that a 1920 x 1080 screen holds about four tiles across, as a 640 x 480 screen
// held four of the old small ones, one 4:3 and one 16:9.
#include "draw.h"
#include "registry.h"

#include <QPainterPath>
#include <cmath>

namespace {

// A quiet wallpaper tile: the maker's ring-and-wing emblem, embossed, with its name.
QImage PaintLogoTile(int w, int h, const QColor& ground, const QColor& emblem, const QString& caption) {
    QImage image = NewPicture(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    FillGradient(p, QRectF(0, 0, w, h), {{0, ground.lighter(112)}, {1, ground.darker(112)}});
    const QPointF c(w / 2.0, h * 0.42);
    const double s = h * 0.26;
    for (int pass = 0; pass < 2; ++pass) {  // a dark offset copy first: the emboss
        const QPointF at = c + (pass == 0 ? QPointF(h * 0.012, h * 0.012) : QPointF(0, 0));
        const QColor col = pass == 0 ? ground.darker(150) : emblem;
        p.setPen(QPen(col, s * 0.16));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(at, s, s);
        p.setPen(Qt::NoPen);
        p.setBrush(col);
        QPainterPath wing;
        wing.moveTo(at + QPointF(-s * 1.7, s * 0.5));
        wing.quadTo(at + QPointF(0, -s * 0.6), at + QPointF(s * 1.8, -s * 0.75));
        wing.quadTo(at + QPointF(0, s * 0.05), at + QPointF(-s * 1.7, s * 0.5));
        p.drawPath(wing);
    }
    QFont font("DejaVu Sans", 10, QFont::Bold);
    font.setPixelSize(int(h * 0.13));
    font.setLetterSpacing(QFont::PercentageSpacing, 130);
    p.setFont(font);
    p.setPen(emblem);
    p.drawText(QRectF(0, h * 0.74, w, h * 0.2), Qt::AlignCenter, caption);
    p.end();
    return image;
}

void WriteLogos(const QString& back, const QString&) {
    WriteSample(back + "ORVANE1.LGO",
                BitmapBytes(PaintLogoTile(400, 300, QColor(22, 34, 72), QColor(70, 92, 150), "ORVANE")));
    WriteSample(back + "ORVANE2.LGO",
                BitmapBytes(PaintLogoTile(480, 270, QColor(40, 40, 44), QColor(170, 136, 70), "ORVANE")));
}

}  // namespace

REGISTER_SAMPLE_WRITER(logos, WriteLogos);
