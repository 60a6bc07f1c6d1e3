// SPDX-License-Identifier: MIT
// Drawing primitives and text on surfaces. Fills (polygons, boxes, discs) are our own span
// loops so their colours are exact and their edges predictable; outlines go through an
// aliased QPainter; text may be antialiased on colour surfaces.
#include "platform/pixel_words.h"
#include "platform/presentation.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "platform/system.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace pixel_words;

bool OutlineVisible(const Surface& s) { return s.DrawStyle != DrawInvisible; }

int PenWidth(const Surface& s) { return std::max(s.DrawWidth, 1); }

// Whether the square of half-width `reach` around (x, y) can touch the surface. In 64
// bits: a centre anywhere in the int range (a point projected far off a map) must neither
// overflow the loops and rectangles below nor draw.
bool Reaches(const Surface& s, int x, int y, int64_t reach) {
    return int64_t(x) + reach >= 0 && int64_t(x) - reach < Width(s) && int64_t(y) + reach >= 0 &&
           int64_t(y) - reach < Height(s);
}

QColor PenColour(const Surface& s, Colour c) { return QColor::fromRgb(WordFor(s, c)); }

// A painter for outlines: aliased, the surface's draw width, round ends as wide pens have.
void BeginOutline(QPainter& p, const Surface& s, Colour c) {
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(PenColour(s, c), PenWidth(s), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (PenWidth(s) == 1) pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

// The rectangle with corners (x1, y1) and (x2, y2), both included, in either order.
QRect Corners(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2)));
}

// The changed area of an outline through the corners (x1, y1) and (x2, y2), cut to the
// surface. In 64 bits, as corners may lie anywhere in the int range.
QRect Grown(const Surface& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t g = PenWidth(s) / 2 + 2;
    const int64_t left = std::max<int64_t>(std::min(x1, x2) - g, 0);
    const int64_t top = std::max<int64_t>(std::min(y1, y2) - g, 0);
    const int64_t right = std::min<int64_t>(std::max(x1, x2) + g, Width(s) - 1);
    const int64_t bottom = std::min<int64_t>(std::max(y1, y2) + g, Height(s) - 1);
    if (left > right || top > bottom) return QRect();
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

// Even-odd fill of a polygon: a pixel is inside when its centre is. Integer vertices
// therefore fill the pixels from the left and top edges up to, but not including, the
// right and bottom edges, so adjacent polygons neither overlap nor leave gaps.
QRect FillPolygonSpans(Surface& s, std::span<const QPoint> pts, uint32_t word) {
    const int n = int(pts.size());
    if (n < 3 || s.Pixels.isNull()) return {};
    int minY = pts[0].y(), maxY = pts[0].y();
    for (const QPoint& p : pts) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const int top = std::max(minY, 0), bottom = std::min(maxY, Height(s)) - 1;
    if (top > bottom) return {};
    std::vector<double> xs;
    int left = Width(s), right = -1;
    for (int y = top; y <= bottom; ++y) {
        const double yc = y + 0.5;
        xs.clear();
        for (int i = 0; i < n; ++i) {
            const QPoint& a = pts[i];
            const QPoint& b = pts[(i + 1) % n];
            if ((a.y() > yc) == (b.y() > yc)) continue;
            xs.push_back(a.x() + (yc - a.y()) * double(b.x() - a.x()) / double(b.y() - a.y()));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Pixels whose centre x + 0.5 lies in [xs[k], xs[k + 1]).
            const double lo = std::clamp(std::ceil(xs[k] - 0.5), -1.0, double(Width(s)));
            const double hi = std::clamp(std::ceil(xs[k + 1] - 0.5) - 1, -1.0, double(Width(s)));
            const int x0 = int(lo), x1 = int(hi);
            FillSpan(s.Pixels, y, x0, x1, word);
            if (x0 <= x1) {
                left = std::min(left, std::max(x0, 0));
                right = std::max(right, std::min(x1, Width(s) - 1));
            }
        }
    }
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The text drawing state of a surface: the resolved family at its size in points, where
// points are taken at the screen's dots per inch whatever the picture file declared.
bool MakeFont(const Surface& s, QFont& font) {
    const QString family = ResolveFontFamily(s.FontName);
    if (family.isEmpty()) return false;
    const double screenDpi = TwipsPerPixelY > 0 ? 1440.0 / TwipsPerPixelY : 96.0;
    const double deviceDpi = s.Pixels.isNull() ? 0 : s.Pixels.logicalDpiY();
    font = QFont(family);
    font.setPointSizeF(std::max(s.FontSize, 1.0) * (deviceDpi > 0 ? screenDpi / deviceDpi : 1.0));
    font.setBold(s.FontBold);
    font.setItalic(false);
    if (s.Monochrome) font.setStyleStrategy(QFont::NoAntialias);
    return true;
}

QFontMetricsF Metrics(const Surface& s, const QFont& font) {
    return s.Pixels.isNull() ? QFontMetricsF(font) : QFontMetricsF(font, &s.Pixels);
}

QStringList Lines(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

}  // namespace

void Polygon(Surface& s, std::span<const QPoint> points) {
    if (points.size() < 2 || s.Pixels.isNull()) return;
    QRect changed;
    if (s.FillStyle == FillSolid) changed = FillPolygonSpans(s, points, WordFor(s, s.FillColor));
    if (OutlineVisible(s)) {
        QPainter p(&s.Pixels);
        BeginOutline(p, s, s.ForeColor);
        p.drawPolygon(points.data(), int(points.size()));
        p.end();
        int64_t left = points[0].x(), top = points[0].y(), right = left, bottom = top;
        for (const QPoint& q : points) {
            left = std::min<int64_t>(left, q.x()), right = std::max<int64_t>(right, q.x());
            top = std::min<int64_t>(top, q.y()), bottom = std::max<int64_t>(bottom, q.y());
        }
        changed |= Grown(s, left, top, right, bottom);
    }
    MarkChanged(s, changed);
}

void DrawLine(Surface& s, int x1, int y1, int x2, int y2, Colour c) {
    if (s.Pixels.isNull() || !OutlineVisible(s)) return;
    if (x1 == x2 && y1 == y2) {
        DrawDot(s, x1, y1, c);
        return;
    }
    // A line lies inside the box of its ends: far off the surface nothing can show.
    const QRect changed = Grown(s, x1, y1, x2, y2);
    if (changed.isEmpty()) return;
    QPainter p(&s.Pixels);
    BeginOutline(p, s, c);
    p.drawLine(x1, y1, x2, y2);
    p.end();
    MarkChanged(s, changed);
}

void DrawDot(Surface& s, int x, int y, Colour c) {
    if (s.Pixels.isNull()) return;
    const int w = PenWidth(s);
    if (w == 1) {
        SetPixel(s, x, y, c);
        return;
    }
    if (!Reaches(s, x, y, w)) return;
    // A disc as wide as the pen, centred on the point.
    const uint32_t word = WordFor(s, c);
    const double r = w / 2.0;
    for (int dy = -w; dy <= w; ++dy) {
        double yc = dy;
        if (yc * yc > r * r) continue;
        int half = int(std::floor(std::sqrt(r * r - yc * yc)));
        FillSpan(s.Pixels, y + dy, x - half, x + half, word);
    }
    MarkChanged(s, QRect(x - w, y - w, 2 * w + 1, 2 * w + 1));
}

void DrawBox(Surface& s, int x1, int y1, int x2, int y2, Colour c, bool filled) {
    if (s.Pixels.isNull()) return;
    const QRect box = Corners(x1, y1, x2, y2);
    if (filled) {
        const uint32_t word = WordFor(s, c);
        for (int y = std::max(box.top(), 0); y <= std::min(box.bottom(), Height(s) - 1); ++y)
            FillSpan(s.Pixels, y, box.left(), box.right(), word);
        MarkChanged(s, box);
        return;
    }
    if (!OutlineVisible(s)) return;
    QPainter p(&s.Pixels);
    BeginOutline(p, s, c);
    const QPoint corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    p.drawPolygon(corners, 4);
    p.end();
    MarkChanged(s, Grown(s, x1, y1, x2, y2));
}

void DrawCircle(Surface& s, int cx, int cy, int r, Colour c) {
    if (s.Pixels.isNull() || r < 0 || !OutlineVisible(s) || !Reaches(s, cx, cy, int64_t(r) + PenWidth(s))) return;
    QPainter p(&s.Pixels);
    BeginOutline(p, s, c);
    p.drawEllipse(QPoint(cx, cy), r, r);
    p.end();
    MarkChanged(s, Grown(s, int64_t(cx) - r, int64_t(cy) - r, int64_t(cx) + r, int64_t(cy) + r));
}

void FillCircle(Surface& s, int cx, int cy, int r, Colour c) {
    if (s.Pixels.isNull() || r < 0 || !Reaches(s, cx, cy, r)) return;
    // Every pixel whose distance from the centre pixel is at most r.
    const uint32_t word = WordFor(s, c);
    const int64_t rr = int64_t(r) * r;
    for (int dy = -r; dy <= r; ++dy) {
        if (cy + dy < 0 || cy + dy >= Height(s)) continue;
        int half = int(std::floor(std::sqrt(double(rr - int64_t(dy) * dy))));
        while (int64_t(half + 1) * (half + 1) + int64_t(dy) * dy <= rr) ++half;  // guard rounding
        while (half > 0 && int64_t(half) * half + int64_t(dy) * dy > rr) --half;
        FillSpan(s.Pixels, cy + dy, cx - half, cx + half, word);
    }
    MarkChanged(s, QRect(cx - r, cy - r, 2 * r + 1, 2 * r + 1));
}

void DrawArc(Surface& s, int cx, int cy, int r, double start, double end, Colour c) {
    if (s.Pixels.isNull() || r < 0 || !OutlineVisible(s) || !Reaches(s, cx, cy, int64_t(r) + PenWidth(s))) return;
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    constexpr double kTurn = 2 * M_PI;
    double span = std::fmod(end - start, kTurn);
    if (span < 0) span += kTurn;
    if (span == 0 && end != start) span = kTurn;
    // Qt counts sixteenths of a degree, counter-clockwise from three o'clock, as we do.
    const int a16 = int(std::lround(std::fmod(start, kTurn) * 180.0 / M_PI * 16));
    const int s16 = int(std::lround(span * 180.0 / M_PI * 16));
    QPainter p(&s.Pixels);
    BeginOutline(p, s, c);
    p.drawArc(QRect(cx - r, cy - r, 2 * r, 2 * r), a16, s16);
    p.end();
    MarkChanged(s, Grown(s, int64_t(cx) - r, int64_t(cy) - r, int64_t(cx) + r, int64_t(cy) + r));
}

bool SetFont(Surface& s, const QString& name, double size, bool bold) {
    if (ResolveFontFamily(name).isEmpty()) return false;
    if (!std::isfinite(size) || size <= 0 || size > 2000) return false;
    s.FontName = name.trimmed();
    s.FontSize = size;
    s.FontBold = bold;
    return true;
}

bool PrintText(Surface& s, const QString& text) {
    QFont font;
    if (!MakeFont(s, font)) return false;
    const QFontMetricsF fm = Metrics(s, font);
    const double lineHeight = fm.lineSpacing();
    const QStringList lines = Lines(text);
    if (!s.Pixels.isNull()) {
        QPainter p(&s.Pixels);
        p.setFont(font);
        p.setPen(PenColour(s, s.ForeColor));
        p.setRenderHint(QPainter::TextAntialiasing, !s.Monochrome);
        double y = s.CurrentY;
        QRectF changed;
        for (const QString& line : lines) {
            p.drawText(QPointF(s.CurrentX, y + fm.ascent()), line);
            changed |= QRectF(s.CurrentX - 2, y, fm.horizontalAdvance(line) + 4 + fm.averageCharWidth(), lineHeight);
            y += lineHeight;
        }
        p.end();
        MarkChanged(s, changed.toAlignedRect());
    }
    s.CurrentX = 0;
    s.CurrentY += lineHeight * double(lines.size());
    return true;
}

int TextWidth(const Surface& s, const QString& text) {
    QFont font;
    if (!MakeFont(s, font)) return 0;
    const QFontMetricsF fm = Metrics(s, font);
    double widest = 0;
    for (const QString& line : Lines(text)) widest = std::max(widest, fm.horizontalAdvance(line));
    return int(std::lround(widest));
}

int TextHeight(const Surface& s, const QString& text) {
    QFont font;
    if (!MakeFont(s, font)) return 0;
    return int(std::lround(Metrics(s, font).lineSpacing() * double(Lines(text).size())));
}
