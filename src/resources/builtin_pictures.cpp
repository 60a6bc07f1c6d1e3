// SPDX-License-Identifier: MIT
#include "resources/builtin_pictures.h"

#include "platform/show_surfaces.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>

namespace {

// The house palette: an evening sky over a dark ground, gold trim.
const QColor kNavy(14, 24, 56);
const QColor kDusk(40, 44, 104);
const QColor kAmber(238, 146, 62);
const QColor kGlow(252, 204, 118);
const QColor kGold(240, 192, 84);
const QColor kDeepGold(176, 124, 40);
const QColor kStarWhite(255, 246, 220);
const QColor kTileGround(20, 32, 66);

QImage NewArt(int w, int h) {
    QImage art(w, h, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    return art;
}

// Puts soft-edged art onto the key colour with a hard outline: a pixel at least half covered
// keeps its own colour, made opaque; every other pixel becomes the key colour. Edges inside
// the art stay smooth; only the outline is stepped, as a cut-out sprite needs it. A drawn
// pixel that happens to equal the key is moved off it by one step of blue.
QImage OnKeyColour(const QImage& art, Colour key) {
    QImage out(art.size(), QImage::Format_RGB32);
    const uint32_t keyPixel = PixelFromColour(key);
    for (int y = 0; y < art.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        uint32_t* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < art.width(); ++x) {
            QRgb p = src[x];
            if (qAlpha(p) < 128) {
                dst[x] = keyPixel;
                continue;
            }
            uint32_t c = qUnpremultiply(p) | 0xFF000000u;
            dst[x] = c == keyPixel ? c - 1 : c;
        }
    }
    return out;
}

void SetPicture(Surface& s, const QImage& image) {
    s.Pixels = image.convertToFormat(QImage::Format_RGB32);
    s.Monochrome = false;
}

// A swept-wing jet seen from above, nose along +x, one unit long, centred on the origin.
QPainterPath JetFromAbove() {
    QPainterPath jet;
    jet.setFillRule(Qt::WindingFill);
    QPainterPath body;
    body.moveTo(0.50, 0.0);
    body.cubicTo(0.47, -0.045, 0.40, -0.042, 0.32, -0.042);
    body.lineTo(-0.44, -0.030);
    body.lineTo(-0.52, 0.0);
    body.lineTo(-0.44, 0.030);
    body.lineTo(0.32, 0.042);
    body.cubicTo(0.40, 0.042, 0.47, 0.045, 0.50, 0.0);
    jet.addPath(body);
    for (int side : {-1, 1}) {
        QPolygonF wing;
        wing << QPointF(0.14, side * 0.035) << QPointF(-0.20, side * 0.47)
             << QPointF(-0.31, side * 0.47) << QPointF(-0.12, side * 0.035);
        jet.addPolygon(wing);
        QPolygonF tail;
        tail << QPointF(-0.33, side * 0.025) << QPointF(-0.48, side * 0.18)
             << QPointF(-0.54, side * 0.18) << QPointF(-0.46, side * 0.02);
        jet.addPolygon(tail);
        jet.addEllipse(QPointF(-0.03, side * 0.17), 0.075, 0.028);
    }
    return jet.simplified();
}

QPainterPath Placed(const QPainterPath& unit, QPointF at, double length, double degrees) {
    QTransform t;
    t.translate(at.x(), at.y());
    t.rotate(degrees);
    t.scale(length, length);
    return t.map(unit);
}

// A four-pointed star of the given radius, the evening star of the emblem.
QPainterPath EveningStar(QPointF c, double r) {
    QPainterPath star;
    const double waist = r * 0.22;
    star.moveTo(c.x(), c.y() - r);
    star.quadTo(c.x() + waist * 0.4, c.y() - waist * 0.4, c.x() + r, c.y());
    star.quadTo(c.x() + waist * 0.4, c.y() + waist * 0.4, c.x(), c.y() + r);
    star.quadTo(c.x() - waist * 0.4, c.y() + waist * 0.4, c.x() - r, c.y());
    star.quadTo(c.x() - waist * 0.4, c.y() - waist * 0.4, c.x(), c.y() - r);
    star.closeSubpath();
    return star;
}

// The full-colour emblem: a gold ring round an evening sky with its star, the curve of the
// earth below, and a jet climbing out of the disc to the upper right.
void PaintEmblem(QPainter& p, QPointF c, double r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);

    // Outline first, so the ring and the jet's wing tips end on navy wherever they meet
    // whatever lies behind the picture.
    QPainterPath jet = Placed(JetFromAbove(), QPointF(c.x() + 0.18 * r, c.y() - 0.02 * r),
                              1.18 * r, -34);
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawPath(disc);
    QPainterPathStroker halo;
    halo.setWidth(0.09 * r);
    halo.setJoinStyle(Qt::RoundJoin);
    p.drawPath(halo.createStroke(jet).united(jet));

    QLinearGradient ring(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
    ring.setColorAt(0, kGlow);
    ring.setColorAt(0.5, kGold);
    ring.setColorAt(1, kDeepGold);
    p.setBrush(ring);
    p.drawEllipse(c, r * 0.94, r * 0.94);

    const double inner = r * 0.82;
    QPainterPath sky;
    sky.addEllipse(c, inner, inner);
    p.setClipPath(sky);
    QLinearGradient dusk(c.x(), c.y() - inner, c.x(), c.y() + inner);
    dusk.setColorAt(0, kNavy);
    dusk.setColorAt(0.45, kDusk);
    dusk.setColorAt(0.78, kAmber);
    dusk.setColorAt(1, kGlow);
    p.setBrush(dusk);
    p.drawRect(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner));

    // The curve of the earth, dark against the afterglow.
    QPainterPath ground;
    ground.addEllipse(QPointF(c.x() - 0.2 * r, c.y() + 2.35 * r), 2.0 * r, 1.72 * r);
    p.setBrush(kNavy);
    p.drawPath(ground);

    QRadialGradient glow(QPointF(c.x() - 0.40 * r, c.y() - 0.36 * r), 0.34 * r);
    glow.setColorAt(0, QColor(255, 240, 200, 150));
    glow.setColorAt(1, QColor(255, 240, 200, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(c.x() - 0.40 * r, c.y() - 0.36 * r), 0.34 * r, 0.34 * r);
    p.setBrush(kStarWhite);
    p.drawPath(EveningStar(QPointF(c.x() - 0.40 * r, c.y() - 0.36 * r), 0.2 * r));
    p.setBrush(QColor(230, 232, 255));
    p.drawEllipse(QPointF(c.x() + 0.05 * r, c.y() - 0.62 * r), 0.025 * r, 0.025 * r);
    p.drawEllipse(QPointF(c.x() - 0.62 * r, c.y() + 0.02 * r), 0.02 * r, 0.02 * r);

    // The jet's trail rises from the horizon.
    QPainterPath trail;
    trail.moveTo(c.x() - 0.95 * r, c.y() + 0.62 * r);
    trail.quadTo(c.x() - 0.35 * r, c.y() + 0.42 * r, c.x() - 0.20 * r, c.y() + 0.28 * r);
    trail.quadTo(c.x() - 0.38 * r, c.y() + 0.52 * r, c.x() - 0.95 * r, c.y() + 0.70 * r);
    trail.closeSubpath();
    p.setBrush(QColor(255, 250, 236, 190));
    p.drawPath(trail);
    p.setClipping(false);

    QLinearGradient lit(c.x(), c.y() - r, c.x() + r, c.y() + r * 0.4);
    lit.setColorAt(0, QColor(255, 255, 255));
    lit.setColorAt(1, QColor(214, 222, 240));
    p.setBrush(lit);
    p.drawPath(jet);
    p.restore();
}

// Text as an outline, so it can carry a navy edge and be cut out cleanly.
QPainterPath TextPath(const QString& text, int pixelSize, bool bold, double spacing) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("Sans Serif")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    font.setHintingPreference(QFont::PreferNoHinting);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

void PaintOutlinedText(QPainter& p, const QPainterPath& text, const QBrush& fill, double edge) {
    QPainterPathStroker stroker;
    stroker.setWidth(2 * edge);
    stroker.setJoinStyle(Qt::RoundJoin);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawPath(stroker.createStroke(text).united(text));
    p.setBrush(fill);
    p.drawPath(text);
}

QPainterPath Moved(const QPainterPath& path, double x, double y) {
    return QTransform::fromTranslate(x, y).map(path);
}

// The logo: emblem, the two-tone wordmark and a tagline plate, on the key colour with a
// margin wide enough for the logo painter, which leaves out the last columns and rows.
QImage DrawLogo() {
    const int margin = 8;
    const double r = 54;
    QPainterPath vesper = TextPath(QStringLiteral("Vesper"), 42, true, 0.5);
    QPainterPath orvane = TextPath(QStringLiteral("Orvane"), 42, true, 0.5);
    QPainterPath tagline = TextPath(QStringLiteral("AIR SHOW"), 13, true, 5.5);
    const double gap = 11;
    const double textLeft = margin + 2 * r + 14;
    const double wordWidth = vesper.boundingRect().right() + gap + orvane.boundingRect().right();
    const int width = int(std::ceil(textLeft + wordWidth + 4 + margin));
    const int height = int(2 * r) + 2 * margin;

    QImage art = NewArt(width, height);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing, true);
    PaintEmblem(p, QPointF(margin + r, margin + r), r);

    const double baseline = margin + r + 6;
    QLinearGradient white(0, baseline - 32, 0, baseline);
    white.setColorAt(0, QColor(255, 255, 255));
    white.setColorAt(1, QColor(218, 226, 246));
    PaintOutlinedText(p, Moved(vesper, textLeft, baseline), white, 3);
    QLinearGradient gold(0, baseline - 32, 0, baseline);
    gold.setColorAt(0, kGlow);
    gold.setColorAt(1, kGold);
    PaintOutlinedText(p, Moved(orvane, textLeft + vesper.boundingRect().right() + gap, baseline),
                      gold, 3);

    // Tagline on a navy plate with a thin gold rule, under the wordmark.
    const QRectF tag = tagline.boundingRect();
    const double plateTop = baseline + 12;
    QRectF plate(textLeft + 2, plateTop, wordWidth - 4, tag.height() + 12);
    p.setBrush(kNavy);
    p.drawRoundedRect(plate, plate.height() / 2, plate.height() / 2);
    p.setPen(QPen(kDeepGold, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(plate.adjusted(2.5, 2.5, -2.5, -2.5), plate.height() / 2 - 2.5,
                      plate.height() / 2 - 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 232, 252));
    p.drawPath(Moved(tagline, plate.center().x() - tag.center().x(),
                     plate.center().y() - tag.center().y()));
    p.end();
    return OnKeyColour(art, kBuiltInKeyColour);
}

// The tile: the emblem in quiet tones on the dark ground, so that a staggered wall of them
// makes a calm backdrop for the logo and titles. Its pixel (1, 1) is the ground colour.
QImage DrawTile() {
    const int w = 84, h = 60;
    QImage tile(w, h, QImage::Format_RGB32);
    tile.fill(kTileGround);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(w / 2.0, h / 2.0);
    const double r = 13;
    p.setPen(QPen(QColor(46, 64, 110), 1.6));
    p.setBrush(QColor(26, 40, 80));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(34, 50, 94));
    QPainterPath ground;
    ground.addEllipse(QPointF(c.x() - 0.2 * r, c.y() + 2.35 * r), 2.0 * r, 1.72 * r);
    QPainterPath disc;
    disc.addEllipse(c, r - 1, r - 1);
    p.drawPath(ground.intersected(disc));
    p.setBrush(QColor(150, 124, 68));
    p.drawPath(EveningStar(QPointF(c.x() - 0.40 * r, c.y() - 0.36 * r), 0.26 * r));
    p.setBrush(QColor(64, 88, 140));
    p.drawPath(Placed(JetFromAbove(), QPointF(c.x() + 0.2 * r, c.y()), 1.25 * r, -34));
    p.end();
    return tile;
}

// The night pattern: black and dark brown with 21 of its 64 pixels in the key colour, so a
// third of the map shows through the shadow.
QImage DrawNightPattern() {
    static const char* const rows[8] = {"KMKKKBMK", "KBKMKMKM", "MKMKMKKK", "KMKKKBMK",
                                        "KBKMKMKM", "MKMKMKKK", "KMKKKBMK", "KBKMKMKM"};
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            Colour c = rows[y][x] == 'M'   ? kBuiltInKeyColour
                       : rows[y][x] == 'B' ? RGB(102, 51, 0)
                                           : RGB(0, 0, 0);
            pattern.setPixel(x, y, PixelFromColour(c));
        }
    return pattern;
}

// The small pattern given to a scratch surface to give back its large image: a light
// shading of black dots on the key colour.
QImage DrawShrinkPattern() {
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, PixelFromColour((x + y) % 4 == 2 && y % 2 == 1
                                                       ? RGB(0, 0, 0)
                                                       : kBuiltInKeyColour));
    return pattern;
}

// An airliner in side view, nose to the right, one unit long.
QPainterPath JetFromSide() {
    QPainterPath jet;
    jet.setFillRule(Qt::WindingFill);
    QPainterPath body;
    body.moveTo(0.50, 0.02);
    body.cubicTo(0.49, -0.035, 0.44, -0.055, 0.36, -0.055);
    body.lineTo(-0.36, -0.055);
    body.cubicTo(-0.42, -0.055, -0.47, -0.05, -0.50, -0.03);
    body.lineTo(-0.48, 0.0);
    body.cubicTo(-0.40, 0.035, -0.32, 0.055, -0.20, 0.055);
    body.lineTo(0.40, 0.055);
    body.cubicTo(0.46, 0.055, 0.50, 0.045, 0.50, 0.02);
    jet.addPath(body);
    QPolygonF fin;
    fin << QPointF(-0.30, -0.05) << QPointF(-0.43, -0.23) << QPointF(-0.49, -0.23)
        << QPointF(-0.47, -0.03);
    jet.addPolygon(fin);
    QPolygonF stabiliser;
    stabiliser << QPointF(-0.36, -0.01) << QPointF(-0.50, -0.05) << QPointF(-0.52, -0.035)
               << QPointF(-0.44, 0.0);
    jet.addPolygon(stabiliser);
    QPolygonF wing;
    wing << QPointF(0.10, 0.03) << QPointF(-0.12, 0.10) << QPointF(-0.17, 0.10)
         << QPointF(-0.06, 0.03);
    jet.addPolygon(wing);
    jet.addRoundedRect(QRectF(-0.04, 0.055, 0.14, 0.05), 0.025, 0.025);
    return jet.simplified();
}

QImage DrawPreview(int w, int h) {
    QImage art(w, h, QImage::Format_RGB32);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double u = h / 240.0;

    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, kNavy);
    sky.setColorAt(0.42, kDusk);
    sky.setColorAt(0.70, kAmber);
    sky.setColorAt(0.80, kGlow);
    sky.setColorAt(0.801, QColor(26, 30, 52));
    sky.setColorAt(1, QColor(10, 14, 30));
    p.fillRect(QRectF(0, 0, w, h), sky);

    // The low sun behind distant hills, and the lights of a town along the horizon.
    const double horizon = 0.80 * h;
    p.save();
    p.setClipRect(QRectF(0, 0, w, horizon));
    QRadialGradient sun(QPointF(0.72 * w, horizon), 60 * u);
    sun.setColorAt(0, QColor(255, 236, 180, 230));
    sun.setColorAt(1, QColor(255, 236, 180, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(0.72 * w, horizon), 60 * u, 60 * u);
    p.restore();
    QPainterPath hills;
    hills.moveTo(0, horizon);
    hills.cubicTo(0.18 * w, horizon - 22 * u, 0.30 * w, horizon - 6 * u, 0.44 * w, horizon - 14 * u);
    hills.cubicTo(0.58 * w, horizon - 24 * u, 0.80 * w, horizon - 4 * u, w, horizon - 12 * u);
    hills.lineTo(w, horizon + 1);
    hills.lineTo(0, horizon + 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 32, 62));
    p.drawPath(hills);
    uint32_t seed = 7;
    for (int i = 0; i < 70; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % 1000 / 1000.0 * w;
        const double y = horizon + 2 * u + ((seed >> 20) % 100) / 100.0 * 7 * u;
        p.setBrush(i % 5 ? QColor(255, 206, 110) : QColor(255, 244, 214));
        p.drawEllipse(QPointF(x, y), 0.9 * u, 0.9 * u);
    }

    // An Orvane jet climbing away, with its trail.
    QPainterPath trail;
    trail.moveTo(-0.05 * w, 0.62 * h);
    trail.quadTo(0.25 * w, 0.48 * h, 0.44 * w, 0.35 * h);
    trail.quadTo(0.26 * w, 0.52 * h, -0.05 * w, 0.66 * h);
    QLinearGradient fade(0, 0, 0.44 * w, 0);
    fade.setColorAt(0, QColor(255, 250, 240, 0));
    fade.setColorAt(1, QColor(255, 250, 240, 170));
    p.setBrush(fade);
    p.drawPath(trail);
    QPainterPath jet = Placed(JetFromSide(), QPointF(0.56 * w, 0.30 * h), 0.30 * w, -12);
    QLinearGradient lit(0, 0.2 * h, 0, 0.4 * h);
    lit.setColorAt(0, QColor(250, 250, 255));
    lit.setColorAt(1, QColor(176, 186, 214));
    p.setBrush(lit);
    p.drawPath(jet);
    QPainterPath finArea;
    finArea.addRect(QRectF(-0.6, -0.3, 0.32, 0.255));
    p.setBrush(kGold);
    p.drawPath(Placed(JetFromSide().intersected(finArea), QPointF(0.56 * w, 0.30 * h), 0.30 * w, -12));
    p.setPen(QPen(kGold, 1.4 * u));
    QPainterPath cheat;
    cheat.moveTo(0.44, 0.0);
    cheat.lineTo(-0.40, 0.0);
    p.setBrush(Qt::NoBrush);
    p.drawPath(Placed(cheat, QPointF(0.56 * w, 0.30 * h), 0.30 * w, -12));
    p.setPen(Qt::NoPen);

    // Emblem and wordmark.
    const double r = 20 * u;
    PaintEmblem(p, QPointF(0.5 * w - 62 * u, 0.885 * h), r);
    QPainterPath vesper = TextPath(QStringLiteral("Vesper"), int(std::lround(17 * u)), true, 0.3);
    QPainterPath orvane = TextPath(QStringLiteral("Orvane"), int(std::lround(17 * u)), true, 0.3);
    const double textLeft = 0.5 * w - 36 * u;
    const double baseline = 0.885 * h + 6 * u;
    PaintOutlinedText(p, Moved(vesper, textLeft, baseline), QColor(250, 250, 255), 1.6 * u);
    PaintOutlinedText(p, Moved(orvane, textLeft + vesper.boundingRect().right() + 5 * u, baseline),
                      kGold, 1.6 * u);
    p.end();
    return art;
}

}  // namespace

void DrawPreviewPicture(int width, int height) {
    if (width < 1 || height < 1) return;
    SetPicture(PBPreview, DrawPreview(width, height));
}

void LoadBuiltInPictures() {
    SetPicture(tile, DrawTile());
    SetPicture(PAbout, DrawLogo());
    SetPicture(P8x8pat[0], DrawNightPattern());
    SetPicture(P8x8pat[1], DrawShrinkPattern());
}
