// SPDX-License-Identifier: MIT
// The About card's pictures, drawn by code.
#include "setup/about_art.h"

#include "core/numbers.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

// Draws an emblem, a climbing aircraft and a round icon in code and returns each as a pixmap.
// Sizes are in dialog units: a picture gets size times ratio real pixels and is then marked with
// that ratio, so it keeps its size in units. The emblem is painted in real pixels on a Surface,
// with corners from AboutEmblemBand. The other two are painted in units on a Canvas image and
// share the outline from AircraftShape.
constexpr Colour kEmblemColour = RGB(240, 240, 240);
constexpr double kArcEnd = 0.3926991;  // the bands keep within the first eighth of a half turn
constexpr int kOuterPoints = 22;
// Must stay one less than kOuterPoints: both edges step by kArcEnd / 21, and the inner one leaves
// out angle 0, which would repeat the first outer corner.
constexpr int kInnerPoints = 21;

const QColor kOrvaneBlue(28, 64, 132);
const QColor kOrvaneSky(120, 170, 222);

// A pixmap of `size` pixel units, made of whole screen pixels.
QImage Canvas(QSize size, double ratio) {
    QImage img(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised memory, so it must be cleared before painting.
    img.fill(Qt::transparent);
    return img;
}

// A swept-wing aircraft seen from below, nose towards +x, centred on the origin, about 100
// units long.
QPainterPath AircraftShape() {
    QPainterPath body;
    body.moveTo(52, 0);
    body.cubicTo(48, -5, 40, -6, 30, -6);
    body.lineTo(-38, -5);
    body.lineTo(-50, -3);
    body.lineTo(-52, 0);
    body.lineTo(-50, 3);
    body.lineTo(-38, 5);
    body.lineTo(30, 6);
    body.cubicTo(40, 6, 48, 5, 52, 0);
    QPainterPath wings;
    wings.moveTo(14, -5);
    wings.lineTo(-14, -46);
    wings.lineTo(-22, -46);
    wings.lineTo(-10, -5);
    wings.lineTo(-10, 5);
    wings.lineTo(-22, 46);
    wings.lineTo(-14, 46);
    wings.lineTo(14, 5);
    wings.closeSubpath();
    QPainterPath tail;
    tail.moveTo(-36, -4);
    tail.lineTo(-48, -18);
    tail.lineTo(-53, -18);
    tail.lineTo(-47, -3);
    tail.lineTo(-47, 3);
    tail.lineTo(-53, 18);
    tail.lineTo(-48, 18);
    tail.lineTo(-36, 4);
    tail.closeSubpath();
    QPainterPath engines;
    engines.addRoundedRect(QRectF(-2, -24, 14, 6), 3, 3);
    engines.addRoundedRect(QRectF(-2, 18, 14, 6), 3, 3);
    // Uniting gives one outline; parts merely added to one path would leave holes where they
    // overlap, as paths fill by the odd-even rule by default.
    return body.united(wings).united(tail).united(engines);
}

}  // namespace

// About 1 for a 4:3 display; 1920 by 1080 gives 1080 / 1440 = 0.75. Zero width returns before the
// division.
double AboutEmblemAspect(int displayWidth, int displayHeight) {
    if (displayWidth == 0) return 1;
    return double(displayHeight) / (double(displayWidth) / 1.33333);
}

// Two arcs bound a band, radius e about f and radius g about m, with the centres shifted so that
// both start at cx + c * size / 2. For size 220, cx 110, side 1, band 1: e is 90 about 130, g is
// 80 about 140, and both start at 220. The sign c also turns the sine term, so the right side
// sweeps up and the left side down.
std::vector<QPoint> AboutEmblemBand(double cx, double cy, double size, double aspect, int side, int band) {
    const double c = side < 0 ? -1 : 1;
    const double e = size / 2 - band * size / 11;
    const double f = cx + c * size / 2 - c * e;
    const double g = e - size / 22;
    const double m = cx + c * size / 2 - c * g;
    const double step = kArcEnd / (kOuterPoints - 1);
    std::vector<QPoint> pts;
    pts.reserve(kOuterPoints + 1 + kInnerPoints);
    for (int j = 0; j < kOuterPoints; ++j) {
        const double t = j * step;
        pts.emplace_back(RoundHalfEven(f + c * e * std::cos(t)), RoundHalfEven(cy - aspect * c * e * std::sin(t)));
    }
    pts.emplace_back(pts.back().x() + RoundHalfEven(c * size / 11), pts.back().y());
    // Runs backwards from kArcEnd so that the corners follow the outline round to its start.
    for (int j = kInnerPoints; j >= 1; --j) {
        const double t = j * step;
        pts.emplace_back(RoundHalfEven(m + c * g * std::cos(t)), RoundHalfEven(cy - aspect * c * g * std::sin(t)));
    }
    return pts;
}

QPixmap AboutEmblemPixmap(QSize size, double ratio, int displayWidth, int displayHeight) {
    Surface s;
    s.BackColor = RGB(255, 255, 255);
    const int w = int(std::lround(size.width() * ratio)), h = int(std::lround(size.height() * ratio));
    // A size that rounds to zero still gets a one-pixel surface; if creation fails, the result is
    // a null pixmap.
    if (!CreateSurface(s, std::max(w, 1), std::max(h, 1))) return {};
    const double cx = w / 2.0, cy = 0.6 * h, emblem = w;
    s.DrawWidth = std::max(1, int(std::lround(ratio)));
    s.DrawStyle = DrawSolid;
    s.ForeColor = kEmblemColour;
    const int r = RoundHalfEven(emblem / 2);
    DrawArc(s, RoundHalfEven(cx), RoundHalfEven(cy), r, 0, 0.3926991, kEmblemColour);
    DrawArc(s, RoundHalfEven(cx), RoundHalfEven(cy), r, 3.1415927, 3.5342917, kEmblemColour);
    s.FillColor = kEmblemColour;
    s.FillStyle = FillSolid;
    // Fills the bands without an outline; the arcs need the solid style, so this must follow them.
    s.DrawStyle = DrawInvisible;
    const double aspect = AboutEmblemAspect(displayWidth, displayHeight);
    for (int side : {-1, 1})
        for (int band = 0; band < 3; ++band) {
            const std::vector<QPoint> pts = AboutEmblemBand(cx, cy, emblem, aspect, side, band);
            Polygon(s, pts);
        }
    QPixmap pm = QPixmap::fromImage(s.Pixels);
    pm.setDevicePixelRatio(ratio);
    return pm;
}

QPixmap AboutEmblemForShow(QSize size, double ratio) {
    return AboutEmblemPixmap(size, ratio, DisplayWidth, DisplayHeight);
}

// The fixed coordinates in AboutPicturePixmap are laid out for this size and must change with it.
QSize AboutPictureSize() { return {150, 58}; }

QPixmap AboutPicturePixmap(double ratio) {
    const QSize size = AboutPictureSize();
    QImage img = Canvas(size, ratio);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A fading trail behind the climbing aircraft.
    QLinearGradient trail(QPointF(0, size.height()), QPointF(96, 30));
    trail.setColorAt(0, QColor(255, 255, 255, 0));
    trail.setColorAt(1, QColor(kOrvaneSky.red(), kOrvaneSky.green(), kOrvaneSky.blue(), 150));
    QPen pen(QBrush(trail), 3, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(4, size.height() - 4), QPointF(92, 31));
    // Points are scaled first, then turned, then moved. The tail end at x = -52 lands near (94,
    // 29), just ahead of the trail's end at (92, 31).
    p.translate(112, 24);
    p.rotate(-16);
    p.scale(0.36, 0.36);
    // Otherwise the trail's pen would outline the aircraft.
    p.setPen(Qt::NoPen);
    QLinearGradient body(QPointF(0, -46), QPointF(0, 46));
    body.setColorAt(0, kOrvaneBlue.lighter(135));
    body.setColorAt(1, kOrvaneBlue);
    p.setBrush(body);
    p.drawPath(AircraftShape());
    return QPixmap::fromImage(img);
}

QSize AboutIconSize() { return {40, 40}; }

QPixmap AboutIconPixmap(double ratio) {
    const QSize size = AboutIconSize();
    QImage img = Canvas(size, ratio);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient disc(QPointF(15, 13), 26);
    disc.setColorAt(0, kOrvaneSky);
    disc.setColorAt(1, kOrvaneBlue);
    p.setPen(QPen(kOrvaneBlue.darker(130), 1));
    p.setBrush(disc);
    // The inset of 1 keeps the whole outline inside the picture.
    p.drawEllipse(QRectF(1, 1, size.width() - 2, size.height() - 2));
    p.translate(size.width() / 2.0, size.height() / 2.0);
    // Turns the nose from +x to straight up.
    p.rotate(-90);
    p.scale(0.3, 0.3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(AircraftShape());
    return QPixmap::fromImage(img);
}
