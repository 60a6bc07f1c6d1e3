// SPDX-License-Identifier: MIT
// Aircraft pictures of the sample pack: side views (plan views for the vertical paths) in
// invented airline colours on a magenta key-colour background, saved as bitmaps so the
// key colour stays exact. Names: airline code (3), type code (3), path code (2, optional),
// extension ".AXB"; the loader recognises the bitmap by its content.
//
// Airline codes, all invented (QHX is the maker's own colours):
//   QHX  Orvane (house colours)      regions ME, AL
//   XAV  Aventa Air                  regions ME, PA
//   ZNR  Nordrake Airways            region  NE
//   QMS  Meridia Sky                 regions DS, NA
//   XKL  Kestrel Coastal             regions NE, NA
//   ZPV  Pavona Air                  region  PA
//   STR  Straits Air                 region  AS
//   PDL  Pearl Delta Cargo           region  AS
// Region codes (first two letters of background names): ME Mediterranean, AL Alps,
// NA North Atlantic coast, NE Northern Europe, DS desert, PA Pacific islands.
// Model codes (characters 4-6) are those of the product tables: V11 V12 V20 V30 the Lark
// regional jets, V40 V50 the Tern narrow-bodies, V61 V62 V71 V75 and the freighter V6F the
// Ibis wide-bodies (V71 and V75 four-engined), VS7 Swift 70 (high-wing turboprop), VBJ Lark
// Exec (business jet).
// Path codes: every aircraft flies a path that crosses a flight deck's windows (U D A B L R)
// with a digit that keeps it there in all three sample cockpits. With the default settings
// any aircraft may fly in a cockpit scene, and the frame hides what passes below the
// windows: a ground run (T, Z) would run behind the panel, and an aircraft without a code
// draws its path at random, ground runs included. So the pack has neither; the apron
// picture shows the ground run, painted into the background. The packed copy ZPVVS7R2.AX_
// is written by the packed writer.
#include "draw.h"
#include "pictures.h"
#include "registry.h"

#include <QPainterPath>
#include <cmath>
#include <functional>

namespace {

const QColor kKey(255, 0, 255);

const Livery kLiveries[] = {
    {"QHX", "ORVANE", QColor(246, 247, 251), QColor(36, 44, 94), QColor(198, 152, 62), QColor(36, 44, 94), QColor(214, 170, 80)},
    {"XAV", "aventa", QColor(250, 251, 252), QColor(214, 222, 228), QColor(0, 150, 152), QColor(0, 124, 136), QColor(255, 255, 255)},
    {"ZNR", "NORDRAKE", QColor(236, 239, 244), QColor(24, 40, 86), QColor(200, 32, 44), QColor(24, 40, 86), QColor(210, 40, 50)},
    {"QMS", "Meridia Sky", QColor(255, 252, 246), QColor(244, 128, 32), QColor(250, 190, 44), QColor(232, 92, 30), QColor(255, 214, 70)},
    {"XKL", "KESTREL", QColor(242, 240, 230), QColor(48, 108, 70), QColor(198, 172, 112), QColor(48, 108, 70), QColor(240, 222, 164)},
    {"ZPV", "pavona", QColor(248, 248, 252), QColor(72, 40, 122), QColor(0, 172, 172), QColor(72, 40, 122), QColor(0, 204, 192)},
    {"STR", "STRAITS AIR", QColor(244, 246, 248), QColor(170, 30, 48), QColor(250, 250, 250), QColor(170, 30, 48), QColor(255, 255, 255)},
    {"CDC", "Cedar Coast", QColor(248, 248, 246), QColor(30, 70, 60), QColor(196, 60, 40), QColor(30, 70, 60), QColor(230, 200, 120)},
    {"SOL", "SOLARA", QColor(252, 250, 244), QColor(250, 180, 30), QColor(226, 80, 40), QColor(240, 140, 20), QColor(255, 226, 90)},
    {"HNO", "HINODE", QColor(250, 250, 252), QColor(200, 200, 208), QColor(214, 30, 60), QColor(214, 30, 60), QColor(255, 255, 255)},
    {"MNS", "monsoon", QColor(240, 246, 250), QColor(20, 110, 150), QColor(120, 200, 90), QColor(20, 110, 150), QColor(150, 220, 120)},
    {"PDL", "Pearl Delta Cargo", QColor(236, 240, 246), QColor(96, 104, 118), QColor(40, 150, 200), QColor(24, 70, 120), QColor(236, 232, 222)},
};

// The airframe of a model. The families differ at a glance: the Lark regional jets are slim
// with a T-tail and small engines under the wings, the Tern narrow-bodies longer with big
// engines, a low tail and upturned wing tips, the Ibis wide-bodies deep with two or four
// engines (the 750 with two full decks), the Swift turboprops high-winged with a T-tail and
// the business jet small with rear engines and large oval windows.
enum class Cabin { Rows, Oval, TwoDecks, None };
struct Shape {
    double length, diameter, finHeight;
    bool rearEngines, tTail, fourEngines, highWing, props, winglets;
    Cabin cabin;
    double engineSize;  // nacelle diameter as a share of the fuselage's
};

Shape ShapeOf(const QString& model) {
    if (model == "VBJ") return {150, 16, 28, true, true, false, false, false, true, Cabin::Oval, 0.5};
    if (model == "VS5") return {190, 22, 34, false, true, false, true, true, false, Cabin::Rows, 0.36};
    if (model == "VS7") return {220, 24, 38, false, true, false, true, true, false, Cabin::Rows, 0.36};
    if (model == "V11") return {205, 21, 34, false, true, false, false, false, false, Cabin::Rows, 0.5};
    if (model == "V12") return {222, 21, 35, false, true, false, false, false, false, Cabin::Rows, 0.5};
    if (model == "V30") return {284, 23, 38, false, true, false, false, false, false, Cabin::Rows, 0.52};
    if (model == "V40") return {300, 29, 46, false, false, false, false, false, true, Cabin::Rows, 0.66};
    if (model == "V50") return {334, 30, 48, false, false, false, false, false, true, Cabin::Rows, 0.66};
    if (model == "V61") return {360, 44, 60, false, false, false, false, false, true, Cabin::Rows, 0.62};
    if (model == "V62") return {386, 44, 60, false, false, false, false, false, true, Cabin::Rows, 0.62};
    if (model == "V6F") return {360, 44, 60, false, false, false, false, false, true, Cabin::None, 0.62};
    if (model == "V71") return {384, 46, 62, false, false, true, false, false, true, Cabin::Rows, 0.5};
    if (model == "V72") return {404, 46, 62, false, false, true, false, false, true, Cabin::Rows, 0.5};
    if (model == "V75") return {410, 58, 66, false, false, true, false, false, true, Cabin::TwoDecks, 0.44};
    return {250, 22, 36, false, true, false, false, false, false, Cabin::Rows, 0.52};  // V20 and any other
}

// Paints in coordinates of a right-facing aircraft; the mapping mirrors every point for a
// left-facing one, but text is always laid out readable.
struct SideView {
    QPainter& p;
    double width;
    bool left;
    QPointF P(double x, double y) const { return QPointF(left ? width - x : x, y); }
    QPolygonF Poly(std::initializer_list<QPointF> pts) const {
        QPolygonF q;
        for (const QPointF& a : pts) q << P(a.x(), a.y());
        return q;
    }
    QRectF Rect(double x, double y, double w, double h) const {
        return left ? QRectF(width - x - w, y, w, h) : QRectF(x, y, w, h);
    }
};

void DrawEmblem(QPainter& p, const QString& airline, QPointF c, double s, const Livery& l) {
    p.save();
    p.setPen(Qt::NoPen);
    if (airline == "QHX") {  // a ring crossed by a wing stroke
        p.setPen(QPen(l.accent, s * 0.16));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, s * 0.42, s * 0.42);
        p.setPen(Qt::NoPen);
        p.setBrush(l.accent);
        QPainterPath wing;
        wing.moveTo(c + QPointF(-s * 0.7, s * 0.22));
        wing.quadTo(c + QPointF(0, -s * 0.25), c + QPointF(s * 0.75, -s * 0.3));
        wing.quadTo(c + QPointF(0, s * 0.02), c + QPointF(-s * 0.7, s * 0.22));
        p.drawPath(wing);
    } else if (airline == "XAV") {  // two white waves
        p.setPen(QPen(l.accent, s * 0.14, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 2; ++k) {
            QPainterPath wave;
            const double y = c.y() - s * 0.15 + k * s * 0.35;
            wave.moveTo(c.x() - s * 0.55, y);
            wave.cubicTo(c.x() - s * 0.2, y - s * 0.4, c.x() + s * 0.1, y + s * 0.3, c.x() + s * 0.55, y - s * 0.1);
            p.drawPath(wave);
        }
    } else if (airline == "ZNR") {  // a four-point compass star
        p.setBrush(l.accent);
        QPolygonF star;
        for (int k = 0; k < 8; ++k) {
            const double a = k * M_PI / 4, rr = k % 2 ? s * 0.16 : s * 0.55;
            star << c + QPointF(std::sin(a) * rr, -std::cos(a) * rr);
        }
        p.drawPolygon(star);
        p.setBrush(Qt::white);
        p.drawEllipse(c, s * 0.08, s * 0.08);
    } else if (airline == "QMS") {  // a rising sun
        p.setBrush(l.accent);
        p.drawEllipse(c, s * 0.28, s * 0.28);
        p.setPen(QPen(l.accent, s * 0.07));
        for (int k = 0; k < 9; ++k) {
            const double a = -M_PI / 2 + (k - 4) * 0.32;
            p.drawLine(c + QPointF(std::cos(a) * s * 0.38, std::sin(a) * s * 0.38),
                       c + QPointF(std::cos(a) * s * 0.62, std::sin(a) * s * 0.62));
        }
    } else if (airline == "XKL") {  // a kestrel's wings as a chevron
        p.setBrush(l.accent);
        QPolygonF bird;
        bird << c + QPointF(-s * 0.6, -s * 0.1) << c + QPointF(0, s * 0.2) << c + QPointF(s * 0.6, -s * 0.35)
             << c + QPointF(0, s * 0.45);
        p.drawPolygon(bird);
    } else if (airline == "STR") {  // three white bars, a strait between islands
        p.setBrush(l.accent);
        for (int k = 0; k < 3; ++k) p.drawRect(QRectF(c.x() - s * 0.5, c.y() - s * 0.4 + k * s * 0.3, s, s * 0.14));
    } else if (airline == "PDL") {  // a pearl with its highlight
        QRadialGradient pearl(c - QPointF(s * 0.12, s * 0.12), s * 0.45);
        pearl.setColorAt(0, Qt::white);
        pearl.setColorAt(1, l.accent.darker(120));
        p.setBrush(pearl);
        p.drawEllipse(c, s * 0.36, s * 0.36);
    } else {  // ZPV: a feather eye
        p.setBrush(l.accent);
        p.drawEllipse(c, s * 0.36, s * 0.5);
        p.setBrush(QColor(240, 200, 60));
        p.drawEllipse(c + QPointF(0, s * 0.06), s * 0.22, s * 0.3);
        p.setBrush(QColor(20, 30, 90));
        p.drawEllipse(c + QPointF(0, s * 0.1), s * 0.11, s * 0.15);
    }
    p.restore();
}

void DrawWheel(QPainter& p, QPointF c, double r) {
    p.setBrush(QColor(28, 28, 30));
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(150, 150, 156));
    p.drawEllipse(c, r * 0.45, r * 0.45);
}

// A right-or-left-facing side view. Returns the picture on a transparent background.
QImage SideImage(const Shape& s, const Livery& l, bool left, bool gearDown) {
    const double L = s.length, D = s.diameter;
    const double margin = 6, top = margin + s.finHeight + (s.tTail ? 4 : 0);
    const double yc = top + D / 2;
    // The wheels stand a little below the engines; without gear the engines are lowest.
    const double engineBottom = yc + D * (s.highWing ? 0.56 : s.rearEngines ? 0.6 : 0.68 + s.engineSize * 0.55);
    const double ground = yc + D * 1.05, wheel = D * 0.16;
    const double lowest = gearDown ? std::max(engineBottom, ground + wheel) : engineBottom;
    const int w = int(L + 2 * margin), h = int(lowest + margin);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.translate(margin, 0);
    SideView v{p, L, left};
    const QColor metal = Mix(l.body, QColor(120, 126, 136), 0.45), dark = QColor(34, 40, 52);

    auto engine = [&](double x, double y, double len, double dia, double shade) {
        QLinearGradient g(v.P(0, y - dia / 2), v.P(0, y + dia / 2));
        g.setColorAt(0, Mix(l.body, Qt::white, 0.3).darker(int(100 + shade)));
        g.setColorAt(0.55, l.body.darker(int(104 + shade)));
        g.setColorAt(1, l.body.darker(int(135 + shade)));
        p.setBrush(g);
        QPainterPath n;
        n.addRoundedRect(v.Rect(x, y - dia / 2, len, dia), dia * 0.35, dia * 0.45);
        p.drawPath(n);
        p.setBrush(Mix(l.cheat, l.tail, 0.5).darker(int(100 + shade)));  // a livery ring at the intake
        p.drawRect(v.Rect(x + len - dia * 0.5, y - dia / 2 + 0.5, dia * 0.18, dia - 1));
        p.setBrush(dark);
        p.drawEllipse(v.P(x + len, y), dia * 0.1, dia * 0.42);
        p.setBrush(metal.darker(130));  // exhaust cone
        p.drawPolygon(v.Poly({QPointF(x + 1, y - dia * 0.3), QPointF(x - dia * 0.35, y), QPointF(x + 1, y + dia * 0.3)}));
    };

    // Far wing and far engines first, then the fuselage over them.
    if (!s.highWing) {
        p.setBrush(metal.darker(115));
        p.drawPolygon(v.Poly({QPointF(L * 0.56, yc + D * 0.22), QPointF(L * 0.36, yc + D * 0.12),
                              QPointF(L * 0.3, yc - D * 0.05), QPointF(L * 0.36, yc + D * 0.02)}));
    }

    // Horizontal tail (conventional), then the fin.
    if (!s.tTail) {
        p.setBrush(metal);
        p.drawPolygon(v.Poly({QPointF(L * 0.16, yc - D * 0.12), QPointF(L * 0.02, yc - D * 0.34),
                              QPointF(L * -0.01, yc - D * 0.3), QPointF(L * 0.1, yc - D * 0.04)}));
    }
    QPolygonF fin = v.Poly({QPointF(L * 0.21, yc - D * 0.42), QPointF(L * 0.105, yc - D * 0.5 - s.finHeight),
                            QPointF(L * 0.035, yc - D * 0.5 - s.finHeight), QPointF(L * 0.03, yc - D * 0.3)});
    QLinearGradient finShade(v.P(L * 0.2, 0), v.P(L * 0.02, 0));
    finShade.setColorAt(0, l.tail.lighter(112));
    finShade.setColorAt(1, l.tail.darker(112));
    p.setBrush(finShade);
    p.drawPolygon(fin);
    p.save();
    p.setClipRegion(QRegion(fin.toPolygon()));
    p.setBrush(l.cheat);  // a sweep of the cheat colour across the fin's foot
    p.drawPolygon(v.Poly({QPointF(L * 0.24, yc - D * 0.55), QPointF(L * 0.0, yc - D * 0.5 - s.finHeight * 0.35),
                          QPointF(L * 0.0, yc - D * 0.5 - s.finHeight * 0.22), QPointF(L * 0.24, yc - D * 0.4)}));
    p.restore();
    DrawEmblem(p, l.airline, v.P(L * 0.095, yc - D * 0.5 - s.finHeight * 0.56), s.finHeight * 0.52, l);
    if (s.tTail) {
        p.setBrush(metal);
        p.drawPolygon(v.Poly({QPointF(L * 0.12, yc - D * 0.5 - s.finHeight + 2), QPointF(L * 0.0, yc - D * 0.5 - s.finHeight - 4),
                              QPointF(L * -0.02, yc - D * 0.5 - s.finHeight - 1), QPointF(L * 0.08, yc - D * 0.5 - s.finHeight + 5)}));
    }

    // Fuselage.
    QPainterPath body;
    body.moveTo(v.P(L * 0.015, yc - D * 0.34));
    body.lineTo(v.P(L * 0.2, yc - D * 0.5));
    body.lineTo(v.P(L - D * 1.7, yc - D * 0.5));
    body.cubicTo(v.P(L - D * 0.7, yc - D * 0.5), v.P(L - D * 0.08, yc - D * 0.22), v.P(L, yc + D * 0.12));
    body.cubicTo(v.P(L - D * 0.02, yc + D * 0.42), v.P(L - D * 0.5, yc + D * 0.5), v.P(L - D * 1.2, yc + D * 0.5));
    body.lineTo(v.P(L * 0.32, yc + D * 0.5));
    body.cubicTo(v.P(L * 0.2, yc + D * 0.5), v.P(L * 0.08, yc - D * 0.08), v.P(L * 0.015, yc - D * 0.22));
    body.closeSubpath();
    QLinearGradient tube(QPointF(0, yc - D / 2), QPointF(0, yc + D / 2));
    tube.setColorAt(0, l.body.lighter(104));
    tube.setColorAt(0.35, l.body);
    tube.setColorAt(1, l.body.darker(122));
    p.setBrush(tube);
    p.drawPath(body);
    p.save();
    p.setClipPath(body);
    QLinearGradient belly(QPointF(0, yc + D * 0.12), QPointF(0, yc + D / 2));
    belly.setColorAt(0, l.belly);
    belly.setColorAt(1, l.belly.darker(125));
    p.setBrush(belly);
    QPainterPath bellyPath;  // rises toward the tail into the fin colour
    bellyPath.moveTo(v.P(L + 2, yc + D * 0.2));
    bellyPath.lineTo(v.P(L * 0.3, yc + D * 0.14));
    bellyPath.cubicTo(v.P(L * 0.18, yc + D * 0.1), v.P(L * 0.1, yc - D * 0.3), v.P(-2, yc - D * 0.5));
    bellyPath.lineTo(v.P(-2, yc + D));
    bellyPath.lineTo(v.P(L + 2, yc + D));
    bellyPath.closeSubpath();
    p.drawPath(bellyPath);
    p.setBrush(l.cheat);
    QPainterPath cheat;
    cheat.moveTo(v.P(L - D * 0.9, yc + D * 0.08));
    cheat.lineTo(v.P(L * 0.3, yc + D * 0.03));
    cheat.cubicTo(v.P(L * 0.2, yc + D * 0.0), v.P(L * 0.14, yc - D * 0.3), v.P(L * 0.1, yc - D * 0.6));
    cheat.lineTo(v.P(L * 0.06, yc - D * 0.6));
    cheat.cubicTo(v.P(L * 0.11, yc - D * 0.2), v.P(L * 0.2, yc + D * 0.1), v.P(L * 0.3, yc + D * 0.12));
    cheat.lineTo(v.P(L - D * 0.8, yc + D * 0.16));
    cheat.closeSubpath();
    p.drawPath(cheat);
    p.restore();

    // Windows (none on a freighter, a second row on the double-decker, a few large ovals on
    // the business jet), doors, cockpit.
    p.setBrush(QColor(40, 56, 80));
    auto windowRow = [&](double y, double w, double hgt, double pitch) {
        for (double x = L * 0.2; x < L - D * 1.75; x += pitch) {
            if (std::fabs(x - (L - D * 2.0)) < pitch * 0.8 || std::fabs(x - L * 0.24) < pitch * 0.8) continue;
            p.drawRoundedRect(v.Rect(x, y, w, hgt), w * 0.4, w * 0.4);
        }
    };
    const double winW = std::max(2.0, D * 0.09), winH = std::max(2.5, D * 0.13), pitch = std::max(4.0, D * 0.2);
    if (s.cabin == Cabin::Rows) windowRow(yc - D * 0.24, winW, winH, pitch);
    if (s.cabin == Cabin::TwoDecks) {
        windowRow(yc - D * 0.2, winW * 0.8, winH * 0.75, pitch * 0.75);
        windowRow(yc + D * 0.0, winW * 0.8, winH * 0.75, pitch * 0.75);
    }
    if (s.cabin == Cabin::Oval)
        for (int k = 0; k < 6; ++k) p.drawEllipse(v.Rect(L * 0.3 + k * D * 0.55, yc - D * 0.28, D * 0.22, D * 0.3));
    p.setPen(QPen(l.body.darker(135), 0.8));
    p.setBrush(Qt::NoBrush);
    for (double x : {L - D * 2.05, L * 0.235})
        p.drawRoundedRect(v.Rect(x, yc - D * 0.32, D * 0.2, D * 0.62), 1.5, 1.5);
    if (s.cabin == Cabin::None)  // the main-deck cargo door
        p.drawRect(v.Rect(L * 0.3, yc - D * 0.38, D * 0.9, D * 0.55));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 36, 52));
    const double deck = s.cabin == Cabin::TwoDecks ? D * 0.1 : 0;  // the flight deck sits higher
    p.drawPolygon(v.Poly({QPointF(L - D * 0.98, yc - D * 0.34 - deck), QPointF(L - D * 0.45, yc - D * 0.3 - deck),
                          QPointF(L - D * 0.3, yc - D * 0.16 - deck), QPointF(L - D * 0.98, yc - D * 0.18 - deck)}));

    // The airline's name above the windows, readable whichever way the aircraft faces.
    QFont font("DejaVu Sans", 8, QFont::Bold);
    font.setPixelSize(std::max(6, int(D * (s.cabin == Cabin::TwoDecks ? 0.18 : 0.24))));
    if (l.name.front().isLower()) font.setItalic(true);
    p.setFont(font);
    p.setPen(l.airline == "QMS" ? l.tail : l.belly);
    const double textW = L * 0.34, textX = s.highWing ? L * 0.2 : L * 0.45;
    p.drawText(v.Rect(textX, yc - D * 0.5, textW, D * 0.27), Qt::AlignCenter, l.name);
    p.setPen(Qt::NoPen);

    // Near wing, engines, fairing.
    if (s.highWing) {
        p.setBrush(metal);
        p.drawPolygon(v.Poly({QPointF(L * 0.6, yc - D * 0.48), QPointF(L * 0.44, yc - D * 0.5),
                              QPointF(L * 0.46, yc - D * 0.6), QPointF(L * 0.6, yc - D * 0.58)}));
        const double nx = L * 0.58, ny = yc - D * 0.36;
        engine(nx - D * 0.9, ny, D * 1.3, D * 0.36, 0);
        // The turning propeller: a pale disc seen edge-on, tipped in yellow, and the spinner.
        p.setBrush(QColor(206, 210, 216, 150));
        p.drawEllipse(v.P(nx + D * 0.53, ny), D * 0.07, D * 0.78);
        p.setBrush(QColor(230, 200, 40, 200));
        p.drawEllipse(v.P(nx + D * 0.53, ny - D * 0.72), D * 0.05, D * 0.06);
        p.drawEllipse(v.P(nx + D * 0.53, ny + D * 0.72), D * 0.05, D * 0.06);
        p.setBrush(QColor(60, 64, 72));
        p.drawEllipse(v.P(nx + D * 0.48, ny), D * 0.12, D * 0.1);
    } else {
        p.setBrush(Mix(l.body, metal, 0.5).darker(104));
        p.drawEllipse(v.P(L * 0.5, yc + D * 0.38), L * 0.11, D * 0.16);  // wing-to-body fairing
        p.setBrush(metal);
        p.drawPolygon(v.Poly({QPointF(L * 0.6, yc + D * 0.33), QPointF(L * 0.42, yc + D * 0.38),
                              QPointF(L * 0.3, yc + D * 0.3), QPointF(L * 0.34, yc + D * 0.27), QPointF(L * 0.6, yc + D * 0.27)}));
        if (s.rearEngines) {
            p.setBrush(metal);
            p.drawRect(v.Rect(L * 0.23, yc - D * 0.2, L * 0.06, D * 0.16));  // pylon
            engine(L * 0.15, yc - D * 0.25, D * 1.5, D * 0.48, 0);
        } else {
            const double ex = s.fourEngines ? L * 0.54 : L * 0.53, dia = D * s.engineSize;
            if (s.fourEngines) {  // the outboard engine, further back and higher on the swept wing
                p.setBrush(metal.darker(112));
                p.drawPolygon(v.Poly({QPointF(L * 0.45, yc + D * 0.3), QPointF(L * 0.49, yc + D * 0.3),
                                      QPointF(L * 0.47, yc + D * 0.45), QPointF(L * 0.44, yc + D * 0.45)}));
                engine(L * 0.4, yc + D * 0.52, D * 1.05, dia * 0.92, 10);
            }
            p.setBrush(metal.darker(108));
            p.drawPolygon(v.Poly({QPointF(ex + D * 0.2, yc + D * 0.32), QPointF(ex + D * 0.8, yc + D * 0.32),
                                  QPointF(ex + D * 0.5, yc + D * 0.6), QPointF(ex + D * 0.1, yc + D * 0.6)}));
            engine(ex - D * 0.15, yc + D * 0.68, D * 1.25, dia, 0);
        }
        if (s.winglets) {  // the upturned tip of the near wing, in the tail colour
            p.setBrush(l.tail);
            p.drawPolygon(v.Poly({QPointF(L * 0.3, yc + D * 0.31), QPointF(L * 0.33, yc + D * 0.29),
                                  QPointF(L * 0.295, yc - D * 0.12), QPointF(L * 0.282, yc - D * 0.12)}));
        }
    }

    if (gearDown) {
        p.setBrush(QColor(90, 92, 98));
        const double mainX = L * 0.46, noseX = L - D * 1.35;
        p.drawRect(v.Rect(mainX - 1.5, yc + D * 0.4, 3, ground - yc - D * 0.4));
        p.drawRect(v.Rect(noseX - 1, yc + D * 0.45, 2.5, ground - yc - D * 0.45));
        DrawWheel(p, v.P(mainX - wheel * 0.9, ground), wheel);
        DrawWheel(p, v.P(mainX + wheel * 1.1, ground), wheel);
        DrawWheel(p, v.P(noseX, ground + wheel * 0.25), wheel * 0.75);
    }
    p.end();
    return image;
}

// Seen from below, nose up; for the vertical paths.
QImage PlanImage(const Shape& s, const Livery& l) {
    const double L = s.length * 0.8, D = s.diameter * 0.95, span = L * (s.highWing ? 1.05 : s.diameter > 40 ? 1.0 : 0.92);
    const int w = int(span + 12), h = int(L + 12);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double cx = w / 2.0, nose = 6, tail = nose + L;
    const QColor metal = Mix(l.body, QColor(120, 126, 136), 0.45);
    // Straight wings on the turboprops, a mild sweep on the regional jets, more on the
    // narrow-bodies and most on the wide-bodies.
    const double sweep = s.props ? 0.02 : s.tTail ? 0.13 : D > 40 ? 0.25 : 0.2;
    auto mirrorPair = [&](const std::function<QPolygonF(double)>& make) {
        p.drawPolygon(make(1));
        p.drawPolygon(make(-1));
    };
    p.setBrush(metal);
    const double root = nose + L * 0.38;
    mirrorPair([&](double side) {  // wings
        QPolygonF q;
        q << QPointF(cx + side * D * 0.4, root) << QPointF(cx + side * span / 2, root + L * sweep)
          << QPointF(cx + side * span / 2, root + L * (sweep + 0.07)) << QPointF(cx + side * D * 0.4, root + L * 0.2);
        return q;
    });
    mirrorPair([&](double side) {  // tailplane
        QPolygonF q;
        q << QPointF(cx + side * D * 0.3, tail - L * 0.14) << QPointF(cx + side * span * 0.18, tail - L * 0.06)
          << QPointF(cx + side * span * 0.18, tail - L * 0.02) << QPointF(cx + side * D * 0.2, tail - L * 0.04);
        return q;
    });
    p.setBrush(l.cheat);  // livery on the wing tips
    mirrorPair([&](double side) {
        QPolygonF q;
        q << QPointF(cx + side * span * 0.44, root + L * sweep * 0.88) << QPointF(cx + side * span / 2, root + L * sweep)
          << QPointF(cx + side * span / 2, root + L * (sweep + 0.07)) << QPointF(cx + side * span * 0.44, root + L * (sweep * 0.88 + 0.075));
        return q;
    });
    // Engines under the wings.
    QList<double> stations;
    if (s.fourEngines) stations = {0.2, 0.36};
    else if (!s.rearEngines) stations = {s.props ? 0.2 : 0.22};
    for (double st : stations)
        for (double side : {1.0, -1.0}) {
            const double ex = cx + side * span * st, ey = root + L * sweep * st * 2 - L * 0.07;
            QLinearGradient g(QPointF(ex - D * 0.3, 0), QPointF(ex + D * 0.3, 0));
            g.setColorAt(0, l.body.darker(125));
            g.setColorAt(0.5, l.body);
            g.setColorAt(1, l.body.darker(125));
            p.setBrush(g);
            p.drawRoundedRect(QRectF(ex - D * 0.26, ey, D * 0.52, L * 0.16), D * 0.2, D * 0.2);
            if (s.props) {
                p.setBrush(QColor(40, 44, 50));
                p.drawRect(QRectF(ex - D * 0.9, ey - 2, D * 1.8, 2.5));
            }
        }
    if (s.rearEngines)
        for (double side : {1.0, -1.0}) {
            p.setBrush(l.body.darker(110));
            p.drawRoundedRect(QRectF(cx + side * D * 0.72 - D * 0.25, tail - L * 0.32, D * 0.5, L * 0.14), D * 0.2, D * 0.2);
        }
    // Fuselage with the belly colour and a nose cone.
    QPainterPath body;
    body.moveTo(cx, nose);
    body.cubicTo(cx + D * 0.5, nose, cx + D * 0.5, nose + D * 1.2, cx + D * 0.5, nose + D * 1.6);
    body.lineTo(cx + D * 0.5, tail - L * 0.22);
    body.cubicTo(cx + D * 0.5, tail - L * 0.08, cx + D * 0.12, tail, cx, tail);
    body.cubicTo(cx - D * 0.12, tail, cx - D * 0.5, tail - L * 0.08, cx - D * 0.5, tail - L * 0.22);
    body.lineTo(cx - D * 0.5, nose + D * 1.6);
    body.cubicTo(cx - D * 0.5, nose + D * 1.2, cx - D * 0.5, nose, cx, nose);
    QLinearGradient tube(QPointF(cx - D / 2, 0), QPointF(cx + D / 2, 0));
    tube.setColorAt(0, l.belly.darker(125));
    tube.setColorAt(0.5, l.belly.lighter(115));
    tube.setColorAt(1, l.belly.darker(125));
    p.setBrush(tube);
    p.drawPath(body);
    p.setBrush(l.tail);  // the fin seen edge-on
    p.drawRect(QRectF(cx - 1.5, tail - L * 0.2, 3, L * 0.2));
    DrawEmblem(p, l.airline, QPointF(cx, root + L * 0.08), D * 0.7, l);
    p.end();
    return image;
}

// Nose-up (positive) or nose-down rotation of a side view, on a canvas that holds it all.
QImage Rotated(const QImage& src, double degrees) {
    QTransform t;
    t.rotate(degrees);
    const QRectF bounds = t.mapRect(QRectF(src.rect()));
    QImage out(int(std::ceil(bounds.width())) + 4, int(std::ceil(bounds.height())) + 4,
               QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(out.width() / 2.0, out.height() / 2.0);
    p.rotate(degrees);
    p.drawImage(QPointF(-src.width() / 2.0, -src.height() / 2.0), src);
    p.end();
    return out;
}

// The drawing cut to what it covers, with margin clear pixels on every side: the sprite's
// box then holds exactly the aircraft and a frame of key colour that never touches it.
QImage Framed(const QImage& art, int margin) {
    const QImage src = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect box;
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if (qAlpha(line[x]) >= 128) box |= QRect(x, y, 1, 1);
    }
    QImage out(box.width() + 2 * margin, box.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(margin, margin), src, box);
    p.end();
    return out;
}

// fromAbove: the aircraft drawn from above, turned to the heading of its sloped path (a
// climb to the left or right), so it crosses the scene and the cockpit's windows as the
// others do instead of rising straight up past the runway or the skyline.
struct Sample {
    const char* file;
    bool fromAbove;
};

// Their airlines are based on every continent, so that a world-time scene shows the Europe
// map for only about a third of them and a whole-world map for the others.
const Sample kAircraft[] = {
    {"QHXV20R3.AXB", false}, {"XAVV12L2.AXB", false}, {"QMSV30B2.AXB", false}, {"MNSV20R7.AXB", true},
    {"ZPVV11R1.AXB", false}, {"ZNRV50A3.AXB", false}, {"ZPVV40B3.AXB", false}, {"XKLV50L3.AXB", false},
    {"QMSV61L6.AXB", true},  {"HNOV75L1.AXB", false}, {"CDCV71A2.AXB", false}, {"QHXVBJB4.AXB", false},
    {"SOLV62R6.AXB", false}, {"STRVS7L4.AXB", true}, {"PDLV6FA1.AXB", false},
};

// The view from above, its nose turned from straight up to the path's heading: a climb of
// 0.08 x digit rows a column, leftward for L, rightward for R.
QImage PlanOnSlope(const QString& model, const Livery& livery, const QString& pathCode) {
    const int digit = pathCode.size() > 1 && pathCode[1].isDigit() ? pathCode[1].digitValue() : 5;
    const double climb = std::atan(0.08 * digit) * 180 / M_PI;
    const double turn = 90 - climb;  // clockwise from nose up to the heading
    const QImage plan = PlanImage(ShapeOf(model), livery);
    return CutOut(Framed(Rotated(plan, pathCode.startsWith('L') ? -turn : turn), 4), kKey);
}

void WriteAircraft(const QString&, const QString& aircraft) {
    for (const Sample& a : kAircraft) {
        const QString name = a.file, base = name.left(name.indexOf('.'));
        const QString path = base.size() > 7 ? base.mid(6, 2) : QStringLiteral("XX");
        const Livery& livery = LiveryOf(base.left(3));
        const QString model = base.mid(3, 3);
        WriteSample(aircraft + name, BitmapBytes(a.fromAbove ? PlanOnSlope(model, livery, path)
                                                             : PaintAircraft(model, livery, path)));
    }
}

}  // namespace

const Livery& LiveryOf(const QString& airline) {
    for (const Livery& l : kLiveries)
        if (l.airline == airline) return l;
    return kLiveries[0];
}

QImage PaintAircraft(const QString& model, const Livery& livery, const QString& pathCode) {
    const Shape shape = ShapeOf(model);
    const QChar letter = pathCode.isEmpty() ? QChar('X') : pathCode[0];
    const QChar digit = pathCode.size() > 1 ? pathCode[1] : QChar('5');
    QImage art;
    if (letter == 'U' || letter == 'D') {
        art = PlanImage(shape, livery);
        if (letter == 'D') art = art.mirrored(false, true);
    } else {
        // A and L fly right to left, T and Z with the digit 0 too; the others left to right.
        const bool left = letter == 'A' || letter == 'L' || ((letter == 'T' || letter == 'Z') && digit == '0');
        const bool onGround = letter == 'T' || letter == 'Z', approach = letter == 'A' || letter == 'B';
        art = SideImage(shape, livery, left, onGround || approach);
        double pitch = 0;
        if (letter == 'L' || letter == 'R') pitch = 7;
        if (approach) pitch = -2.5;
        if (pitch != 0) art = Rotated(art, left ? pitch : -pitch);
    }
    return CutOut(Framed(art, 4), kKey);
}

REGISTER_SAMPLE_WRITER(aircraft, WriteAircraft);
