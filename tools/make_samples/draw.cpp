// SPDX-License-Identifier: MIT
#include "draw.h"


#include "registry.h"

#include "platform/files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

// Each shift-and-xor step is reversible, so a nonzero state never turns into zero, where the
// generator would stick; the constructor replaces a zero seed for that reason. From state 1 the
// steps give 8193, 8193 and 270369.
uint32_t SampleRandom::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Drops the low 8 bits and keeps 24, so the largest result is (2^24 - 1) / 2^24, just below 1.
double SampleRandom::Unit() { return (Next() >> 8) / double(1u << 24); }
double SampleRandom::Range(double low, double high) { return low + (high - low) * Unit(); }

void ParallelFor(int n, const std::function<void(int)>& work) {
    std::atomic<int> next{0};
    auto run = [&] {
        for (int i = next++; i < n; i = next++) work(i);
    };
    const int threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 16);
    std::vector<std::thread> pool;
    for (int k = 1; k < threads; ++k) pool.emplace_back(run);
    run();
    for (std::thread& t : pool) t.join();
}

QImage NewPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so without the fill unpainted areas would differ
    // from run to run.
    image.fill(Qt::black);
    return image;
}

QImage PaintScene(int w, int h, uint32_t seed, int grain,
                  const std::function<void(QPainter&, SampleRandom&)>& paint) {
    SampleRandom r(seed);
    QImage image = NewPicture(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p, r);
    // The painter must let go of the image before AddGrain writes to its pixels directly.
    p.end();
    AddGrain(image, r, grain);
    return image;
}

QColor Mix(const QColor& a, const QColor& b, double t) {
    // Callers may pass a t outside 0 to 1 and get the nearer end colour, which lets them write
    // ramps without their own limits.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

void FillGradient(QPainter& p, const QRectF& rect, const QVector<ColourStop>& stops) {
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    for (const ColourStop& s : stops) g.setColorAt(s.at, s.colour);
    p.fillRect(rect, g);
}

void DrawSun(QPainter& p, QPointF centre, double radius, const QColor& core, const QColor& glow) {
    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient halo(centre, radius * 7);
    QColor g0 = glow, g1 = glow;
    g0.setAlphaF(0.55f);
    g1.setAlphaF(0.0f);
    halo.setColorAt(0, g0);
    // At a quarter of the halo, 1.75 disc radii out, alpha is already 0.55 * 0.4 = 0.22; a
    // straight fade would still be at 0.41. This keeps the glow close to the disc.
    halo.setColorAt(0.25, Mix(g0, g1, 0.6));
    halo.setColorAt(1, g1);
    p.setBrush(halo);
    p.drawEllipse(centre, radius * 7, radius * 7);
    QRadialGradient disc(centre, radius);
    disc.setColorAt(0, core.lighter(115));
    disc.setColorAt(0.85, core);
    QColor edge = core;
    // Fading to the same colour at zero alpha softens the last 15 % of the radius instead of
    // cutting the disc off hard.
    edge.setAlphaF(0.0f);
    disc.setColorAt(1, edge);
    p.setBrush(disc);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void DrawClouds(QPainter& p, SampleRandom& r, const QRectF& area, int count, const QColor& lit,
                const QColor& shade, double scale) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int c = 0; c < count; ++c) {
        // One random draw per statement fixes their order. C++ leaves the order of arguments
        // within a call open, so merging these could swap values between compilers.
        const double cx = area.left() + r.Unit() * area.width();
        const double base = area.top() + r.Unit() * area.height();
        const double size = area.width() * scale * r.Range(0.6, 1.4);
        // Far (higher) clouds are flatter and fainter.
        const double depth = (base - area.top()) / std::max(1.0, area.height());
        // Runs from 0.55 at the top of area to 1 at the bottom, and squashes both the heap and the
        // single puffs.
        const double flat = 0.55 + 0.45 * depth;
        // A cumulus heaps up in the middle and sits on a flat base.
        p.setClipRect(QRectF(area.left() - size, area.top() - size * 2, area.width() + 2 * size,
                             base - area.top() + size * 2 + size * 0.03));
        const int puffs = 18 + int(r.Unit() * 14);
        for (int k = 0; k < puffs; ++k) {
            const double dx = r.Range(-0.5, 0.5);
            // Falls from flat in the middle of the cloud to a tenth of it at either end, where
            // |dx| is 0.5.
            const double heap = (1 - std::fabs(dx) * 1.8) * flat;
            const double px = cx + dx * size;
            const double py = base - std::max(0.0, heap) * size * r.Range(0.05, 0.28);
            const double rx = size * r.Range(0.07, 0.16), ry = rx * r.Range(0.55, 0.8) * flat;
            QRadialGradient g(QPointF(px - rx * 0.15, py - ry * 0.45), rx * 1.1);
            QColor a = lit, b = Mix(lit, shade, 0.55), e = shade;
            a.setAlphaF(float(0.55 + 0.25 * depth));
            b.setAlphaF(float(0.4 + 0.2 * depth));
            e.setAlphaF(0.0f);
            g.setColorAt(0, a);
            g.setColorAt(0.55, b);
            g.setColorAt(1, e);
            p.setBrush(g);
            p.drawEllipse(QPointF(px, py), rx, ry);
        }
        // The clip belongs to this cloud's base line alone. Setting it replaced any clip of the
        // caller, which the final restore brings back.
        p.setClipping(false);
    }
    p.restore();
}

// Returns n + 1 points from x = 0 to width, n being steps rounded up to a power of two so that the
// halving below always lands on whole indices. With steps of 1 or less only the two random end
// points remain.
QPolygonF RidgeLine(SampleRandom& r, double width, double baseY, double amplitude, double roughness,
                    int steps) {
    // Midpoint displacement over 2^k segments.
    int n = 1;
    while (n < steps) n <<= 1;
    std::vector<double> h(size_t(n) + 1, 0.0);
    h[0] = r.Range(-0.5, 0.5);
    h[size_t(n)] = r.Range(-0.5, 0.5);
    double spread = 1.0;
    // Each pass fills the midpoints between heights already set: for n = 4, first h[2], then h[1]
    // and h[3].
    for (int step = n; step > 1; step >>= 1) {
        for (int i = 0; i < n; i += step) {
            const size_t mid = size_t(i + step / 2);
            h[mid] = (h[size_t(i)] + h[size_t(i + step)]) / 2 + r.Range(-spread, spread);
        }
        // Smaller spans get smaller bumps. At 0.55 the spreads add up to less than 1 / 0.45, so no
        // point strays more than about 2.7 amplitudes from baseY.
        spread *= roughness;
    }
    QPolygonF line;
    for (int i = 0; i <= n; ++i) line << QPointF(width * i / n, baseY - h[size_t(i)] * amplitude);
    return line;
}

void DrawRange(QPainter& p, SampleRandom& r, const QRectF& area, double baseY, double amplitude,
               const QColor& top, const QColor& bottom, bool snow, double roughness) {
    QPolygonF ridge = RidgeLine(r, area.width(), baseY, amplitude, roughness, 256);
    ridge.translate(area.left(), 0);
    QPolygonF shape = ridge;
    // The two lower corners close the outline for filling; ridge stays open because the snow loop
    // walks its segments.
    shape << QPointF(area.right(), area.bottom()) << QPointF(area.left(), area.bottom());
    double peak = area.bottom();
    // Y grows downward, so the smallest y is the summit. The gradient and the snow line start from
    // this real peak, not from an assumed height.
    for (const QPointF& q : ridge) peak = std::min(peak, q.y());
    p.save();
    p.setPen(Qt::NoPen);
    QLinearGradient g(QPointF(0, peak), QPointF(0, area.bottom()));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.drawPolygon(shape);
    if (snow) {
        // Snow where the ridge stands high, thinning out in gullies.
        const double line = peak + (baseY - peak) * 0.55;
        // With peak 100 and baseY 300 the snow line is y = 210. If no point rises above baseY, the
        // line is not below the peak and no segment qualifies.
        QPainterPath caps;
        for (int i = 0; i + 1 < ridge.size(); ++i) {
            const QPointF a = ridge[i], b = ridge[i + 1];
            if (a.y() < line && b.y() < line) {
                // Depth grows with the height above the line, so caps taper to nothing there.
                // Neighbouring segments draw separate depths for their common point, which makes
                // the lower edge ragged.
                const double depthA = (line - a.y()) * r.Range(0.35, 0.6);
                const double depthB = (line - b.y()) * r.Range(0.35, 0.6);
                QPolygonF q;
                q << a << b << QPointF(b.x(), b.y() + depthB) << QPointF(a.x(), a.y() + depthA);
                caps.addPolygon(q);
            }
        }
        QLinearGradient s(QPointF(0, peak), QPointF(0, line));
        s.setColorAt(0, QColor(250, 250, 255, 235));
        s.setColorAt(1, QColor(215, 222, 238, 150));
        p.setBrush(s);
        // Merges quads that touch along a side into whole outlines, without the inner edges
        // between them.
        p.drawPath(caps.simplified());
    }
    p.restore();
}

void DrawSea(QPainter& p, SampleRandom& r, const QRectF& area, double horizonY, const QColor& far,
             const QColor& near, double sunX, const QColor& glint) {
    p.save();
    const QRectF water(area.left(), horizonY, area.width(), area.bottom() - horizonY);
    FillGradient(p, water, {{0, far}, {1, near}});
    p.setPen(Qt::NoPen);
    // One stroke per 90 square pixels keeps the density equal at any size: 900 x 300 gives 3000.
    // An empty area gives none, so the division by width below is not reached.
    const int strokes = int(water.width() * water.height() / 90);
    for (int i = 0; i < strokes; ++i) {
        const double t = std::pow(r.Unit(), 1.6);  // more strokes near the horizon
        const double y = horizonY + t * water.height();
        const double w = 2 + t * r.Range(8, 40);
        const double x = area.left() + r.Unit() * area.width();
        // A bell curve around sunX whose spread grows from 5 % of the width at the horizon to 15 %
        // at the near edge. For a width of 1000 and t = 0.5 the spread is 100, so a stroke 100
        // away gets e^-1, about 0.37.
        const double towardSun = std::exp(-std::pow((x - sunX) / (water.width() * (0.05 + 0.1 * t)), 2));
        QColor c = Mix(Mix(far, near, t).lighter(110 + int(r.Unit() * 25)), glint, towardSun * 0.9);
        c.setAlphaF(float(0.25 + 0.6 * towardSun));
        p.setBrush(c);
        p.drawRect(QRectF(x - w / 2, y, w, 0.6 + t * 2.2));
    }
    p.restore();
}

void DrawSkyline(QPainter& p, SampleRandom& r, const QRectF& area, double baseY, double maxHeight,
                 const QColor& building, const QColor& window, bool night) {
    p.save();
    p.setPen(Qt::NoPen);
    // The back row is drawn first, lower, narrower and tinted toward haze, so the front row covers
    // it.
    for (int layer = 0; layer < 2; ++layer) {
        const QColor body = layer == 0 ? Mix(building, QColor(120, 130, 160), 0.35) : building;
        double x = area.left() - r.Range(0, 30);
        while (x < area.right()) {
            const double w = r.Range(18, 70) * (layer == 0 ? 0.8 : 1.0);
            // The power favours low buildings: a draw of 0.5 gives 0.29 of maxHeight, plus the 12
            // pixels that every ordinary building gets.
            double h = maxHeight * std::pow(r.Unit(), 1.8) * (layer == 0 ? 0.8 : 1.0) + 12;
            if (r.Unit() < 0.08) h = maxHeight * r.Range(0.85, 1.05);  // a few towers
            const QRectF b(x, baseY - h, w, h);
            p.setBrush(body);
            p.drawRect(b);
            if (r.Unit() < 0.25) {  // a set-back crown or a mast
                p.drawRect(QRectF(x + w * 0.25, baseY - h - h * 0.08, w * 0.5, h * 0.08));
                // The mast ends exactly where the crown begins: it spans 0.22 h to 0.08 h above
                // the roof.
                if (r.Unit() < 0.5) p.drawRect(QRectF(x + w * 0.48, baseY - h - h * 0.22, 2, h * 0.14));
            }
            if (layer == 1) {
                const double cell = 6, gap = 3;
                // The limits keep windows clear of the ground and the right wall. A 12-pixel
                // building gets no row, as 5 + 6 is not below 12 - 2.
                for (double wy = b.top() + 5; wy + cell < baseY - 2; wy += cell + gap)
                    for (double wx = b.left() + 4; wx + 4 < b.right() - 2; wx += 4 + gap) {
                        const bool lit = night ? r.Unit() < 0.42 : r.Unit() < 0.9;
                        if (!lit) continue;
                        QColor c = night ? Mix(window, QColor(255, 240, 200), r.Unit() * 0.5)
                                         : Mix(window, body, r.Range(0.2, 0.6));
                        p.setBrush(c);
                        p.drawRect(QRectF(wx, wy, 4, cell));
                    }
            }
            // Neighbours may overlap by 6 or stand 8 apart. The narrowest building is 14.4 wide,
            // so x always advances and the loop ends.
            x += w + r.Range(-6, 8);
        }
    }
    p.restore();
}

void DrawRunway(QPainter& p, const QRectF& area, double horizonY, double vanishX, bool lights) {
    p.save();
    p.setPen(Qt::NoPen);
    const double bottom = area.bottom(), depth = bottom - horizonY;
    const double halfNear = area.width() * 0.42, halfFar = area.width() * 0.004;
    // Equal steps in t shrink toward the horizon: t = 0.5 is already 87.5 % of the way up. The
    // half width is linear in y, so the sides stay straight. The horizon must lie above the bottom
    // of area, since depth is a divisor.
    auto edge = [&](double t, double side) {  // t 0 at the threshold, 1 at the horizon
        const double y = bottom - depth * (1 - std::pow(1 - t, 3.0));
        const double half = halfNear + (halfFar - halfNear) * (bottom - y) / depth;
        return QPointF(vanishX + side * half, y);
    };
    QPolygonF strip;
    strip << edge(0, -1) << edge(1, -1) << edge(1, 1) << edge(0, 1);
    QLinearGradient tarmac(QPointF(0, horizonY), QPointF(0, bottom));
    tarmac.setColorAt(0, QColor(70, 72, 80));
    tarmac.setColorAt(1, QColor(38, 40, 46));
    p.setBrush(tarmac);
    p.drawPolygon(strip);
    // Centre line dashes and threshold bars.
    p.setBrush(QColor(225, 225, 215));
    for (int k = 0; k < 24; ++k) {
        const double t0 = k / 24.0, t1 = t0 + 0.45 / 24;
        const QPointF a = edge(t0, 0), b = edge(t1, 0);
        // Dash width is 1.2 % of the strip's half width at each end, so the dashes narrow with the
        // runway.
        const double w0 = (edge(t0, 1).x() - a.x()) * 0.012, w1 = (edge(t1, 1).x() - b.x()) * 0.012;
        QPolygonF dash;
        dash << QPointF(a.x() - w0, a.y()) << QPointF(b.x() - w1, b.y()) << QPointF(b.x() + w1, b.y())
             << QPointF(a.x() + w0, a.y());
        p.drawPolygon(dash);
    }
    for (int s = -1; s <= 1; s += 2)
        for (int bar = 0; bar < 6; ++bar) {
            const double f0 = 0.12 + bar * 0.12, f1 = f0 + 0.07;
            // Places a point by its fraction f of the half width, mirrored by s, so the bars
            // converge like the edges. The six bars run from 0.12-0.19 out to 0.72-0.79.
            auto at = [&](double t, double f) {
                QPointF l = edge(t, -1), r2 = edge(t, 1);
                const double mid = (l.x() + r2.x()) / 2, half = (r2.x() - l.x()) / 2;
                return QPointF(mid + s * f * half, l.y());
            };
            QPolygonF q;
            q << at(0.0, f0) << at(0.05, f0) << at(0.05, f1) << at(0.0, f1);
            p.drawPolygon(q);
        }
    if (lights) {
        for (int k = 0; k < 40; ++k) {
            const double t = k / 40.0;
            for (int side = -1; side <= 1; side += 2) {
                const QPointF c = edge(t, side * 1.02);
                // The core shrinks from 6.2 at the threshold to 2.45 halfway and stays above 1.2,
                // so distant lights remain visible.
                const double size = 1.2 + 5 * std::pow(1 - t, 2.0);
                QRadialGradient g(c, size * 2.5);
                g.setColorAt(0, QColor(255, 236, 170, 255));
                g.setColorAt(0.3, QColor(255, 200, 110, 160));
                g.setColorAt(1, QColor(255, 180, 80, 0));
                p.setBrush(g);
                p.drawEllipse(c, size * 2.5, size * 2.5);
            }
        }
    }
    p.restore();
}

// Expects a 32-bit image, because rows are accessed as QRgb. One offset serves all three channels,
// so grain changes brightness rather than tint.
void AddGrain(QImage& image, SampleRandom& r, int amount) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // For amount 2 the remainder 0 to 4 becomes -2 to 2. Amount 0 leaves the colours alone
            // yet still advances the generator; a negative amount is not allowed.
            const int d = int(r.Next() % uint32_t(2 * amount + 1)) - amount;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + d, 0, 255), std::clamp(qGreen(c) + d, 0, 255),
                           std::clamp(qBlue(c) + d, 0, 255));
        }
    }
}

QImage CutOut(const QImage& argb, const QColor& key) {
    // Straight, not premultiplied, alpha is needed: a half-covered edge pixel then keeps its full
    // colour when made opaque.
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    const QRgb keyPixel = key.rgb();
    for (int y = 0; y < src.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            QRgb c = in[x] | 0xFF000000u;
            // Alpha 127 becomes the key, 128 stays. An opaque pixel that happens to equal the key
            // has the lowest bit of red flipped, FF00FF to FE00FF, so it does not turn
            // transparent.
            if (qAlpha(in[x]) < 128) c = keyPixel;
            else if ((c & 0xFFFFFFu) == (keyPixel & 0xFFFFFFu)) c ^= 0x010000u;  // never the key by chance
            o[x] = c;
        }
    }
    return out;
}

namespace {

// A bottom-up Windows bitmap's file and info headers, with room reserved for its palette of
// colours entries (4 bytes each) and dataSize bytes of pixel data (rows of stride bytes when
// not compressed); the size field is exact.
QByteArray BitmapHeader(int w, int h, int bits, uint32_t colours, uint32_t compression, uint32_t dataSize) {
    const uint32_t offset = 54 + 4 * colours, fileSize = offset + dataSize;
    QByteArray out;
    out.reserve(qsizetype(fileSize));
    auto le16 = [&](uint32_t v) { out.append(char(v & 255)).append(char((v >> 8) & 255)); };
    auto le32 = [&](uint32_t v) { le16(v & 0xFFFF); le16(v >> 16); };
    out.append("BM", 2);
    le32(fileSize);
    le32(0);
    le32(offset);
    le32(40);
    le32(uint32_t(w));
    le32(uint32_t(h));
    le16(1);
    le16(uint32_t(bits));
    le32(compression);
    le32(dataSize);
    le32(2835);
    le32(2835);
    le32(colours);
    le32(0);
    return out;
}

}  // namespace

QByteArray BitmapBytes(const QImage& image) {
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    const int stride = (w * 3 + 3) & ~3;
    QByteArray out = BitmapHeader(w, h, 24, 0, 0, uint32_t(stride) * uint32_t(h));
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x]))).append(char(qGreen(line[x]))).append(char(qRed(line[x])));
        }
        for (int pad = w * 3; pad < stride; ++pad) out.append('\0');
    }
    return out;
}

namespace {

// A 256-colour palette for a picture: the 15-bit colour histogram's most frequent cells,
// refined by a few rounds of k-means over the histogram (cheap: 32768 cells, not every
// pixel). A key colour, when given, gets entry 0 of its own and no other entry equals it.
std::vector<QRgb> Palette256(const QImage& src, const QRgb* key) {
    std::vector<uint32_t> count(32768, 0);
    auto cell = [](QRgb c) { return ((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3); };
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if (!key || (line[x] & 0xFFFFFFu) != (*key & 0xFFFFFFu)) ++count[size_t(cell(line[x]))];
    }
    std::vector<int> cells;
    for (int i = 0; i < 32768; ++i)
        if (count[size_t(i)] > 0) cells.push_back(i);
    const int entries = key ? 255 : 256;
    std::vector<std::array<double, 3>> centre;
    {
        std::vector<int> byCount = cells;
        std::sort(byCount.begin(), byCount.end(), [&](int a, int b) { return count[size_t(a)] > count[size_t(b)]; });
        // Spread the starting centres: skip cells too close to one already taken.
        for (int pass = 0; pass < 2 && int(centre.size()) < entries; ++pass)
            for (int c : byCount) {
                if (int(centre.size()) == entries) break;
                const std::array<double, 3> v{double(c >> 10), double((c >> 5) & 31), double(c & 31)};
                bool near = false;
                for (const auto& e : centre)
                    if (pass == 0 && std::abs(e[0] - v[0]) + std::abs(e[1] - v[1]) + std::abs(e[2] - v[2]) < 2.5) near = true;
                if (!near && std::find(centre.begin(), centre.end(), v) == centre.end()) centre.push_back(v);
            }
    }
    std::vector<int> owner(cells.size(), 0);
    for (int round = 0; round < 5 && !centre.empty(); ++round) {
        std::vector<std::array<double, 4>> sum(centre.size(), {0, 0, 0, 0});
        for (size_t i = 0; i < cells.size(); ++i) {
            const int c = cells[i];
            const double r = c >> 10, g = (c >> 5) & 31, b = c & 31;
            double best = 1e18;
            for (size_t k = 0; k < centre.size(); ++k) {
                const double d = (centre[k][0] - r) * (centre[k][0] - r) * 3 + (centre[k][1] - g) * (centre[k][1] - g) * 4 +
                                 (centre[k][2] - b) * (centre[k][2] - b) * 2;
                if (d < best) { best = d; owner[i] = int(k); }
            }
            const double n = count[size_t(c)];
            auto& s = sum[size_t(owner[i])];
            s[0] += r * n; s[1] += g * n; s[2] += b * n; s[3] += n;
        }
        for (size_t k = 0; k < centre.size(); ++k)
            if (sum[k][3] > 0) centre[k] = {sum[k][0] / sum[k][3], sum[k][1] / sum[k][3], sum[k][2] / sum[k][3]};
    }
    std::vector<QRgb> palette;
    if (key) palette.push_back(*key | 0xFF000000u);
    for (const auto& e : centre) {
        QRgb c = qRgb(std::min(255, int(e[0] * 8.2258 + 0.5)), std::min(255, int(e[1] * 8.2258 + 0.5)),
                      std::min(255, int(e[2] * 8.2258 + 0.5)));
        if (key && (c & 0xFFFFFFu) == (*key & 0xFFFFFFu)) c ^= 0x010000u;
        palette.push_back(c);
    }
    while (palette.size() < 256) palette.push_back(palette.empty() ? 0xFF000000u : palette.back());
    return palette;
}

// One row of palette indices in the run-length coding of 8-bit bitmaps: runs of one index
// as (count, index) pairs, stretches of changing indices as literal groups (0, count, the
// indices, padded to an even length), the row closed by an end-of-line (0, 0).
void AppendRle8Row(QByteArray& out, const uint8_t* row, int w) {
    int x = 0;
    while (x < w) {
        int run = 1;
        while (x + run < w && run < 255 && row[x + run] == row[x]) ++run;
        if (run >= 2) {
            out.append(char(run)).append(char(row[x]));
            x += run;
            continue;
        }
        // A literal group runs up to the next run of three or more (where a pair is cheaper).
        int n = 1;
        while (x + n < w && n < 255 &&
               !(x + n + 2 < w && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2]))
            ++n;
        if (n < 3) {  // a group must hold three or more; shorter ones go as runs of one
            for (int k = 0; k < n; ++k) out.append(char(1)).append(char(row[x + k]));
        } else {
            out.append('\0').append(char(n));
            out.append(reinterpret_cast<const char*>(row + x), n);
            if (n & 1) out.append('\0');
        }
        x += n;
    }
    out.append('\0').append('\0');
}

}  // namespace

QByteArray Bitmap8Bytes(const QImage& image, const QRgb* key) {
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    const std::vector<QRgb> palette = Palette256(src, key);
    const int first = key ? 1 : 0;
    // The nearest entry for every 15-bit colour, looked up while error diffusion spreads
    // each pixel's remainder to its neighbours (so gradients do not band).
    std::vector<uint8_t> nearest(32768);
    for (int c = 0; c < 32768; ++c) {
        const int r = ((c >> 10) << 3) | 4, g = (((c >> 5) & 31) << 3) | 4, b = ((c & 31) << 3) | 4;
        int best = first, bestD = INT32_MAX;
        for (int k = first; k < 256; ++k) {
            const QRgb q = palette[size_t(k)];
            const int d = (qRed(q) - r) * (qRed(q) - r) * 3 + (qGreen(q) - g) * (qGreen(q) - g) * 4 +
                          (qBlue(q) - b) * (qBlue(q) - b) * 2;
            if (d < bestD) { bestD = d; best = k; }
        }
        nearest[size_t(c)] = uint8_t(best);
    }
    // A pixel keeps its left neighbour's entry while that is within a few levels of what it
    // wants: the diffusion carries the difference on, so the colour stays right on average,
    // and smooth stretches become long runs instead of dither noise.
    const int keepRun = 9 * 8 * 8;  // about 8 levels a channel
    std::vector<uint8_t> rows(size_t(w) * size_t(h), 0);
    std::vector<std::array<int, 3>> err(size_t(w) + 2, {0, 0, 0}), next(size_t(w) + 2, {0, 0, 0});
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uint8_t* row = rows.data() + size_t(h - 1 - y) * size_t(w);
        std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
        for (int x = 0; x < w; ++x) {
            if (key && (line[x] & 0xFFFFFFu) == (*key & 0xFFFFFFu)) { row[x] = 0; continue; }
            const auto& e = err[size_t(x) + 1];
            const int r = std::clamp(qRed(line[x]) + e[0] / 16, 0, 255), g = std::clamp(qGreen(line[x]) + e[1] / 16, 0, 255),
                      b = std::clamp(qBlue(line[x]) + e[2] / 16, 0, 255);
            uint8_t k = nearest[size_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))];
            if (x > 0 && row[x - 1] >= first && row[x - 1] != k) {
                const QRgb q = palette[row[x - 1]];
                const int d = (qRed(q) - r) * (qRed(q) - r) * 3 + (qGreen(q) - g) * (qGreen(q) - g) * 4 +
                              (qBlue(q) - b) * (qBlue(q) - b) * 2;
                if (d <= keepRun) k = row[x - 1];
            }
            row[x] = k;
            const QRgb q = palette[k];
            const int d[3] = {r - qRed(q), g - qGreen(q), b - qBlue(q)};
            for (int c = 0; c < 3; ++c) {
                err[size_t(x) + 2][size_t(c)] += d[c] * 7;
                next[size_t(x)][size_t(c)] += d[c] * 3;
                next[size_t(x) + 1][size_t(c)] += d[c] * 5;
                next[size_t(x) + 2][size_t(c)] += d[c];
            }
        }
        std::swap(err, next);
    }
    QByteArray data;
    data.reserve(qsizetype(w) * h / 2);
    for (int y = 0; y < h; ++y) AppendRle8Row(data, rows.data() + size_t(y) * size_t(w), w);
    data.append('\0').append('\1');  // end of bitmap
    QByteArray out = BitmapHeader(w, h, 8, 256, 1, uint32_t(data.size()));  // BI_RLE8
    for (QRgb c : palette) out.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append('\0');
    out += data;
    return out;
}

QByteArray MediaTrailer(const QString& code, const QString& title) {
    // One byte, then 12 and 51, make 64. The cut is made in characters, so the fields fit as long
    // as each one encodes to a single byte.
    const QByteArray c = EncodeWindows1252(code.left(12)), t = EncodeWindows1252(title.left(51));
    QByteArray trailer(64, ' ');
    // Replacing as many bytes as are inserted keeps the length at 64 and leaves spaces after a
    // short or empty text.
    trailer.replace(1, c.size(), c);
    trailer.replace(13, t.size(), t);
    return trailer;
}

QByteArray JpegBytes(const QImage& image, int quality) {
    QByteArray bytes;
    // The buffer writes into bytes without owning it, so bytes must be declared first and outlive
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

bool WriteSample(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A short write counts as a failure, just like a file that does not open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "vo-make-samples: cannot write %s\n", qPrintable(path));
        // Writers may ignore the result, because main turns this count into the exit code.
        ++SampleWriteFailures;
        return false;
    }
    return true;
}
