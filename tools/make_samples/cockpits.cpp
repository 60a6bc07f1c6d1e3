// SPDX-License-Identifier: MIT
// Cockpits and skies of the sample pack, drawn by code: three flight decks, one per family
// (the Lark regional jet's, the Tern narrow-body's, the Ibis wide-body's), each with its own
// window shape, glare shield and panel, seen from between the pilots' seats (windscreen
// with its posts, overhead panel, glare shield with the autopilot panel, the main panel
// with its displays, pedestal and control yokes or side consoles), and skies at four times
// of day: two sky files proper and two sky pictures for slices.
//
// - "LK20LARK.CPT": a bitmap whose windows are its key colour, its sky band in the trailer.
// - "Tern 500 flight deck#T-B.JCP": a JPEG with the band in its name and a GIF companion,
//   white where the JPEG shows and magenta in the windows.
// - "Ibis 700 ready for departure##.JCP": a JPEG that is its own sky: its windows show the
//   runway ahead, and the aircraft passes between that view and the frame.
// - "CLOUDTOPS.SKY" and "DAWN.SKY": cloud tops at midday and at sunrise, their horizon at
//   42 % of their height, where a cockpit's horizon lies in its band.
// - "XXSKYSUNSET.BMP" and "XXSKYNIGHT.BMP": an evening and a night sky of 16:9, of which
//   every strip looks like sky; they are backgrounds as well and then fill the screen.
#include "draw.h"
#include "registry.h"

#include "scene/cockpit.h"

#include <QFont>
#include <QPainterPath>
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Everything is laid out on a 1280 x 960 canvas and scaled evenly to the picture's height,
// so round things stay round; a wider picture (16:9) shows gSide more of the canvas on
// each side: the deck's side walls, the ends of the shield and of the panel, the consoles.
constexpr double kW = 1280, kH = 960;
double gSide = 0;
double LeftEdge() { return -gSide; }
double RightEdge() { return kW + gSide; }
// Scales p from the canvas to a w x h picture, the canvas centred across it.
void CanvasTransform(QPainter& p, int w, int h) {
    gSide = std::max(0.0, (kH * w / h - kW) / 2);
    p.scale(h / kH, h / kH);
    p.translate(gSide, 0);
}

// ---- Window geometry ----

// One window of the left half (the right half mirrors it) between two slanted posts: its
// bottom follows the glare shield (raised by lift), its top the roof (lowered by drop).
// xb0..xb1 at the bottom, xt0..xt1 at the top.
struct Pane {
    double xb0, xb1, xt0, xt1, lift, drop;
};

// The shape of a flight deck's glass: the glare shield's and the roof's lines (their
// heights in the middle and how much they bow toward the sides), the panes and their
// corner radius, and whether a head-up display's combiner hangs over the captain's side.
struct DeckShape {
    double coaming, coamingBow, roof, roofBow, shieldDepth, corner;
    std::vector<Pane> panes;
    bool hud;
};

double Across(double x) { return (x - kW / 2) / (kW / 2); }  // -1 at the left edge, 1 at the right
double CoamingY(const DeckShape& g, double x) { return g.coaming + g.coamingBow * Across(x) * Across(x); }
double RoofY(const DeckShape& g, double x) { return g.roof + g.roofBow * Across(x) * Across(x); }
double ShieldFoot(const DeckShape& g, double x) { return g.coaming + g.shieldDepth + 26 * Across(x) * Across(x); }

// A polygon with its corners rounded by radius.
QPainterPath Rounded(const QPolygonF& poly, double radius) {
    QPainterPath path;
    const int n = int(poly.size());
    for (int i = 0; i < n; ++i) {
        const QPointF prev = poly[(i + n - 1) % n], at = poly[i], next = poly[(i + 1) % n];
        auto toward = [&](QPointF from, QPointF to) {
            const QPointF d = to - from;
            const double len = std::hypot(d.x(), d.y());
            return from + d * (std::min(radius, len / 2) / std::max(len, 1e-9));
        };
        const QPointF a = toward(at, prev), b = toward(at, next);
        if (i == 0) path.moveTo(a);
        else path.lineTo(a);
        path.quadTo(at, b);
    }
    path.closeSubpath();
    return path;
}

QPainterPath WindowShape(const DeckShape& g, const Pane& w, bool mirror) {
    QPolygonF poly;
    auto mx = [&](double x) { return mirror ? kW - x : x; };
    for (int i = 0; i <= 12; ++i) {
        const double x = w.xb0 + (w.xb1 - w.xb0) * i / 12.0;
        poly << QPointF(mx(x), CoamingY(g, x) - w.lift);
    }
    for (int i = 0; i <= 12; ++i) {
        const double x = w.xt1 + (w.xt0 - w.xt1) * i / 12.0;
        poly << QPointF(mx(x), RoofY(g, x) + w.drop);
    }
    return Rounded(poly, g.corner);
}

QPainterPath Windows(const DeckShape& g) {
    QPainterPath windows;
    for (bool mirror : {false, true})
        for (const Pane& w : g.panes) windows.addPath(WindowShape(g, w, mirror));
    return windows.simplified();
}

// The wipers resting along the bottom of the front windows, the standby compass hanging
// at the top of the centre post and the combiner's frame: parts of the frame that lie
// over the glass.
QPainterPath Fittings(const DeckShape& g) {
    QPainterPath f;
    for (bool mirror : {false, true}) {
        const double pivotX = mirror ? kW - 600 : 600, tipX = mirror ? kW - 330 : 330;
        const double pivotY = CoamingY(g, 600) - 6, tipY = CoamingY(g, 330) - 14;
        QPainterPath arm;
        arm.moveTo(pivotX, pivotY - 3);
        arm.lineTo(tipX, tipY - 2);
        arm.lineTo(tipX, tipY + 2);
        arm.lineTo(pivotX, pivotY + 3);
        arm.closeSubpath();
        f.addPath(arm);
        QPainterPath blade;
        const double bx0 = mirror ? kW - 560 : 560, bx1 = mirror ? kW - 300 : 300;
        blade.moveTo(bx0, CoamingY(g, 560) - 12);
        blade.lineTo(bx1, CoamingY(g, 300) - 21);
        blade.lineTo(bx1, CoamingY(g, 300) - 15);
        blade.lineTo(bx0, CoamingY(g, 560) - 6);
        blade.closeSubpath();
        f.addPath(blade);
        f.addEllipse(QPointF(pivotX, pivotY), 8, 8);
    }
    f.addRoundedRect(QRectF(kW / 2 - 26, RoofY(g, 640) - 6, 52, 44), 8, 8);
    if (g.hud) {  // the combiner's frame on its arm from the roof
        QPainterPath ring;
        ring.addRoundedRect(QRectF(388, g.roof + 64, 190, 128), 10, 10);
        QPainterPath inner;
        inner.addRoundedRect(QRectF(396, g.roof + 72, 174, 112), 6, 6);
        f.addPath(ring.subtracted(inner));
        f.addRect(QRectF(476, RoofY(g, 483) - 4, 14, g.roof + 68 - RoofY(g, 483)));
    }
    return f.simplified();
}

// ---- Instruments ----

struct FlightState {
    int speed, altitude, heading, verticalSpeed;
    double pitch, bank, n1;
    const char* modes[3];  // flight mode annunciations
};

QFont Font(double pixels, bool bold = false, const char* family = "DejaVu Sans") {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

void Text(QPainter& p, const QRectF& r, const QString& text, const QColor& c, const QFont& f,
          int align = Qt::AlignCenter) {
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, align, text);
}

const QColor kGreen(60, 230, 90), kWhiteText(235, 235, 235), kAmber(255, 176, 40), kCyan(70, 220, 240),
    kMagenta(240, 80, 240), kYellow(255, 230, 40);

// A display unit: a dark bezel with buttons and the screen, which paint fills.
template <typename Paint>
void DisplayUnit(QPainter& p, const QRectF& bezel, Paint paint) {
    p.setPen(QPen(QColor(12, 12, 14), 2));
    QLinearGradient g(bezel.topLeft(), bezel.bottomLeft());
    g.setColorAt(0, QColor(46, 47, 52));
    g.setColorAt(1, QColor(26, 27, 30));
    p.setBrush(g);
    p.drawRoundedRect(bezel, 7, 7);
    const QRectF screen = bezel.adjusted(10, 10, -10, -14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(4, 6, 10));
    p.drawRect(screen);
    p.save();
    p.setClipRect(screen);
    paint(screen);
    // A faint reflection across the glass.
    QLinearGradient shine(screen.topLeft(), screen.bottomRight());
    shine.setColorAt(0, QColor(255, 255, 255, 18));
    shine.setColorAt(0.45, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawRect(screen);
    p.restore();
    p.setBrush(QColor(70, 72, 78));
    for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(bezel.left() + 20 + i * 14, bezel.bottom() - 7), 2.5, 2.5);
}

void PrimaryFlightDisplay(QPainter& p, const QRectF& s, const FlightState& st) {
    const QPointF c(s.center().x() - s.width() * 0.04, s.center().y() + s.height() * 0.02);
    const double ppd = s.height() / 44;  // pixels per degree of pitch
    // Attitude: sky over ground, turned by the bank and moved by the pitch.
    p.save();
    p.setClipRect(QRectF(c.x() - s.width() * 0.3, c.y() - s.height() * 0.34, s.width() * 0.6, s.height() * 0.62));
    p.translate(c);
    p.rotate(-st.bank);
    p.translate(0, st.pitch * ppd);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(36, 122, 214));
    p.drawRect(QRectF(-s.width(), -s.height() * 2, s.width() * 2, s.height() * 2));
    p.setBrush(QColor(142, 88, 40));
    p.drawRect(QRectF(-s.width(), 0, s.width() * 2, s.height() * 2));
    p.setPen(QPen(kWhiteText, 1.6));
    p.drawLine(QPointF(-s.width(), 0), QPointF(s.width(), 0));
    p.setFont(Font(s.height() * 0.04));
    for (int deg = -20; deg <= 20; deg += 5) {
        if (deg == 0) continue;
        const double y = -deg * ppd, half = deg % 10 == 0 ? s.width() * 0.09 : s.width() * 0.045;
        p.drawLine(QPointF(-half, y), QPointF(half, y));
        if (deg % 10 == 0) {
            p.drawText(QPointF(half + 3, y + s.height() * 0.015), QString::number(std::abs(deg)));
            p.drawText(QPointF(-half - s.width() * 0.06, y + s.height() * 0.015), QString::number(std::abs(deg)));
        }
    }
    p.restore();
    // Bank scale and the fixed aircraft symbol.
    p.setPen(QPen(kWhiteText, 1.6));
    p.setBrush(Qt::NoBrush);
    const double r = s.height() * 0.3;
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 60 * 16, 60 * 16);
    for (int a : {-30, -20, -10, 10, 20, 30}) {
        const double rad = (90 + a) * M_PI / 180;
        p.drawLine(QPointF(c.x() + r * std::cos(rad), c.y() - r * std::sin(rad)),
                   QPointF(c.x() + (r + 6) * std::cos(rad), c.y() - (r + 6) * std::sin(rad)));
    }
    p.setBrush(kYellow);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - r), QPointF(c.x() - 6, c.y() - r - 9), QPointF(c.x() + 6, c.y() - r - 9)}));
    p.setPen(QPen(Qt::black, 1));
    for (int side : {-1, 1}) {
        const double x0 = c.x() + side * s.width() * 0.07, x1 = c.x() + side * s.width() * 0.2;
        p.drawRect(QRectF(std::min(x0, x1), c.y() - 3, std::fabs(x1 - x0), 6));
    }
    p.drawRect(QRectF(c.x() - 3.5, c.y() - 3.5, 7, 7));
    // Speed tape on the left, altitude tape on the right.
    const QRectF speedTape(s.left() + 4, s.top() + s.height() * 0.16, s.width() * 0.15, s.height() * 0.64);
    const QRectF altTape(s.right() - s.width() * 0.19, speedTape.top(), s.width() * 0.15, speedTape.height());
    for (const QRectF& tape : {speedTape, altTape}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 64, 72));
        p.drawRect(tape);
    }
    p.setPen(QPen(kWhiteText, 1.2));
    p.setFont(Font(s.height() * 0.045));
    const double step = speedTape.height() / 8;
    for (int k = -4; k <= 4; ++k) {
        const double y = speedTape.center().y() - k * step;
        const int speed = std::max(30, st.speed) + k * 10;
        p.drawLine(QPointF(speedTape.right() - 8, y), QPointF(speedTape.right(), y));
        if (k % 2 == 0 && speed >= 30)
            p.drawText(QRectF(speedTape.left(), y - 9, speedTape.width() - 10, 18), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(speed));
        const int alt = (st.altitude / 100) * 100 + k * 100;
        p.drawLine(QPointF(altTape.left(), y), QPointF(altTape.left() + 8, y));
        if (k % 2 == 0)
            p.drawText(QRectF(altTape.left() + 10, y - 9, altTape.width() - 10, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(alt / 100));
    }
    p.setBrush(Qt::black);
    p.setPen(QPen(kYellow, 1.5));
    p.drawRect(QRectF(speedTape.left(), speedTape.center().y() - 11, speedTape.width(), 22));
    p.drawRect(QRectF(altTape.left() - 6, altTape.center().y() - 11, altTape.width() + 8, 22));
    Text(p, QRectF(speedTape.left(), speedTape.center().y() - 11, speedTape.width(), 22),
         st.speed > 0 ? QString::number(st.speed) : QStringLiteral("--"), kGreen, Font(s.height() * 0.055, true));
    Text(p, QRectF(altTape.left() - 6, altTape.center().y() - 11, altTape.width() + 8, 22), QString::number(st.altitude),
         kGreen, Font(s.height() * 0.05, true));
    // Heading scale along the bottom and the mode annunciations along the top.
    p.setPen(QPen(kWhiteText, 1.2));
    p.setFont(Font(s.height() * 0.04));
    const double hy = s.bottom() - s.height() * 0.08;
    for (int k = -3; k <= 3; ++k) {
        const double x = c.x() + k * s.width() * 0.1;
        const int hdg = ((st.heading / 10 + k) % 36 + 36) % 36;
        p.drawLine(QPointF(x, hy - 6), QPointF(x, hy));
        p.drawText(QRectF(x - 14, hy, 28, s.height() * 0.07), Qt::AlignCenter, QString::number(hdg));
    }
    p.setPen(QPen(kYellow, 2));
    p.drawLine(QPointF(c.x(), hy - 10), QPointF(c.x(), hy + 2));
    for (int m = 0; m < 3; ++m)
        Text(p, QRectF(s.left() + s.width() * (0.04 + m * 0.32), s.top() + 3, s.width() * 0.3, s.height() * 0.08),
             QString::fromLatin1(st.modes[m]), m == 2 ? kCyan : kGreen, Font(s.height() * 0.045));
}

void NavigationDisplay(QPainter& p, const QRectF& s, const FlightState& st, SampleRandom& r) {
    const QPointF c(s.center().x(), s.bottom() - s.height() * 0.14);
    const double radius = s.height() * 0.7;
    p.setPen(QPen(kWhiteText, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), 35 * 16, 110 * 16);
    p.setFont(Font(s.height() * 0.045));
    for (int d = -50; d <= 50; d += 5) {
        const double rad = (90 - d) * M_PI / 180;
        const QPointF outer(c.x() + radius * std::cos(rad), c.y() - radius * std::sin(rad));
        const double len = d % 10 == 0 ? 10 : 5;
        p.drawLine(outer, QPointF(c.x() + (radius - len) * std::cos(rad), c.y() - (radius - len) * std::sin(rad)));
        const int hdg = ((st.heading + d) % 360 + 360) % 360;
        if (d % 30 == 0)
            p.drawText(QRectF(outer.x() - 14, outer.y() + 10, 28, 16), Qt::AlignCenter, QString::number(hdg / 10));
    }
    // Range rings, the route in magenta with its waypoints, and the aircraft.
    p.setPen(QPen(QColor(220, 220, 220, 150), 1, Qt::DashLine));
    p.drawArc(QRectF(c.x() - radius / 2, c.y() - radius / 2, radius, radius), 35 * 16, 110 * 16);
    QPolygonF route;
    route << c << QPointF(c.x() + s.width() * 0.06, c.y() - s.height() * 0.3)
          << QPointF(c.x() - s.width() * 0.12, c.y() - s.height() * 0.55) << QPointF(c.x() - s.width() * 0.08, s.top() - 10);
    p.setPen(QPen(kMagenta, 2));
    p.drawPolyline(route);
    const char* names[] = {"ORVAN", "LAKEX", "TERNA"};
    for (int i = 1; i < 4; ++i) {
        p.setPen(QPen(i == 1 ? kMagenta : kWhiteText, 1.5));
        const QPointF w = route[i];
        p.drawLine(w + QPointF(-5, 0), w + QPointF(5, 0));
        p.drawLine(w + QPointF(0, -5), w + QPointF(0, 5));
        if (i < 3) Text(p, QRectF(w.x() + 8, w.y() - 8, 60, 16), names[i - 1], i == 1 ? kMagenta : kWhiteText,
                        Font(s.height() * 0.045), Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int k = 0; k < 5; ++k) {  // beacons and airports nearby
        const QPointF a(s.left() + r.Range(0.1, 0.9) * s.width(), s.top() + r.Range(0.2, 0.7) * s.height());
        p.setPen(QPen(k % 2 ? kCyan : kMagenta.darker(130), 1.2));
        p.drawEllipse(a, 3, 3);
    }
    p.setPen(QPen(kYellow, 2.2));
    p.drawLine(c + QPointF(0, -12), c + QPointF(0, 14));
    p.drawLine(c + QPointF(-10, -2), c + QPointF(10, -2));
    p.drawLine(c + QPointF(-4, 12), c + QPointF(4, 12));
    Text(p, QRectF(s.left() + 4, s.top() + 2, s.width() * 0.5, 16),
         QStringLiteral("GS %1 TAS %2").arg(st.speed > 0 ? st.speed * 2 - 20 : 0).arg(st.speed > 0 ? st.speed * 2 - 12 : 0),
         kWhiteText, Font(s.height() * 0.045), Qt::AlignLeft | Qt::AlignVCenter);
    Text(p, QRectF(s.right() - s.width() * 0.45, s.top() + 2, s.width() * 0.43, 16), QStringLiteral("ORVAN  84NM"), kMagenta,
         Font(s.height() * 0.045), Qt::AlignRight | Qt::AlignVCenter);
}

void EngineDisplay(QPainter& p, const QRectF& s, const FlightState& st) {
    for (int e = 0; e < 2; ++e) {
        const QPointF c(s.left() + s.width() * (0.28 + 0.44 * e), s.top() + s.height() * 0.2);
        const double radius = s.width() * 0.17;
        p.setPen(QPen(kWhiteText, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), -40 * 16, 220 * 16);
        p.setPen(QPen(QColor(230, 40, 40), 3));
        p.drawArc(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), -40 * 16, 25 * 16);
        const double angle = (180 + 40 - 220 * st.n1 / 110) * M_PI / 180;
        p.setPen(QPen(kGreen, 2.4));
        p.drawLine(c, QPointF(c.x() + radius * std::cos(angle), c.y() - radius * std::sin(angle)));
        Text(p, QRectF(c.x() - radius, c.y() + 2, 2 * radius, radius * 0.8), QString::number(st.n1 + e * 0.3, 'f', 1), kGreen,
             Font(s.height() * 0.055, true));
        Text(p, QRectF(c.x() - radius, c.y() + radius * 0.85, 2 * radius, radius * 0.6),
             QString::number(int(st.n1 * 7.4 + 40 + e * 6)), kGreen, Font(s.height() * 0.045));
    }
    Text(p, QRectF(s.left(), s.top() + s.height() * 0.06, s.width(), 16), QStringLiteral("N1"), kCyan, Font(s.height() * 0.04));
    Text(p, QRectF(s.left(), s.top() + s.height() * 0.33, s.width(), 16), QStringLiteral("EGT"), kCyan,
         Font(s.height() * 0.04));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(s.left() + 6, s.top() + s.height() * 0.52), QPointF(s.right() - 6, s.top() + s.height() * 0.52));
    const char* memo[] = {"SEAT BELTS", "NO SMOKING", "FUEL 14.2 T", "FLAPS 0"};
    for (int i = 0; i < 4; ++i)
        Text(p, QRectF(s.left() + 8, s.top() + s.height() * (0.56 + i * 0.1), s.width() - 16, 16), memo[i],
             i == 2 ? kCyan : kGreen, Font(s.height() * 0.045), Qt::AlignLeft | Qt::AlignVCenter);
}

// ---- The flight deck ----

enum class Screen { Flight, Navigation, Engines };
struct DisplaySlot {
    Screen screen;
    QRectF bezel;
};

struct DeckStyle {
    QColor lining;   // ceiling, window posts
    QColor shield;   // glare shield
    QColor panel;    // instrument panel
    bool yokes;      // control columns, or side sticks on the side consoles
    uint32_t seed;
    FlightState flight;
    DeckShape shape;
    std::vector<DisplaySlot> displays;
};

void Knob(QPainter& p, QPointF c, double radius) {
    QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    g.setColorAt(0, QColor(110, 112, 118));
    g.setColorAt(1, QColor(20, 20, 22));
    p.setPen(QPen(QColor(8, 8, 8), 1));
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
}

void OverheadPanel(QPainter& p, const DeckStyle& st, SampleRandom& r) {
    QPolygonF panel({QPointF(370, 0), QPointF(910, 0), QPointF(870, 74), QPointF(410, 74)});
    p.setPen(QPen(QColor(20, 20, 22), 2));
    p.setBrush(st.panel.darker(115));
    p.drawPolygon(panel);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 22; ++k) {
            const double y = 10 + row * 21, inset = y * 40 / 74;
            const double x = 382 + inset + k * (516 - 2 * inset) / 22.0;
            if (r.Unit() < 0.3) {
                p.setBrush(QColor(20, 20, 22));  // a push button with its legend lit
                p.drawRect(QRectF(x, y, 16, 12));
                p.setBrush(r.Unit() < 0.15 ? kAmber : QColor(170, 230, 255, 90));
                p.drawRect(QRectF(x + 3, y + 2, 10, 3));
            } else {
                p.setBrush(QColor(190, 190, 185));  // a toggle switch
                p.drawEllipse(QPointF(x + 8, y + 6), 4.5, 4.5);
                p.setBrush(QColor(240, 240, 240));
                p.drawRect(QRectF(x + 6.5, y - 2, 3, 7));
            }
        }
}

void GlareShield(QPainter& p, const DeckStyle& st, SampleRandom& r) {
    const DeckShape& d = st.shape;
    QPainterPath shield;
    const double span = RightEdge() - LeftEdge();
    auto at = [&](int i) { return LeftEdge() + span * i / 64; };
    shield.moveTo(at(0), CoamingY(d, at(0)));
    for (int i = 0; i <= 64; ++i) shield.lineTo(at(i), CoamingY(d, at(i)));
    for (int i = 64; i >= 0; --i) shield.lineTo(at(i), ShieldFoot(d, at(i)));
    shield.closeSubpath();
    QLinearGradient g(QPointF(0, d.coaming + 2), QPointF(0, d.coaming + d.shieldDepth + 16));
    g.setColorAt(0, st.shield.lighter(135));
    g.setColorAt(0.12, st.shield);
    g.setColorAt(1, st.shield.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shield);
    p.setPen(QPen(st.shield.lighter(170), 2.5));  // the padded lip of the coaming
    QPolygonF lip;
    for (int i = 0; i <= 64; ++i) lip << QPointF(at(i), CoamingY(d, at(i)) + 1.5);
    p.drawPolyline(lip);
    // The panels on the shield are laid out for a coaming at 468 and move with it.
    p.save();
    p.translate(0, d.coaming - 468);

    // The autopilot panel in the middle: four windows with their knobs.
    const QRectF fcu(452, 492, 376, 64);
    p.setPen(QPen(QColor(14, 14, 16), 2));
    p.setBrush(QColor(84, 90, 98));
    p.drawRoundedRect(fcu, 6, 6);
    const char* labels[] = {"SPD", "HDG", "ALT", "V/S"};
    const QString values[] = {QString::number(st.flight.speed > 0 ? st.flight.speed : 140),
                              QStringLiteral("%1").arg(st.flight.heading, 3, 10, QChar('0')),
                              QString::number(st.flight.altitude < 1000 ? 5000 : st.flight.altitude),
                              st.flight.verticalSpeed == 0 ? QStringLiteral("-----") : QString::number(st.flight.verticalSpeed)};
    for (int i = 0; i < 4; ++i) {
        const QRectF win(466 + i * 90, 508, 76, 20);
        Text(p, QRectF(win.left(), 495, win.width(), 12), labels[i], QColor(235, 235, 230), Font(10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(10, 8, 6));
        p.drawRect(win);
        Text(p, win, values[i], kAmber, Font(16, true, "DejaVu Sans Mono"));
        Knob(p, QPointF(win.center().x(), 541), 9);
    }
    // Display controls and the master warning and caution lights on each side.
    for (bool right : {false, true}) {
        auto mx = [&](double x) { return right ? kW - x : x; };
        const QRectF efis(std::min(mx(160), mx(416)), 500, 256, 52);
        p.setPen(QPen(QColor(14, 14, 16), 2));
        p.setBrush(QColor(84, 90, 98));
        p.drawRoundedRect(efis, 5, 5);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 7; ++k) {
            p.setBrush(QColor(26, 26, 28));
            const QRectF b(efis.left() + 12 + k * 26, efis.top() + 8, 20, 14);
            p.drawRect(b);
            p.setBrush(r.Unit() < 0.4 ? kGreen.darker(140) : QColor(70, 70, 70));
            p.drawRect(b.adjusted(4, 9, -4, -2));
        }
        Knob(p, QPointF(efis.right() - 40, efis.center().y() + 2), 12);
        Knob(p, QPointF(efis.left() + 60, efis.bottom() - 13), 8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(10, 8, 6));
        p.drawRect(QRectF(efis.left() + 90, efis.bottom() - 22, 50, 16));
        Text(p, QRectF(efis.left() + 90, efis.bottom() - 22, 50, 16), QStringLiteral("1013"), kAmber,
             Font(12, true, "DejaVu Sans Mono"));
        const double lx = right ? mx(446) : mx(446) - 26;
        p.setBrush(QColor(200, 30, 24));
        p.drawRoundedRect(QRectF(lx, 502, 26, 22), 3, 3);
        p.setBrush(QColor(230, 150, 20));
        p.drawRoundedRect(QRectF(lx, 528, 26, 22), 3, 3);
    }
    p.restore();
}

void InstrumentPanel(QPainter& p, const DeckStyle& st, SampleRandom& r) {
    const DeckShape& d = st.shape;
    QPainterPath panel;
    const double span = RightEdge() - LeftEdge();
    auto at = [&](int i) { return LeftEdge() + span * i / 64; };
    panel.moveTo(at(0), ShieldFoot(d, at(0)) - 4);
    for (int i = 0; i <= 64; ++i) panel.lineTo(at(i), ShieldFoot(d, at(i)) - 4);
    panel.lineTo(RightEdge(), 836);
    panel.lineTo(LeftEdge(), 836);
    panel.closeSubpath();
    QLinearGradient g(QPointF(0, ShieldFoot(d, kW / 2) - 4), QPointF(0, 840));
    g.setColorAt(0, st.panel.darker(150));
    g.setColorAt(0.15, st.panel);
    g.setColorAt(1, st.panel.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(panel);
    // Panel seams and fasteners.
    p.setPen(QPen(st.panel.darker(170), 1.5));
    for (double x : {84.0, 540.0, 740.0, 1196.0}) p.drawLine(QPointF(x, ShieldFoot(d, x) + 6), QPointF(x, 836));
    p.setPen(Qt::NoPen);
    p.setBrush(st.panel.lighter(140));
    for (double x : {94.0, 530.0, 750.0, 1186.0})
        for (double y : {612.0, 820.0}) p.drawEllipse(QPointF(x, y), 2.2, 2.2);

    const FlightState& f = st.flight;
    for (const DisplaySlot& slot : st.displays)
        DisplayUnit(p, slot.bezel, [&](const QRectF& s) {
            if (slot.screen == Screen::Flight) PrimaryFlightDisplay(p, s, f);
            else if (slot.screen == Screen::Navigation) NavigationDisplay(p, s, f, r);
            else EngineDisplay(p, s, f);
        });
    // Standby instruments at the far ends and the landing gear lever beside the centre.
    for (double x : {48.0, kW - 48}) {
        p.setBrush(QColor(20, 20, 22));
        p.drawRoundedRect(QRectF(x - 32, 640, 64, 64), 6, 6);
        p.save();
        p.setClipRect(QRectF(x - 26, 646, 52, 52));
        p.setBrush(QColor(36, 122, 214));
        p.drawRect(QRectF(x - 26, 646, 52, 27));
        p.setBrush(QColor(142, 88, 40));
        p.drawRect(QRectF(x - 26, 673, 52, 25));
        p.restore();
        p.setPen(QPen(kYellow, 2));
        p.drawLine(QPointF(x - 12, 673), QPointF(x + 12, 673));
        p.setPen(Qt::NoPen);
        Knob(p, QPointF(x, 740), 10);
    }
    p.setBrush(QColor(40, 40, 44));
    p.drawRect(QRectF(736, 760, 10, 50));
    p.setBrush(QColor(230, 230, 226));
    p.drawEllipse(QPointF(741, 760), 11, 11);
}

void Pedestal(QPainter& p, const DeckStyle& st, SampleRandom& r) {
    // The knee area under the panel, and the side consoles.
    p.setPen(Qt::NoPen);
    QLinearGradient dark(QPointF(0, 836), QPointF(0, kH));
    dark.setColorAt(0, QColor(20, 20, 23));
    dark.setColorAt(1, QColor(34, 34, 38));
    p.setBrush(dark);
    p.drawRect(QRectF(LeftEdge(), 836, RightEdge() - LeftEdge(), kH - 836));
    for (bool right : {false, true}) {
        QPolygonF console;
        auto mx = [&](double x) { return right ? kW - x : x; };
        console << QPointF(mx(-gSide), 880) << QPointF(mx(70), 870) << QPointF(mx(140), kH) << QPointF(mx(-gSide), kH);
        p.setBrush(st.panel.darker(140));
        p.drawPolygon(console);
        if (!st.yokes) {  // a side stick on the console
            p.setBrush(QColor(28, 28, 30));
            p.drawEllipse(QPointF(mx(60), 920), 24, 10);
            QPainterPath stick;
            stick.addRoundedRect(QRectF(mx(60) - 11, 850, 22, 72), 10, 10);
            p.setBrush(QColor(46, 46, 50));
            p.drawPath(stick);
            p.setBrush(QColor(180, 30, 20));
            p.drawEllipse(QPointF(mx(60) + (right ? 5 : -5), 858), 4, 4);
        }
    }
    QPolygonF pedestal({QPointF(508, 836), QPointF(772, 836), QPointF(826, kH), QPointF(454, kH)});
    QLinearGradient g(QPointF(0, 836), QPointF(0, kH));
    g.setColorAt(0, st.panel.darker(110));
    g.setColorAt(1, st.panel.darker(150));
    p.setBrush(g);
    p.setPen(QPen(QColor(14, 14, 16), 2));
    p.drawPolygon(pedestal);
    // Thrust levers in their slots, the speed brake and the flap lever.
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 2; ++k) {
        const double x = 606 + k * 66;
        p.setBrush(QColor(16, 16, 18));
        p.drawRoundedRect(QRectF(x - 5, 872, 10, 70), 4, 4);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(x - 3, 852, 6, 40));
        QLinearGradient handle(QPointF(x - 26, 0), QPointF(x + 26, 0));
        handle.setColorAt(0, QColor(30, 30, 32));
        handle.setColorAt(0.5, QColor(96, 96, 100));
        handle.setColorAt(1, QColor(30, 30, 32));
        p.setBrush(handle);
        p.drawRoundedRect(QRectF(x - 28, 842, 56, 16), 7, 7);
    }
    p.setBrush(QColor(200, 200, 196));
    p.drawRoundedRect(QRectF(532, 868, 26, 12), 4, 4);
    p.drawRect(QRectF(542, 880, 6, 30));
    p.setBrush(QColor(230, 230, 226));
    p.drawRoundedRect(QRectF(728, 872, 34, 14), 4, 4);
    p.drawRect(QRectF(742, 886, 6, 26));
    // A radio panel with its frequencies.
    p.setBrush(QColor(10, 10, 10));
    for (int k = 0; k < 2; ++k) {
        const QRectF w(548 + k * 96, 918, 88, 22);
        p.drawRect(w);
        Text(p, w, QString::number(118.0 + r.Range(0, 18), 'f', 3), kGreen, Font(14, false, "DejaVu Sans Mono"));
        p.setPen(Qt::NoPen);
    }
}

void Yokes(QPainter& p) {
    for (double cx : {203.0, kW - 203}) {
        // The column rising from the floor, then the wheel: a bar bent up into two horns,
        // rubber grips at their ends, and the hub with the maker's name.
        QLinearGradient column(QPointF(cx - 16, 0), QPointF(cx + 16, 0));
        column.setColorAt(0, QColor(22, 22, 24));
        column.setColorAt(0.5, QColor(76, 76, 82));
        column.setColorAt(1, QColor(22, 22, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(column);
        p.drawRect(QRectF(cx - 16, 870, 32, kH - 870));
        QPainterPath horn;
        horn.moveTo(cx - 96, 800);
        horn.cubicTo(cx - 96, 842, cx - 70, 862, cx - 30, 862);
        horn.lineTo(cx + 30, 862);
        horn.cubicTo(cx + 70, 862, cx + 96, 842, cx + 96, 800);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(16, 16, 18), 24, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(horn);
        p.setPen(QPen(QColor(78, 78, 84), 18, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(horn);
        p.setPen(QPen(QColor(150, 150, 156), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(horn.translated(-2, -6));
        for (int side : {-1, 1}) {
            QLinearGradient rubber(QPointF(cx + side * 96 - 13, 0), QPointF(cx + side * 96 + 13, 0));
            rubber.setColorAt(0, QColor(10, 10, 10));
            rubber.setColorAt(0.4, QColor(54, 54, 56));
            rubber.setColorAt(1, QColor(10, 10, 10));
            p.setPen(QPen(QColor(6, 6, 6), 1));
            p.setBrush(rubber);
            p.drawRoundedRect(QRectF(cx + side * 96 - 13, 770, 26, 62), 12, 12);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(190, 30, 24));  // autopilot disconnect button
            p.drawEllipse(QPointF(cx + side * 96 - side * 4, 776), 4.5, 4.5);
        }
        QLinearGradient hub(QPointF(0, 836), QPointF(0, 880));
        hub.setColorAt(0, QColor(96, 96, 102));
        hub.setColorAt(1, QColor(40, 40, 44));
        p.setPen(QPen(QColor(14, 14, 16), 1.5));
        p.setBrush(hub);
        p.drawRoundedRect(QRectF(cx - 44, 838, 88, 40), 12, 12);
        Text(p, QRectF(cx - 44, 838, 88, 40), QStringLiteral("ORVANE"), QColor(222, 222, 226), Font(13, true));
    }
}

// The whole deck at logical size painted on an opaque picture of w x h; what lies in the
// windows is whatever glass paints there first.
QImage PaintDeck(int w, int h, const DeckStyle& st, const std::function<void(QPainter&)>& glass) {
    SampleRandom r(st.seed);
    QImage image = NewPicture(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    CanvasTransform(p, w, h);
    glass(p);

    // Lining of the ceiling and the window posts, with the rubber seals round the glass.
    QPainterPath frame;
    frame.addRect(QRectF(LeftEdge(), 0, RightEdge() - LeftEdge(), 600));
    const DeckShape& g = st.shape;
    frame = frame.subtracted(Windows(g));
    QLinearGradient lining(QPointF(0, 0), QPointF(0, 500));
    lining.setColorAt(0, st.lining.darker(170));
    lining.setColorAt(0.35, st.lining);
    lining.setColorAt(1, st.lining.darker(115));
    p.setPen(Qt::NoPen);
    p.setBrush(lining);
    p.drawPath(frame);
    QRadialGradient sideShade(QPointF(kW / 2, 300), kW * 0.62);
    sideShade.setColorAt(0.55, QColor(0, 0, 0, 0));
    sideShade.setColorAt(1, QColor(0, 0, 0, 150));
    p.setBrush(sideShade);
    p.drawPath(frame);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(28, 28, 30), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(Windows(g));
    p.setPen(QPen(st.lining.lighter(125), 1.5));
    p.drawPath(Windows(g).translated(0, 6));
    OverheadPanel(p, st, r);
    for (bool right : {false, true}) {  // reading lights and air vents in the lining
        const double x = right ? kW - 190 : 190;
        p.setPen(QPen(QColor(20, 20, 22), 1.5));
        p.setBrush(QColor(210, 210, 200));
        p.drawEllipse(QPointF(x, 40), 16, 9);
        QRadialGradient vent(QPointF(x + (right ? -70 : 70), 52), 14);
        vent.setColorAt(0, QColor(20, 20, 22));
        vent.setColorAt(0.6, QColor(70, 70, 74));
        vent.setColorAt(1, st.lining.darker(140));
        p.setBrush(vent);
        p.drawEllipse(QPointF(x + (right ? -70 : 70), 52), 14, 14);
    }

    GlareShield(p, st, r);
    InstrumentPanel(p, st, r);
    Pedestal(p, st, r);
    if (st.yokes) Yokes(p);

    // Wipers and the standby compass lie over the glass.
    const QPainterPath fittings = Fittings(g);
    p.setPen(QPen(QColor(8, 8, 10), 1.2));
    p.setBrush(QColor(30, 30, 33));
    p.drawPath(fittings);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 232, 220));
    p.drawRect(QRectF(kW / 2 - 16, RoofY(g, 640) + 10, 32, 14));
    p.setPen(QPen(Qt::black, 1));
    for (int k = 0; k < 6; ++k)
        p.drawLine(QPointF(kW / 2 - 13 + k * 5, RoofY(g, 640) + 12), QPointF(kW / 2 - 13 + k * 5, RoofY(g, 640) + 17));
    p.end();
    AddGrain(image, r, 3);
    return image;
}

// How much of each pixel the glass covers (0..255), the fittings over it left out.
QImage GlassCoverage(int w, int h, const DeckShape& g) {
    QImage cover(w, h, QImage::Format_Grayscale8);
    cover.fill(0);
    QPainter p(&cover);
    p.setRenderHint(QPainter::Antialiasing);
    CanvasTransform(p, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(Windows(g).subtracted(Fittings(g)));
    p.end();
    return cover;
}

// The glass rows in picture pixels: the band a cockpit's sky must fill.
void GlassRows(const QImage& cover, int& top, int& bottom) {
    top = cover.height();
    bottom = 0;
    for (int y = 0; y < cover.height(); ++y) {
        const uchar* line = cover.constScanLine(y);
        if (std::any_of(line, line + cover.width(), [](uchar v) { return v >= 128; })) {
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
}

// ---- GIF ----

// A GIF of an image of at most 256 colours, LZW-coded with growing code sizes.
QByteArray GifBytes(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> palette;
    std::vector<uint8_t> indices;
    indices.reserve(size_t(src.width()) * size_t(src.height()));
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            auto at = std::find(palette.begin(), palette.end(), c);
            if (at == palette.end()) {
                if (palette.size() == 256) return {};
                at = palette.insert(palette.end(), c);
            }
            indices.push_back(uint8_t(at - palette.begin()));
        }
    }
    int depth = 2;  // GIF needs at least 2 bits of colour
    while ((1u << depth) < palette.size()) ++depth;
    const int colours = 1 << depth;

    QByteArray g("GIF89a");
    auto le16 = [&](int v) { g.append(char(v & 255)).append(char((v >> 8) & 255)); };
    le16(src.width());
    le16(src.height());
    g.append(char(0x80 | ((depth - 1) << 4) | (depth - 1)));  // global colour table of 2^depth
    g.append(char(0)).append(char(0));
    for (int i = 0; i < colours; ++i) {
        const QRgb c = i < int(palette.size()) ? palette[size_t(i)] : 0;
        g.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    g.append(char(0x2C));
    le16(0);
    le16(0);
    le16(src.width());
    le16(src.height());
    g.append(char(0));
    g.append(char(depth));

    const int clear = 1 << depth, end = clear + 1;
    QByteArray data;
    uint32_t acc = 0;
    int bits = 0, codeSize = depth + 1, next = end + 1;
    std::vector<int16_t> table(size_t(4096) * size_t(colours), -1);  // (prefix, index) -> code
    auto put = [&](int code) {
        acc |= uint32_t(code) << bits;
        bits += codeSize;
        while (bits >= 8) {
            data.append(char(acc & 255));
            acc >>= 8;
            bits -= 8;
        }
    };
    // After each data code the decoder's table has grown by the entry the encoder makes next;
    // the code size grows as soon as that entry no longer fits.
    auto putData = [&](int code) {
        put(code);
        if (next >= (1 << codeSize) && codeSize < 12) ++codeSize;
    };
    put(clear);
    if (!indices.empty()) {
        int prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            const int k = indices[i];
            int16_t& slot = table[size_t(prefix) * size_t(colours) + size_t(k)];
            if (slot >= 0) {
                prefix = slot;
                continue;
            }
            putData(prefix);
            slot = int16_t(next++);
            prefix = k;
            if (next == 4096) {
                put(clear);
                std::fill(table.begin(), table.end(), int16_t(-1));
                codeSize = depth + 1;
                next = end + 1;
            }
        }
        putData(prefix);
    }
    put(end);
    if (bits > 0) data.append(char(acc & 255));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        g.append(char(block.size())).append(block);
    }
    g.append(char(0)).append(char(0x3B));
    return g;
}

// Writes a GIF after reading it back: a coder fault must not reach the pack.
void WriteGif(const QString& path, const QImage& image) {
    const QByteArray bytes = GifBytes(image);
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "gif");
    const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
    if (bytes.isEmpty() || back != image.convertToFormat(QImage::Format_RGB32)) {
        std::fprintf(stderr, "vo-make-samples: %s does not read back as written\n", qPrintable(path));
        ++SampleWriteFailures;
        return;
    }
    WriteSample(path, bytes);
}

// ---- Views through the windows ----

// Dark tinted glass, what the JPEG shows where its companion puts the windows.
void TintedGlass(QPainter& p) {
    QLinearGradient g(QPointF(0, 100), QPointF(0, 500));
    g.setColorAt(0, QColor(30, 40, 58));
    g.setColorAt(1, QColor(46, 56, 70));
    p.fillRect(QRectF(LeftEdge(), 0, RightEdge() - LeftEdge(), kH), g);
}

// Lined up on the runway, ready for departure on a bright morning; the horizon lies where
// the flight's does (42 % of the height), so an aircraft climbing out is seen over it.
void RunwayAhead(QPainter& p) {
    SampleRandom r(7301);
    const double horizon = kH * kHorizonShare, left = LeftEdge(), wide = RightEdge() - LeftEdge();
    FillGradient(p, QRectF(left, 0, wide, horizon),
                 {{0, QColor(64, 120, 196)}, {0.55, QColor(132, 178, 226)}, {1, QColor(214, 226, 236)}});
    DrawClouds(p, r, QRectF(left, 150, wide, 170), 12, QColor(255, 255, 255), QColor(150, 162, 186), 0.12);
    p.save();
    p.translate(left, 0);
    DrawRange(p, r, QRectF(0, 0, wide, kH), horizon - 4, 26, QColor(120, 140, 160), QColor(150, 166, 178), false, 0.4);
    p.restore();
    FillGradient(p, QRectF(left, horizon, wide, kH - horizon), {{0, QColor(120, 146, 92)}, {1, QColor(70, 104, 52)}});
    // The terminal and the tower in the distance, then the runway.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 180, 188));
    p.drawRect(QRectF(820, horizon - 16, 260, 16));
    p.setBrush(QColor(120, 160, 190));
    p.drawRect(QRectF(830, horizon - 12, 240, 5));
    p.setBrush(QColor(160, 164, 170));
    p.drawRect(QRectF(1120, horizon - 52, 10, 52));
    p.setBrush(QColor(90, 130, 150));
    p.drawRect(QRectF(1112, horizon - 64, 26, 14));
    DrawRunway(p, QRectF(-700, 0, 2400, kH * 0.73), horizon, 500, true);
}

// ---- Skies ----

// Cloud tops under a deep blue sky, the horizon at 42 % of the height.
QImage PaintCloudTops(int w, int h) {
    return PaintScene(w, h, 8801, 2, [&](QPainter& p, SampleRandom& r) {
        const double horizon = h * kHorizonShare;
        FillGradient(p, QRectF(0, 0, w, horizon),
                     {{0, QColor(18, 56, 132)}, {0.6, QColor(70, 128, 204)}, {1, QColor(196, 216, 236)}});
        DrawClouds(p, r, QRectF(0, h * 0.05, w, h * 0.15), 5, QColor(250, 250, 255, 140), QColor(170, 190, 220, 60), 0.25);
        FillGradient(p, QRectF(0, horizon, w, h - horizon),
                     {{0, QColor(214, 222, 236)}, {0.25, QColor(178, 190, 214)}, {1, QColor(128, 142, 176)}});
        for (int layer = 0; layer < 4; ++layer) {
            const double top = horizon + (h - horizon) * (0.02 + layer * 0.25);
            DrawClouds(p, r, QRectF(-w * 0.1, top, w * 1.2, (h - horizon) * 0.22), 5 + layer * 2, QColor(255, 255, 255),
                       QColor(126, 138, 170), 0.08 + layer * 0.07);
        }
        DrawSun(p, QPointF(w * 0.78, h * 0.12), h * 0.035, QColor(255, 255, 244), QColor(255, 246, 214));
    });
}

// Dawn over a sea of clouds, the sun just risen at the horizon (42 % of the height).
QImage PaintDawnTops(int w, int h) {
    return PaintScene(w, h, 8803, 2, [&](QPainter& p, SampleRandom& r) {
        const double horizon = h * kHorizonShare;
        FillGradient(p, QRectF(0, 0, w, horizon),
                     {{0, QColor(34, 44, 96)}, {0.5, QColor(120, 104, 160)}, {0.85, QColor(246, 160, 130)},
            {1, QColor(255, 214, 160)}});
        DrawSun(p, QPointF(w * 0.3, horizon - h * 0.02), h * 0.045, QColor(255, 240, 200), QColor(255, 170, 110));
        FillGradient(p, QRectF(0, horizon, w, h - horizon),
                     {{0, QColor(250, 196, 170)}, {0.3, QColor(190, 150, 170)}, {1, QColor(96, 88, 130)}});
        for (int layer = 0; layer < 4; ++layer) {
            const double top = horizon + (h - horizon) * (0.02 + layer * 0.25);
            DrawClouds(p, r, QRectF(-w * 0.1, top, w * 1.2, (h - horizon) * 0.22), 5 + layer * 2,
                       QColor(255, 214, 196), QColor(110, 96, 140), 0.08 + layer * 0.07);
        }
    });
}

// An evening sky of 16:9, a background too: deep blue at the top, violet and rose clouds,
// the sun going down over the sea near the bottom; every strip of it looks like sky.
QImage PaintSunsetSky(int w, int h) {
    return PaintScene(w, h, 8802, 3, [&](QPainter& p, SampleRandom& r) {
        const double sea = h * 0.86;
        FillGradient(p, QRectF(0, 0, w, sea),
                     {{0, QColor(14, 26, 70)}, {0.3, QColor(52, 60, 128)}, {0.6, QColor(150, 96, 150)},
            {0.85, QColor(238, 132, 96)}, {1, QColor(255, 204, 120)}});
        DrawSun(p, QPointF(w * 0.62, sea - h * 0.015), h * 0.04, QColor(255, 236, 190), QColor(255, 150, 90));
        for (int band = 0; band < 5; ++band) {
            const double t = band / 4.0;
            DrawClouds(p, r, QRectF(-w * 0.1, h * (0.08 + t * 0.66), w * 1.2, h * 0.08), 4 + band,
                       Mix(QColor(170, 140, 200), QColor(255, 190, 150), t), Mix(QColor(40, 40, 90), QColor(150, 70, 80), t),
                       0.3);
        }
        DrawSea(p, r, QRectF(0, 0, w, h), sea, QColor(120, 80, 110), QColor(30, 24, 60), w * 0.62, QColor(255, 200, 130));
    });
}

// A clear night of 16:9, a background too: stars, the moon, and a coast's lights far below.
QImage PaintNightSky(int w, int h) {
    return PaintScene(w, h, 8804, 2, [&](QPainter& p, SampleRandom& r) {
        const double coast = h * 0.88;
        FillGradient(p, QRectF(0, 0, w, coast),
                     {{0, QColor(4, 8, 24)}, {0.6, QColor(12, 24, 56)}, {0.92, QColor(34, 48, 88)}, {1, QColor(60, 62, 90)}});
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 900; ++i) {  // stars, fewer toward the hazy horizon
            const double y = std::pow(r.Unit(), 1.4) * coast * 0.95, big = r.Unit();
            p.setBrush(QColor(255, 255, 236, 70 + int(r.Unit() * 180)));
            p.drawEllipse(QPointF(r.Range(0, w), y), big > 0.97 ? 1.6 : 0.8, big > 0.97 ? 1.6 : 0.8);
        }
        DrawSun(p, QPointF(w * 0.76, h * 0.2), h * 0.04, QColor(246, 244, 226), QColor(120, 140, 190));
        DrawClouds(p, r, QRectF(-w * 0.1, h * 0.55, w * 1.2, h * 0.1), 4, QColor(70, 80, 120, 160), QColor(20, 26, 50, 120), 0.3);
        FillGradient(p, QRectF(0, coast, w, h - coast), {{0, QColor(16, 18, 30)}, {1, QColor(6, 8, 14)}});
        for (int i = 0; i < 420; ++i) {  // towns along the coast
            const double x = r.Range(0, w), y = coast + std::pow(r.Unit(), 2) * (h - coast) * 0.9;
            p.setBrush(r.Unit() < 0.7 ? QColor(255, 206, 120) : QColor(230, 236, 255));
            p.drawEllipse(QPointF(x, y + 1), 0.9, 0.9);
        }
    });
}

// ---- The pack ----

// The regional jet's deck: small round-cornered panes under a low roof, four upright
// displays round a small engine display, control columns.
DeckStyle LarkDeck() {
    return {QColor(146, 156, 172), QColor(34, 38, 46), QColor(70, 80, 96), true, 6101,
            {250, 35000, 274, 0, 2.5, 0, 84.6, {"SPEED", "ALT CRZ", "NAV"}},
            {452, 36, 156, 60, 96, 46, {{292, 612, 340, 618, 0, 8}, {96, 250, 184, 300, 16, 26}}, false},
            {{Screen::Flight, QRectF(92, 590, 196, 236)}, {Screen::Navigation, QRectF(298, 590, 196, 236)},
             {Screen::Engines, QRectF(548, 604, 184, 180)}, {Screen::Navigation, QRectF(786, 590, 196, 236)},
             {Screen::Flight, QRectF(992, 590, 196, 236)}}};
}
// The narrow-body's deck: wide front panes and side windows, five displays in a row, side
// sticks.
DeckStyle TernDeck() {
    return {QColor(150, 144, 132), QColor(52, 48, 44), QColor(104, 100, 94), false, 6202,
            {232, 11000, 92, -1200, -2.0, 14, 62.0, {"THR IDLE", "DES", "HDG"}},
            {468, 30, 112, 70, 106, 26, {{264, 620, 318, 624, 0, 4}, {64, 226, 150, 282, 12, 22}}, false},
            {{Screen::Flight, QRectF(96, 604, 214, 204)}, {Screen::Navigation, QRectF(318, 604, 214, 204)},
             {Screen::Engines, QRectF(550, 598, 180, 214)}, {Screen::Navigation, QRectF(748, 604, 214, 204)},
             {Screen::Flight, QRectF(970, 604, 214, 204)}}};
}
// The wide-body's deck: tall square-cornered glass in three panes a side under a high
// roof, a head-up display's combiner, six displays with two stacked in the middle.
DeckStyle IbisDeck() {
    return {QColor(112, 114, 118), QColor(30, 31, 34), QColor(58, 62, 68), true, 6303,
            {0, 120, 274, 0, 0.0, 0, 21.4, {"MAN TOGA", "SRS", "RWY"}},
            {500, 22, 92, 44, 90, 16,
             {{318, 622, 338, 626, 0, 0}, {170, 300, 214, 322, 8, 10}, {24, 150, 98, 198, 22, 34}}, true},
            {{Screen::Flight, QRectF(70, 614, 196, 168)}, {Screen::Navigation, QRectF(274, 614, 196, 168)},
             {Screen::Engines, QRectF(540, 600, 200, 118)}, {Screen::Navigation, QRectF(540, 722, 200, 110)},
             {Screen::Navigation, QRectF(810, 614, 196, 168)}, {Screen::Flight, QRectF(1014, 614, 196, 168)}}};
}

QString Band(int top, int bottom) {
    return QStringLiteral("%1-%2").arg(top).arg(bottom);
}

void WriteCockpits(const QString& back, const QString&) {
    // The bitmap: windows in its key colour, the band in the trailer's title (top in
    // characters 1-4, bottom in 9-12), widened by the show by 2 rows each way.
    {
        const int w = kPackWidth, h = kPackHeight;
        const QImage deck = PaintDeck(w, h, LarkDeck(), TintedGlass), cover = GlassCoverage(w, h, LarkDeck().shape);
        QImage out = deck.convertToFormat(QImage::Format_RGB32);
        // The key is the dark colour the ceiling has in the top-left corner, so the one key
        // pixel there, which the show leaves outside the sky band, is not seen.
        const QColor key = QColor(out.pixel(0, 0));
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            const uchar* c = cover.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                if (c[x] >= 128) line[x] = key.rgb();
                else if ((line[x] & 0xFFFFFFu) == (key.rgb() & 0xFFFFFFu)) line[x] ^= 0x010000u;
            }
        }
        out.setPixel(0, 0, key.rgb());
        int top = 0, bottom = 0;
        GlassRows(cover, top, bottom);
        const QString title = QStringLiteral("%1    %2  Lark 200").arg(top, 4, 10, QChar('0')).arg(bottom, 4, 10, QChar('0'));
        const QRgb keyRgb = key.rgb();
        WriteSample(back + "LK20LARK.CPT", Bitmap8Bytes(out, &keyRgb) + MediaTrailer(QString(), title));
    }
    // The JPEGs and their companions: white where the JPEG shows, magenta in the windows.
    struct Jpeg {
        const char* name;
        DeckStyle style;
        bool ownSky;
    };
    for (const Jpeg& j : {Jpeg{"Tern 500 flight deck", TernDeck(), false}, Jpeg{"Ibis 700 ready for departure", IbisDeck(), true}}) {
        const int w = kPackWidth, h = kPackHeight;
        const QImage deck = PaintDeck(w, h, j.style, j.ownSky ? RunwayAhead : TintedGlass),
                     cover = GlassCoverage(w, h, j.style.shape);
        QImage companion(w, h, QImage::Format_RGB32);
        companion.fill(Qt::white);
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(companion.scanLine(y));
            const uchar* c = cover.constScanLine(y);
            for (int x = 0; x < w; ++x)
                if (c[x] >= 128) line[x] = qRgb(RedOf(kCockpitWindowColour), GreenOf(kCockpitWindowColour),
                                                 BlueOf(kCockpitWindowColour));
        }
        int top = 0, bottom = 0;
        GlassRows(cover, top, bottom);
        const QString base = QString::fromLatin1(j.name) + (j.ownSky ? QStringLiteral("##") : "#" + Band(top, bottom));
        WriteSample(back + base + ".JCP", JpegBytes(deck, kPackJpegQuality));
        WriteGif(back + base + ".gif", companion);
    }
    // Sky files are as wide as the cockpits and a third as high: the band they fill.
    WriteSample(back + "CLOUDTOPS.SKY", JpegBytes(PaintCloudTops(kPackWidth, kPackWidth * 5 / 16), kPackJpegQuality));
    WriteSample(back + "DAWN.SKY", JpegBytes(PaintDawnTops(kPackWidth, kPackWidth * 5 / 16), kPackJpegQuality));
    WriteSample(back + "XXSKYSUNSET.BMP",
                Bitmap8Bytes(PaintSunsetSky(kPackWidth, kPackHeight)) + MediaTrailer("XX", "Sunset Sky"));
    WriteSample(back + "XXSKYNIGHT.BMP",
                Bitmap8Bytes(PaintNightSky(kPackWidth, kPackHeight)) + MediaTrailer("XX", "Night Flight"));
}

}  // namespace

REGISTER_SAMPLE_WRITER(cockpits, WriteCockpits);
