// SPDX-License-Identifier: MIT
// Background pictures of the sample pack: landscapes and airfields, every one 3840 x 2160
// (16:9), so that the show only ever shrinks them on screens up to 4K; on a 4:3 screen the
// show fits them whole with bands (or crops or stretches them, as the viewer chose). JPEG
// pictures carry region code and title in their names; bitmaps (8-bit, a third of a 24-bit
// one's size) carry
// them in their 64-byte trailer (code field: airline codes for the association of
// background and aircraft).
//
// Regions: ME Mediterranean, AL Alps, NA North Atlantic coast, NE Northern Europe,
// DS desert, PA Pacific islands, AS Asia (the apron, home of the airlines whose aircraft
// run along the ground).
#include "draw.h"
#include "pictures.h"
#include "registry.h"

#include <QPainterPath>
#include <cmath>
#include <vector>

namespace {

QImage PaintCoast(int w, int h) {
    return PaintScene(w, h, 101, 3, [&](QPainter& p, SampleRandom& r) {
        const double horizon = h * 0.62;
        FillGradient(p, QRectF(0, 0, w, horizon),
                     {{0, QColor(58, 110, 178)}, {0.55, QColor(142, 178, 214)}, {1, QColor(246, 206, 160)}});
        DrawSun(p, QPointF(w * 0.78, horizon - h * 0.12), h * 0.035, QColor(255, 244, 214), QColor(255, 196, 120));
        DrawClouds(p, r, QRectF(0, h * 0.05, w, h * 0.3), 9, QColor(255, 246, 236), QColor(190, 170, 175), 0.16);
        DrawSea(p, r, QRectF(0, 0, w, h), horizon, QColor(70, 112, 150), QColor(22, 58, 92), w * 0.78,
                QColor(255, 226, 170));
        // A headland falling into the sea, with a white hill town.
        QPolygonF hill = RidgeLine(r, w * 0.44, horizon - h * 0.07, h * 0.06, 0.5, 128);
        const QPointF shoulder = hill.last();
        QPainterPath headland;
        headland.moveTo(hill.first());
        for (const QPointF& q : hill) headland.lineTo(q);
        headland.cubicTo(shoulder + QPointF(w * 0.05, 0), QPointF(w * 0.52, horizon - h * 0.01), QPointF(w * 0.6, horizon + h * 0.004));
        headland.lineTo(QPointF(w * 0.6, horizon + h * 0.01));
        headland.cubicTo(QPointF(w * 0.5, horizon + h * 0.06), QPointF(w * 0.45, h * 0.8), QPointF(w * 0.42, h));
        headland.lineTo(0, h);
        headland.closeSubpath();
        p.setPen(Qt::NoPen);
        QLinearGradient land(QPointF(0, horizon - h * 0.12), QPointF(0, h));
        land.setColorAt(0, QColor(126, 128, 86));
        land.setColorAt(0.4, QColor(90, 100, 60));
        land.setColorAt(1, QColor(44, 56, 34));
        p.setBrush(land);
        p.drawPath(headland);
        p.save();
        p.setClipPath(headland);
        // The hill town: rows of whitewashed houses stepping down the slope, the far (upper)
        // rows first, each house with its sunlit front, shaded side, tiled roof and windows,
        // a church with its bell tower at the top and a quay with boats at the waterline.
        const QColor walls[] = {QColor(248, 244, 232), QColor(240, 226, 196), QColor(236, 212, 188),
                                QColor(250, 238, 214), QColor(226, 200, 160)};
        const double townTop = horizon - h * 0.085;
        for (int row = 0; row < 11; ++row) {
            const double scale = (0.7 + row * 0.07) * w / 1024.0;
            const double base = townTop + row * h * 0.02 + h * 0.012;
            const double right = w * (0.3 + row * 0.016);
            for (double x = w * 0.02 + r.Range(0, 8); x < right;) {
                const double bw = r.Range(14, 26) * scale, bh = r.Range(10, 16) * scale;
                const double top = base - bh - r.Range(0, 3) * scale;
                p.setBrush(walls[r.Next() % 5]);
                p.drawRect(QRectF(x, top, bw, base - top + 4 * scale));
                p.setBrush(QColor(120, 104, 96, 110));  // the side away from the sun
                p.drawRect(QRectF(x + bw * 0.72, top, bw * 0.28, base - top + 4 * scale));
                const double roof = bh * r.Range(0.25, 0.4);
                p.setBrush(Mix(QColor(184, 86, 52), QColor(150, 70, 46), r.Unit()));
                if (r.Unit() < 0.6) {
                    p.drawPolygon(QPolygonF({QPointF(x - 1.5 * scale, top), QPointF(x + bw * 0.5, top - roof),
                                             QPointF(x + bw + 1.5 * scale, top)}));
                } else {
                    p.drawRect(QRectF(x - 1, top - roof * 0.4, bw + 2, roof * 0.4));
                }
                p.setBrush(QColor(62, 58, 60));
                const int windows = bw > 19 * scale ? 3 : 2;
                for (int k = 0; k < windows; ++k) {
                    const double wx = x + bw * (0.14 + k * 0.62 / windows);
                    p.drawRect(QRectF(wx, top + bh * 0.25, 2.6 * scale, 3.4 * scale));
                    if (bh > 13 * scale) p.drawRect(QRectF(wx, top + bh * 0.62, 2.6 * scale, 3.4 * scale));
                }
                x += bw + r.Range(1, 6) * scale;
                if (r.Unit() < 0.12) {  // a cypress between the houses
                    p.setBrush(QColor(40, 56, 32));
                    p.drawEllipse(QPointF(x + 2 * scale, base - 10 * scale), 2.6 * scale, 11 * scale);
                    x += 6 * scale;
                }
            }
        }
        // The church at the top of the town: nave, dome and bell tower.
        const double cx = w * 0.18, cy = townTop + h * 0.01;
        p.setBrush(QColor(250, 246, 236));
        p.drawRect(QRectF(cx - w * 0.03, cy - h * 0.035, w * 0.06, h * 0.04));
        p.drawRect(QRectF(cx + w * 0.032, cy - h * 0.095, w * 0.016, h * 0.1));
        p.setBrush(QColor(150, 130, 120, 120));
        p.drawRect(QRectF(cx + w * 0.042, cy - h * 0.095, w * 0.006, h * 0.1));
        p.setBrush(QColor(60, 90, 140));
        p.drawChord(QRectF(cx - w * 0.02, cy - h * 0.07, w * 0.04, h * 0.07), 0, 180 * 16);
        p.setBrush(QColor(62, 58, 60));
        p.drawRect(QRectF(cx + w * 0.036, cy - h * 0.085, w * 0.008, h * 0.014));  // the bell's arch
        p.setBrush(QColor(184, 86, 52));
        p.drawPolygon(QPolygonF({QPointF(cx + w * 0.03, cy - h * 0.095), QPointF(cx + w * 0.04, cy - h * 0.12),
                                 QPointF(cx + w * 0.05, cy - h * 0.095)}));
        p.restore();
        // The quay along the foot of the town and boats at their moorings.
        p.setBrush(QColor(196, 184, 160));
        p.drawRect(QRectF(w * 0.53, horizon + h * 0.034, w * 0.11, h * 0.008));
        for (int i = 0; i < 7; ++i) {
            const double bx = w * (0.56 + i * 0.016) + r.Range(-3, 3), by = horizon + h * (0.016 + (i % 2) * 0.03);
            p.setBrush(i % 3 == 0 ? QColor(40, 90, 150) : QColor(248, 248, 244));
            const double k = w / 1024.0;
            p.drawPolygon(QPolygonF({QPointF(bx - 9 * k, by), QPointF(bx + 9 * k, by), QPointF(bx + 6 * k, by + 4 * k), QPointF(bx - 6 * k, by + 4 * k)}));
            p.setPen(QPen(QColor(220, 220, 220), k));
            if (i % 2 == 0) p.drawLine(QPointF(bx, by), QPointF(bx, by - 18 * k));
            p.setPen(Qt::NoPen);
        }
        p.save();
        p.setClipPath(headland);
        for (int i = 0; i < 420; ++i) {  // olive groves and cypresses on the lower slopes
            const double y = horizon + h * 0.14 + std::pow(r.Unit(), 0.7) * (h - horizon - h * 0.12);
            const double x = r.Range(0, w * 0.5);
            const double s = 1.5 + (y - horizon) / h * 16;
            p.setBrush(Mix(QColor(70, 88, 52), QColor(32, 44, 26), r.Unit()));
            if (r.Unit() < 0.15) p.drawEllipse(QPointF(x, y - s * 1.2), s * 0.28, s * 1.3);
            else p.drawEllipse(QPointF(x, y), s * 0.9, s * 0.55);
        }
        p.restore();
    });
}

QImage PaintAlps(int w, int h) {
    return PaintScene(w, h, 202, 3, [&](QPainter& p, SampleRandom& r) {
        FillGradient(p, QRectF(0, 0, w, h * 0.75),
                     {{0, QColor(40, 62, 120)}, {0.45, QColor(150, 140, 190)}, {0.8, QColor(246, 170, 140)},
                      {1, QColor(252, 214, 170)}});
        DrawSun(p, QPointF(w * 0.3, h * 0.58), h * 0.04, QColor(255, 236, 200), QColor(255, 170, 120));
        DrawClouds(p, r, QRectF(0, h * 0.08, w, h * 0.2), 6, QColor(255, 210, 200), QColor(160, 130, 170), 0.14);
        DrawRange(p, r, QRectF(0, 0, w, h), h * 0.5, h * 0.22, QColor(150, 150, 190), QColor(170, 160, 190), true, 0.6);
        DrawRange(p, r, QRectF(0, 0, w, h), h * 0.62, h * 0.2, QColor(92, 98, 138), QColor(120, 118, 150), true, 0.55);
        // Valley mist between the ranges.
        FillGradient(p, QRectF(0, h * 0.6, w, h * 0.15),
                     {{0, QColor(255, 220, 200, 0)}, {0.5, QColor(250, 220, 210, 120)}, {1, QColor(255, 220, 200, 0)}});
        DrawRange(p, r, QRectF(0, 0, w, h), h * 0.8, h * 0.12, QColor(48, 62, 70), QColor(22, 32, 34), false, 0.5);
        for (int i = 0; i < 260; ++i) {  // fir trees on the near slope
            const double x = r.Range(0, w), y = r.Range(h * 0.82, h * 1.02);
            const double s = 4 + (y - h * 0.8) / h * 70;
            QPolygonF fir;
            fir << QPointF(x, y - s * 2.2) << QPointF(x + s * 0.55, y) << QPointF(x - s * 0.55, y);
            p.setBrush(Mix(QColor(20, 40, 34), QColor(10, 22, 20), r.Unit()));
            p.setPen(Qt::NoPen);
            p.drawPolygon(fir);
        }
    });
}

QImage PaintHarbourCity(int w, int h) {
    return PaintScene(w, h, 303, 4, [&](QPainter& p, SampleRandom& r) {
        const double waterline = h * 0.7;
        FillGradient(p, QRectF(0, 0, w, waterline),
                     {{0, QColor(24, 22, 60)}, {0.5, QColor(92, 56, 110)}, {0.85, QColor(220, 110, 80)},
                      {1, QColor(250, 170, 90)}});
        for (int i = 0; i < 120; ++i) {  // first stars
            p.setPen(QColor(255, 255, 230, 80 + int(r.Unit() * 150)));
            p.drawPoint(QPointF(r.Range(0, w), r.Range(0, h * 0.3)));
        }
        DrawClouds(p, r, QRectF(0, h * 0.2, w, h * 0.2), 5, QColor(250, 150, 120), QColor(90, 60, 100), 0.2);
        QImage city(w, h, QImage::Format_ARGB32_Premultiplied);
        city.fill(Qt::transparent);
        {
            QPainter c(&city);
            DrawSkyline(c, r, QRectF(0, 0, w, h), waterline, h * 0.42, QColor(26, 26, 40), QColor(255, 210, 120), true);
        }
        p.drawImage(0, 0, city);
        // The harbour mirrors the lights, broken up by ripples.
        FillGradient(p, QRectF(0, waterline, w, h - waterline), {{0, QColor(60, 40, 70)}, {1, QColor(10, 12, 28)}});
        for (int y = int(waterline); y < h; y += 2) {
            const double t = (y - waterline) / (h - waterline);
            const int source = int(waterline - (y - waterline) * 0.9) - 1;
            if (source < 0) break;
            const double shift = std::sin(y * 0.35) * (2 + t * 9);
            p.setOpacity(0.55 * (1 - t));
            p.drawImage(QPointF(shift, y), city, QRectF(0, source, w, 2));
        }
        p.setOpacity(1);
    });
}

QImage PaintRunwayDusk(int w, int h) {
    return PaintScene(w, h, 404, 3, [&](QPainter& p, SampleRandom& r) {
        const double horizon = h * 0.52;
        FillGradient(p, QRectF(0, 0, w, horizon),
                     {{0, QColor(30, 44, 86)}, {0.6, QColor(120, 110, 150)}, {0.92, QColor(244, 150, 90)},
                      {1, QColor(255, 196, 120)}});
        DrawClouds(p, r, QRectF(0, h * 0.1, w, h * 0.25), 6, QColor(250, 170, 140), QColor(70, 70, 110), 0.2);
        FillGradient(p, QRectF(0, horizon, w, h - horizon), {{0, QColor(44, 52, 40)}, {1, QColor(18, 26, 16)}});
        // Tree line and a distant terminal with its lights.
        QPolygonF trees = RidgeLine(r, w, horizon + 1, h * 0.012, 0.8, 256);
        trees << QPointF(w, horizon + 4) << QPointF(0, horizon + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(22, 28, 26));
        p.drawPolygon(trees);
        p.setBrush(QColor(40, 42, 52));
        p.drawRect(QRectF(w * 0.68, horizon - h * 0.03, w * 0.2, h * 0.03));
        p.drawRect(QRectF(w * 0.74, horizon - h * 0.075, w * 0.018, h * 0.05));
        p.setBrush(QColor(90, 160, 150));
        p.drawRect(QRectF(w * 0.735, horizon - h * 0.085, w * 0.028, h * 0.014));
        for (int i = 0; i < 30; ++i) {
            p.setBrush(QColor(255, 220, 150));
            p.drawRect(QRectF(w * 0.685 + i * w * 0.0064, horizon - h * 0.018, w / 400.0, w / 400.0));
        }
        DrawRunway(p, QRectF(0, 0, w, h), horizon, w * 0.45, true);
    });
}

QImage PaintDunes(int w, int h) {
    return PaintScene(w, h, 505, 5, [&](QPainter& p, SampleRandom& r) {
        FillGradient(p, QRectF(0, 0, w, h * 0.6),
                     {{0, QColor(70, 130, 200)}, {0.7, QColor(170, 200, 224)}, {1, QColor(236, 222, 196)}});
        DrawSun(p, QPointF(w * 0.68, h * 0.16), h * 0.03, QColor(255, 255, 240), QColor(255, 240, 200));
        p.setPen(Qt::NoPen);
        const QColor lit[] = {QColor(230, 190, 140), QColor(226, 170, 110), QColor(214, 150, 90), QColor(200, 130, 74)};
        for (int layer = 0; layer < 4; ++layer) {
            const double base = h * (0.55 + layer * 0.12), amp = h * (0.03 + layer * 0.02);
            const double phase = r.Range(0, 6.28), freq = r.Range(1.6, 3.2) / w * 6.28;
            QPolygonF crest;
            for (int x = 0; x <= w; x += 4)
                crest << QPointF(x, base - amp * (std::sin(x * freq + phase) + 0.35 * std::sin(x * freq * 2.7 + phase)));
            // Lit by a sun on the right: slopes facing it are bright, the lee side in shade.
            for (int i = 1; i < crest.size(); ++i) {
                const double slope = (crest[i].y() - crest[i - 1].y()) / (crest[i].x() - crest[i - 1].x());
                const QColor c = Mix(lit[layer].lighter(112), lit[layer].darker(135), 0.5 + slope * 1.6);
                const double top = std::min(crest[i].y(), crest[i - 1].y());
                QLinearGradient g(QPointF(0, top), QPointF(0, top + h * 0.25));
                g.setColorAt(0, c);
                g.setColorAt(1, Mix(c, lit[layer].darker(125), 0.7));
                p.setBrush(g);
                QPolygonF q;
                const QPointF over(0.75, 0);  // overlap the next strip so no seam shows
                q << crest[i - 1] << crest[i] + over << QPointF(crest[i].x() + 0.75, h) << QPointF(crest[i - 1].x(), h);
                p.drawPolygon(q);
            }
        }
    });
}

QImage PaintLagoon(int w, int h) {
    return PaintScene(w, h, 606, 3, [&](QPainter& p, SampleRandom& r) {
        const double horizon = h * 0.55;
        FillGradient(p, QRectF(0, 0, w, horizon), {{0, QColor(30, 110, 200)}, {1, QColor(160, 210, 240)}});
        DrawClouds(p, r, QRectF(0, h * 0.18, w, h * 0.28), 7, QColor(255, 255, 255), QColor(190, 205, 225), 0.3);
        DrawSea(p, r, QRectF(0, 0, w, h), horizon, QColor(40, 120, 170), QColor(60, 200, 200), w * 0.3,
                QColor(230, 255, 250));
        // A sand island with palms.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 222, 170));
        p.drawEllipse(QPointF(w * 0.62, horizon + h * 0.09), w * 0.32, h * 0.035);
        p.setBrush(QColor(60, 130, 70));
        p.drawEllipse(QPointF(w * 0.64, horizon + h * 0.075), w * 0.2, h * 0.025);
        for (int i = 0; i < 4; ++i) {
            const QPointF foot(w * (0.52 + i * 0.07), horizon + h * 0.085);
            const QPointF top(foot.x() + r.Range(-12, 16), foot.y() - h * r.Range(0.09, 0.14));
            QPen trunk(QColor(110, 80, 50), 4);
            p.setPen(trunk);
            p.drawLine(foot, top);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(34, 100, 50));
            for (int leaf = 0; leaf < 7; ++leaf) {
                const double a = leaf * 0.9 + r.Range(0, 0.4);
                QPainterPath frond;
                frond.moveTo(top);
                frond.quadTo(top + QPointF(std::cos(a) * 26, -10), top + QPointF(std::cos(a) * 44, std::sin(a) * 10 + 14));
                frond.quadTo(top + QPointF(std::cos(a) * 22, 2), top);
                p.drawPath(frond);
            }
        }
        // Shallows of the lagoon in the foreground.
        FillGradient(p, QRectF(0, h * 0.82, w, h * 0.18), {{0, QColor(80, 220, 210, 0)}, {1, QColor(210, 236, 210, 200)}});
    });
}

QImage PaintFjord(int w, int h) {
    return PaintScene(w, h, 707, 3, [&](QPainter& p, SampleRandom& r) {
        const double water = h * 0.66;
        FillGradient(p, QRectF(0, 0, w, water), {{0, QColor(120, 132, 150)}, {1, QColor(206, 214, 220)}});
        DrawClouds(p, r, QRectF(0, 0, w, h * 0.3), 10, QColor(236, 238, 242), QColor(130, 138, 154), 0.3);
        DrawSea(p, r, QRectF(0, 0, w, h), water, QColor(110, 126, 140), QColor(30, 44, 58), w * 0.5,
                QColor(220, 230, 236));
        p.setPen(Qt::NoPen);
        for (int layer = 0; layer < 2; ++layer) {
            for (int side = 0; side < 2; ++side) {  // steep walls on both sides, rough at the top
                const double reach = w * (layer == 0 ? 0.47 : 0.37);
                const double top = h * (layer == 0 ? 0.26 : 0.13);
                const QPolygonF rough = RidgeLine(r, reach, 0, h * 0.05, 0.62, 64);
                QPolygonF wall, mirror;
                for (const QPointF& q : rough) {
                    const double t = q.x() / reach;
                    const double x = side == 0 ? q.x() : w - q.x();
                    const double y = top + (water - top) * std::pow(t, 1.6) + q.y() * (1 - t);
                    wall << QPointF(x, std::min(y, water));
                    mirror << QPointF(x, water + (water - std::min(y, water)) * 0.6);
                }
                wall << QPointF(side == 0 ? 0 : w, water);
                mirror << QPointF(side == 0 ? 0 : w, water);
                const QColor rock = layer == 0 ? QColor(88, 100, 108) : QColor(46, 58, 58);
                p.setBrush(QColor(rock.red(), rock.green(), rock.blue(), 110));
                p.drawPolygon(mirror);
                QLinearGradient g(QPointF(0, top), QPointF(0, water));
                g.setColorAt(0, rock.lighter(115));
                g.setColorAt(1, rock.darker(125));
                p.setBrush(g);
                p.drawPolygon(wall);
                p.save();
                p.setClipRegion(QRegion(wall.toPolygon()));
                for (int k = 0; k < 40; ++k) {  // gullies and ledges
                    p.setPen(QPen(k % 2 ? QColor(255, 255, 255, 12) : QColor(0, 0, 0, 18), r.Range(1, 3)));
                    const double x = side == 0 ? r.Range(0, reach) : w - r.Range(0, reach);
                    const double y0 = r.Range(top, water), y1 = std::min(water, y0 + r.Range(20, 120));
                    p.drawLine(QPointF(x, y0), QPointF(x + r.Range(-12, 12), y1));
                }
                p.restore();
                p.setPen(Qt::NoPen);
            }
        }
        // Waterfalls: veils of white falling from the hanging valleys, each a bundle of
        // strands that widens and thins as it falls, stepping out at ledges, with spray where
        // it meets the fjord.
        struct Fall { double x, top, length, width; };
        const Fall falls[] = {{0.13, 0.33, 0.3, 0.012}, {0.27, 0.45, 0.2, 0.007}, {0.83, 0.3, 0.34, 0.014}, {0.7, 0.47, 0.18, 0.006}};
        for (const Fall& f : falls) {
            const double x0 = w * f.x, y0 = h * f.top, len = h * f.length, fw = w * f.width;
            for (int strand = 0; strand < 14; ++strand) {
                QPainterPath veil;
                const double off = (strand / 13.0 - 0.5) * fw;
                veil.moveTo(x0 + off * 0.4, y0);
                for (int k = 1; k <= 24; ++k) {
                    const double t = k / 24.0;
                    const double step = t > 0.45 ? fw * 0.6 : 0;  // a ledge throws the water out
                    veil.lineTo(x0 + off * (0.4 + t) + step + std::sin(t * 9 + strand) * fw * 0.08, y0 + len * t);
                }
                p.setPen(QPen(QColor(236, 242, 246, 60 + int(r.Unit() * 90)), fw * r.Range(0.08, 0.22), Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawPath(veil);
            }
            p.setPen(Qt::NoPen);
            for (int puff = 0; puff < 10; ++puff) {  // the spray at the foot
                const QPointF c(x0 + fw * 0.9 + r.Range(-fw * 1.6, fw * 1.6), y0 + len - r.Range(0, h * 0.02));
                QRadialGradient g(c, fw * r.Range(1.2, 2.6));
                g.setColorAt(0, QColor(240, 244, 248, 90));
                g.setColorAt(1, QColor(240, 244, 248, 0));
                p.setBrush(g);
                p.drawEllipse(c, fw * 2.6, fw * 2.6);
            }
        }
        // A village on the green shore at the head of the fjord, and the ferry crossing with
        // its wake.
        const double shore = water - h * 0.004;
        p.setBrush(QColor(64, 96, 56));
        p.drawEllipse(QPointF(w * 0.5, shore + h * 0.006), w * 0.13, h * 0.016);
        const QColor houses[] = {QColor(170, 40, 34), QColor(236, 230, 214), QColor(196, 150, 60), QColor(150, 36, 30)};
        for (int k = 0; k < 16; ++k) {
            const double hx = w * (0.4 + k * 0.0125) + r.Range(-4, 4), hs = w * r.Range(0.004, 0.006);
            p.setBrush(houses[k % 4]);
            p.drawRect(QRectF(hx, shore - hs * 0.8, hs * 1.4, hs * 0.8));
            p.setBrush(QColor(50, 50, 56));
            p.drawPolygon(QPolygonF({QPointF(hx - hs * 0.1, shore - hs * 0.8), QPointF(hx + hs * 0.7, shore - hs * 1.25),
                                     QPointF(hx + hs * 1.5, shore - hs * 0.8)}));
        }
        p.setBrush(QColor(240, 240, 236));  // the white church
        p.drawRect(QRectF(w * 0.47, shore - w * 0.012, w * 0.006, w * 0.012));
        p.drawPolygon(QPolygonF({QPointF(w * 0.469, shore - w * 0.012), QPointF(w * 0.473, shore - w * 0.022), QPointF(w * 0.477, shore - w * 0.012)}));
        const QPointF ferry(w * 0.58, water + h * 0.1);
        QPainterPath wake;
        wake.moveTo(ferry + QPointF(-w * 0.03, h * 0.004));
        wake.quadTo(ferry + QPointF(-w * 0.12, h * 0.03), ferry + QPointF(-w * 0.26, h * 0.05));
        wake.lineTo(ferry + QPointF(-w * 0.25, h * 0.062));
        wake.quadTo(ferry + QPointF(-w * 0.1, h * 0.04), ferry + QPointF(-w * 0.03, h * 0.016));
        p.setBrush(QColor(220, 232, 236, 90));
        p.drawPath(wake);
        const double fl = w * 0.07, fh = h * 0.018;
        p.setBrush(QColor(30, 34, 40));
        p.drawPolygon(QPolygonF({ferry + QPointF(-fl / 2, 0), ferry + QPointF(fl / 2, 0), ferry + QPointF(fl * 0.44, fh),
                                 ferry + QPointF(-fl * 0.46, fh)}));
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(QRectF(ferry.x() - fl * 0.32, ferry.y() - fh * 1.3, fl * 0.56, fh * 1.3));
        p.setBrush(QColor(60, 80, 110));
        for (int k = 0; k < 8; ++k) p.drawRect(QRectF(ferry.x() - fl * 0.29 + k * fl * 0.066, ferry.y() - fh * 1.0, fl * 0.04, fh * 0.35));
        p.setBrush(QColor(200, 36, 40));
        p.drawRect(QRectF(ferry.x() + fl * 0.06, ferry.y() - fh * 2.1, fl * 0.07, fh * 0.8));
    });
}

// Canyon country in the late afternoon: a river far down between stepped walls of banded
// rock (each band a sheer cliff over a talus ledge), the near walls lit warm from the left and
// the far ones blue with haze, a butte standing in the middle distance, and the flat rims of
// the plateau running to the horizon.
void CanyonSide(QPainter& p, SampleRandom& r, int w, int h, bool right, double edgeY, double innerX, double floorY,
                int steps, double haze, bool lit) {
    const QColor sky(196, 170, 150);
    const QColor bands[] = {QColor(214, 128, 78), QColor(236, 196, 150), QColor(176, 84, 50), QColor(198, 112, 66),
                            QColor(150, 64, 40), QColor(226, 170, 118)};
    const auto mx = [&](double x) { return right ? w - x : x; };
    // The profile from the screen's edge toward the river: cliff down, ledge out, and so on.
    QPolygonF profile;
    double x = -w * 0.02, y = edgeY;
    profile << QPointF(mx(x), y);
    std::vector<QPolygonF> ledges;
    for (int k = 0; k < steps; ++k) {
        const double drop = (floorY - edgeY) / steps * r.Range(0.7, 1.2), run = (innerX - x) / (steps - k) * r.Range(0.8, 1.1);
        QPolygonF ledge;
        const double cliffFoot = std::min(y + drop * 0.72, floorY);
        profile << QPointF(mx(x + run * 0.08), cliffFoot);  // the cliff, nearly sheer
        ledge << QPointF(mx(x + run * 0.08), cliffFoot);
        x += run;
        y = std::min(y + drop, floorY);
        profile << QPointF(mx(x), y);  // the talus falling to the next cliff
        ledge << QPointF(mx(x), y) << QPointF(mx(x), y + h * 0.01) << QPointF(mx(x - run * 0.9), cliffFoot + h * 0.006);
        ledges.push_back(ledge);
    }
    // The wall's foot runs on under the river to the middle, so no gap opens below it.
    profile << QPointF(mx(w * 0.5), floorY + h * 0.01) << QPointF(mx(w * 0.5), h) << QPointF(mx(-w * 0.02), h);
    // Weathered edges: every cliff and ledge broken up into small steps and notches.
    QPolygonF worn;
    const int ends = int(profile.size()) - 3;  // the last three points close the wall off-screen
    for (int i = 0; i < int(profile.size()); ++i) {
        worn << profile[i];
        if (i >= ends) continue;
        const QPointF a = profile[i], b = profile[i + 1];
        for (int k = 1; k < 14; ++k) {
            const double t = k / 14.0;
            worn << a + (b - a) * t + QPointF(r.Range(-1, 1) * w * 0.0025, r.Range(-0.4, 1) * h * 0.004);
        }
    }
    profile = worn;
    QPainterPath rock;
    rock.addPolygon(profile);
    rock.closeSubpath();
    p.save();
    p.setClipPath(rock);
    // Strata: bands of colour across the whole wall, their lines wavering.
    for (double top = edgeY - h * 0.02, k = 0; top < h; top += h * r.Range(0.012, 0.035), ++k) {
        QColor c = bands[int(k) % 6];
        if (!lit) c = c.darker(150);
        c = Mix(c, sky, haze);
        p.setBrush(c);
        p.setPen(Qt::NoPen);
        QPolygonF band = RidgeLine(r, w, top, h * 0.003, 0.5, 48);
        band << QPointF(w, h) << QPointF(0, h);
        p.drawPolygon(band);
    }
    // Desert varnish: dark streaks running down the cliffs; light catching their edges.
    for (int k = 0; k < 260; ++k) {
        const double sx = r.Range(0, w), sy = r.Range(edgeY, floorY);
        p.setPen(QPen(QColor(60, 30, 20, int(40 * (1 - haze))), r.Range(1, 4) * w / 1920));
        p.drawLine(QPointF(sx, sy), QPointF(sx + r.Range(-2, 2), sy + r.Range(h * 0.01, h * 0.05)));
    }
    // The wall darkens toward the depths, in sun on the lit side and in blue shade on the other.
    QLinearGradient depth(QPointF(0, edgeY), QPointF(0, floorY));
    depth.setColorAt(0, lit ? QColor(255, 220, 170, 40) : QColor(40, 50, 90, 30));
    depth.setColorAt(1, lit ? QColor(60, 30, 30, 90) : QColor(30, 30, 60, 120));
    p.fillRect(QRectF(0, edgeY - h * 0.05, w, h), depth);
    p.restore();
    // The ledges: talus and scrub, lighter than the cliffs.
    p.setPen(Qt::NoPen);
    for (const QPolygonF& l : ledges) {
        p.setBrush(Mix(lit ? QColor(204, 150, 104) : QColor(130, 92, 70), sky, haze));
        p.drawPolygon(l);
        const QRectF box = l.boundingRect();
        for (int k = 0; k < 30; ++k) {
            p.setBrush(Mix(QColor(86, 96, 56), sky, haze));
            const double bx = r.Range(box.left(), box.right()), by = r.Range(box.top(), box.bottom());
            if (l.containsPoint(QPointF(bx, by), Qt::OddEvenFill)) p.drawEllipse(QPointF(bx, by), w * 0.0015, w * 0.001);
        }
    }
    // The rim's lit edge.
    p.setPen(QPen(Mix(QColor(255, 214, 170), sky, haze), h * 0.002));
    p.drawLine(profile[0], QPointF(profile[0].x() + (right ? -1 : 1) * w * 0.01, profile[0].y()));
}

QImage PaintCanyon(int w, int h) {
    return PaintScene(w, h, 808, 3, [&](QPainter& p, SampleRandom& r) {
        const double horizon = h * 0.36;
        FillGradient(p, QRectF(0, 0, w, horizon + h * 0.02),
                     {{0, QColor(36, 82, 160)}, {0.6, QColor(120, 160, 206)}, {1, QColor(236, 206, 170)}});
        DrawSun(p, QPointF(w * 0.12, h * 0.2), h * 0.03, QColor(255, 248, 224), QColor(255, 214, 160));
        DrawClouds(p, r, QRectF(0, h * 0.04, w, h * 0.16), 6, QColor(255, 246, 236), QColor(200, 170, 170), 0.18);
        p.setPen(Qt::NoPen);
        // The plateau's far rims: flat, banded, blue with distance.
        for (int k = 0; k < 3; ++k) {
            const double top = horizon + k * h * 0.012;
            QPolygonF rim;
            double y = top;
            for (int x = 0; x <= w; x += w / 96) {
                if (r.Unit() < 0.08) y = top - r.Range(0, h * 0.02);
                rim << QPointF(x, y);
            }
            rim << QPointF(w, h) << QPointF(0, h);
            p.setBrush(Mix(QColor(176, 110, 80), QColor(170, 176, 204), 0.7 - k * 0.2));
            p.drawPolygon(rim);
        }
        // The canyon's depths below the rims, in the shade of the walls.
        FillGradient(p, QRectF(0, horizon + h * 0.03, w, h - horizon - h * 0.03),
                     {{0, QColor(164, 112, 104)}, {0.4, QColor(112, 66, 58)}, {1, QColor(60, 34, 32)}});
        // A butte in the middle distance with its talus skirt.
        const double bx = w * 0.56, by = horizon + h * 0.06;
        QPolygonF butte({QPointF(bx - w * 0.07, by + h * 0.11), QPointF(bx - w * 0.045, by + h * 0.05), QPointF(bx - w * 0.04, by - h * 0.05),
                         QPointF(bx + w * 0.03, by - h * 0.055), QPointF(bx + w * 0.035, by + h * 0.05), QPointF(bx + w * 0.065, by + h * 0.11)});
        p.setBrush(QColor(190, 120, 86));
        p.drawPolygon(butte);
        p.setBrush(QColor(150, 92, 70));
        p.drawPolygon(QPolygonF({QPointF(bx + w * 0.005, by - h * 0.054), QPointF(bx + w * 0.03, by - h * 0.055),
                                 QPointF(bx + w * 0.035, by + h * 0.05), QPointF(bx + w * 0.065, by + h * 0.11), QPointF(bx + w * 0.01, by + h * 0.11)}));
        for (int k = 0; k < 5; ++k) {
            p.setBrush(QColor(230, 190, 150, 70));
            p.drawRect(QRectF(bx - w * 0.04, by - h * 0.04 + k * h * 0.018, w * 0.07, h * 0.004));
        }
        // The walls, far to near; the river glinting at the bottom between them.
        CanyonSide(p, r, w, h, false, horizon + h * 0.05, w * 0.4, h * 0.62, 3, 0.55, true);
        CanyonSide(p, r, w, h, true, horizon + h * 0.04, w * 0.46, h * 0.62, 3, 0.5, false);
        QPainterPath river;
        river.moveTo(w * 0.38, h * 0.62);
        river.cubicTo(w * 0.45, h * 0.66, w * 0.52, h * 0.64, w * 0.56, h * 0.7);
        river.lineTo(w * 0.62, h * 0.7);
        river.cubicTo(w * 0.58, h * 0.64, w * 0.5, h * 0.63, w * 0.44, h * 0.62);
        river.closeSubpath();
        QLinearGradient water(QPointF(0, h * 0.62), QPointF(0, h * 0.7));
        water.setColorAt(0, QColor(150, 190, 200));
        water.setColorAt(1, QColor(70, 120, 130));
        p.setBrush(water);
        p.drawPath(river);
        CanyonSide(p, r, w, h, false, h * 0.5, w * 0.44, h * 0.93, 4, 0.12, true);
        CanyonSide(p, r, w, h, true, h * 0.46, w * 0.45, h * 0.93, 4, 0.1, false);
        // The river again where the near walls close in, fast and white over its rapids.
        QLinearGradient near(QPointF(0, h * 0.93), QPointF(0, h));
        near.setColorAt(0, QColor(96, 140, 144));
        near.setColorAt(1, QColor(40, 80, 90));
        p.setBrush(near);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(w * 0.46, h * 0.935), QPointF(w * 0.54, h * 0.935), QPointF(w * 0.6, h), QPointF(w * 0.4, h)}));
        for (int k = 0; k < 70; ++k) {  // white water over the rapids
            const double y = r.Range(h * 0.94, h), half = w * (0.04 + (y - h * 0.935) / h * 0.9);
            const double x = r.Range(w * 0.5 - half, w * 0.5 + half);
            p.setPen(QPen(QColor(236, 244, 244, 110), h * 0.0015, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x, y), QPointF(x + w * r.Range(0.004, 0.012), y + h * r.Range(-0.001, 0.001)));
        }
        p.setPen(Qt::NoPen);
        // The near rim: rock slabs and a juniper in the lower left corner.
        QPolygonF slab({QPointF(0, h * 0.88), QPointF(w * 0.2, h * 0.9), QPointF(w * 0.3, h), QPointF(0, h)});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 84, 52));
        p.drawPolygon(slab);
        p.setBrush(QColor(60, 30, 22, 80));
        p.drawPolygon(QPolygonF({QPointF(0, h * 0.93), QPointF(w * 0.24, h * 0.95), QPointF(w * 0.3, h), QPointF(0, h)}));
        p.setPen(QPen(QColor(70, 50, 36), w * 0.003, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w * 0.08, h * 0.9), QPointF(w * 0.1, h * 0.8));
        p.drawLine(QPointF(w * 0.095, h * 0.83), QPointF(w * 0.125, h * 0.78));
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 40; ++k) {
            p.setBrush(Mix(QColor(50, 76, 46), QColor(90, 110, 60), r.Unit()));
            p.drawEllipse(QPointF(w * 0.1 + r.Range(-w * 0.035, w * 0.04), h * 0.79 + r.Range(-h * 0.04, h * 0.03)),
                          w * r.Range(0.006, 0.014), h * r.Range(0.008, 0.016));
        }
    });
}

// A side view of a sample aircraft, its key colour made clear, for a picture of its own.
QImage AircraftArt(const QString& model, const QString& airline, const QString& path) {
    QImage art = PaintAircraft(model, LiveryOf(airline), path).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = art.pixel(0, 0);
    for (int y = 0; y < art.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(art.scanLine(y));
        for (int x = 0; x < art.width(); ++x)
            if (line[x] == key) line[x] = 0;
    }
    return art;
}

// The apron at dusk: the terminal's lit glass front with its jet bridges, aircraft at the
// gates in their airlines' colours, the tower, floodlights and the taxiway's blue lights.
QImage PaintApronDusk(int w, int h) {
    return PaintScene(w, h, 1001, 3, [&](QPainter& p, SampleRandom& r) {
        const double horizon = h * 0.5;
        FillGradient(p, QRectF(0, 0, w, horizon),
                     {{0, QColor(20, 30, 72)}, {0.55, QColor(84, 80, 136)}, {0.88, QColor(232, 130, 84)},
                      {1, QColor(255, 184, 110)}});
        DrawClouds(p, r, QRectF(0, h * 0.08, w, h * 0.22), 6, QColor(240, 150, 130), QColor(60, 56, 100), 0.18);
        // Apron concrete, lit unevenly by the floodlights.
        FillGradient(p, QRectF(0, horizon, w, h - horizon), {{0, QColor(70, 66, 72)}, {1, QColor(34, 34, 40)}});
        p.setPen(Qt::NoPen);
        // The terminal: a long glass front under a flat roof, warm light inside.
        const double termTop = horizon - h * 0.1, termFoot = horizon + h * 0.02;
        p.setBrush(QColor(44, 46, 58));
        p.drawRect(QRectF(0, termTop, w, termFoot - termTop));
        for (int col = 0; col < 64; ++col)
            for (int row = 0; row < 3; ++row) {
                const double gx = col * w / 64.0 + 2, gy = termTop + h * 0.014 + row * h * 0.027;
                p.setBrush(r.Unit() < 0.8 ? Mix(QColor(255, 214, 150), QColor(255, 240, 200), r.Unit())
                                          : QColor(90, 96, 120));
                p.drawRect(QRectF(gx, gy, w / 64.0 - 4, h * 0.021));
            }
        p.setBrush(QColor(30, 32, 40));
        p.drawRect(QRectF(0, termTop - h * 0.012, w, h * 0.014));
        // The control tower with its lit cab.
        const double tx = w * 0.86;
        p.setBrush(QColor(56, 58, 70));
        p.drawRect(QRectF(tx - w * 0.012, termTop - h * 0.22, w * 0.024, h * 0.22));
        p.setBrush(QColor(40, 42, 52));
        p.drawRect(QRectF(tx - w * 0.03, termTop - h * 0.27, w * 0.06, h * 0.012));
        p.setBrush(QColor(120, 220, 200));
        p.drawRect(QRectF(tx - w * 0.026, termTop - h * 0.258, w * 0.052, h * 0.03));
        p.setBrush(QColor(40, 42, 52));
        p.drawRect(QRectF(tx - w * 0.032, termTop - h * 0.228, w * 0.064, h * 0.01));
        p.setBrush(QColor(255, 60, 40));
        p.drawEllipse(QPointF(tx, termTop - h * 0.285), 2.5, 2.5);
        // Aircraft at the gates, all to one scale, each with its jet bridge coming out from
        // the terminal behind it to the door on its far side.
        struct Gate { const char* model; const char* airline; double x; };
        const Gate gates[] = {{"V30", "QMS", 0.05}, {"V61", "STR", 0.36}, {"V50", "ZNR", 0.7}};
        const double scale = w * 0.25 / 400;
        for (const Gate& g : gates) {
            const QImage art = AircraftArt(g.model, g.airline, "T0");
            const QRectF at(w * g.x, horizon + h * 0.2 - art.height() * scale, art.width() * scale, art.height() * scale);
            const double doorX = at.left() + at.width() * 0.16, doorY = at.top() + at.height() * 0.55;
            // The bridge runs away from us to the terminal, so it narrows toward the top.
            p.setBrush(QColor(96, 100, 110));
            p.drawPolygon(QPolygonF({QPointF(doorX + w * 0.006, termFoot - h * 0.012), QPointF(doorX + w * 0.026, termFoot - h * 0.012),
                                     QPointF(doorX + w * 0.032, doorY), QPointF(doorX, doorY)}));
            p.setBrush(QColor(255, 214, 150, 150));  // its lit side windows
            p.drawPolygon(QPolygonF({QPointF(doorX + w * 0.02, termFoot - h * 0.008), QPointF(doorX + w * 0.024, termFoot - h * 0.008),
                                     QPointF(doorX + w * 0.029, doorY), QPointF(doorX + w * 0.024, doorY)}));
            p.setBrush(QColor(64, 66, 74));
            p.drawRect(QRectF(doorX + w * 0.012, termFoot, w * 0.008, doorY - termFoot));
            p.drawImage(at, art);
        }
        // Dusk dims the aircraft and the bridges a little.
        p.setBrush(QColor(40, 30, 70, 60));
        p.drawRect(QRectF(0, termTop, w, h - termTop));
        // Stand markings, the taxiway's edge lights and the floodlight masts.
        p.setPen(QPen(QColor(226, 190, 60), 3));
        for (int k = 0; k < 4; ++k) p.drawLine(QPointF(w * (0.15 + k * 0.28), horizon + h * 0.2), QPointF(w * (0.05 + k * 0.36), h));
        p.drawLine(QPointF(0, h * 0.84), QPointF(w, h * 0.8));
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 40; ++k) {
            p.setBrush(QColor(80, 130, 255));
            p.drawEllipse(QPointF(k * w / 40.0 + 10, h * 0.9 - k * h * 0.002), 3, 2);
        }
        for (double mx : {0.22, 0.52, 0.8}) {
            p.setBrush(QColor(30, 30, 36));
            p.drawRect(QRectF(w * mx - 3, horizon - h * 0.2, 6, h * 0.44));
            QRadialGradient glow(QPointF(w * mx, horizon - h * 0.2), h * 0.08);
            glow.setColorAt(0, QColor(255, 246, 214, 240));
            glow.setColorAt(0.15, QColor(255, 230, 170, 160));
            glow.setColorAt(1, QColor(255, 220, 150, 0));
            p.setBrush(glow);
            p.drawEllipse(QPointF(w * mx, horizon - h * 0.2), h * 0.08, h * 0.08);
            QRadialGradient pool(QPointF(w * mx, horizon + h * 0.26), w * 0.14);
            pool.setColorAt(0, QColor(255, 226, 170, 70));
            pool.setColorAt(1, QColor(255, 226, 170, 0));
            p.setBrush(pool);
            p.drawEllipse(QPointF(w * mx, horizon + h * 0.26), w * 0.14, h * 0.08);
        }
        // A tug and a baggage train crossing the apron.
        p.setBrush(QColor(230, 200, 40));
        p.drawRect(QRectF(w * 0.42, h * 0.86, w * 0.03, h * 0.025));
        for (int k = 0; k < 3; ++k) {
            p.setBrush(QColor(150, 150, 156));
            p.drawRect(QRectF(w * (0.455 + k * 0.028), h * 0.862, w * 0.024, h * 0.022));
        }
    });
}

// Above the clouds in the morning, seen from a cabin window over the wing.
QImage PaintAboveClouds(int w, int h) {
    return PaintScene(w, h, 1101, 2, [&](QPainter& p, SampleRandom& r) {
        const double horizon = h * 0.38;
        FillGradient(p, QRectF(0, 0, w, horizon),
                     {{0, QColor(22, 64, 150)}, {0.7, QColor(96, 150, 214)}, {1, QColor(206, 224, 240)}});
        DrawSun(p, QPointF(w * 0.82, h * 0.12), h * 0.04, QColor(255, 255, 240), QColor(255, 246, 210));
        FillGradient(p, QRectF(0, horizon, w, h - horizon),
                     {{0, QColor(220, 228, 240)}, {0.3, QColor(186, 198, 222)}, {1, QColor(140, 156, 190)}});
        for (int layer = 0; layer < 5; ++layer) {
            const double top = horizon + (h - horizon) * (layer * 0.2);
            DrawClouds(p, r, QRectF(-w * 0.1, top, w * 1.2, (h - horizon) * 0.2), 6 + layer * 2, QColor(255, 255, 255),
                       QColor(130, 144, 178), 0.07 + layer * 0.06);
        }
        // The wing from the lower left, its tip turned up in the maker's colours.
        const Livery& l = LiveryOf("QHX");
        QPolygonF wing({QPointF(-w * 0.02, h * 0.78), QPointF(w * 0.5, h * 0.6), QPointF(w * 0.54, h * 0.62),
                        QPointF(-w * 0.02, h * 1.02)});
        QLinearGradient g(QPointF(0, h * 0.6), QPointF(0, h));
        g.setColorAt(0, QColor(226, 230, 238));
        g.setColorAt(1, QColor(150, 156, 170));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(wing);
        p.setBrush(QColor(120, 126, 140));
        p.drawPolygon(QPolygonF({QPointF(-w * 0.02, h * 0.96), QPointF(w * 0.53, h * 0.617), QPointF(w * 0.54, h * 0.62),
                                 QPointF(-w * 0.02, h * 1.02)}));
        p.setBrush(l.tail);
        p.drawPolygon(QPolygonF({QPointF(w * 0.5, h * 0.6), QPointF(w * 0.54, h * 0.62), QPointF(w * 0.6, h * 0.44),
                                 QPointF(w * 0.575, h * 0.44)}));
        p.setBrush(l.accent);
        p.drawEllipse(QPointF(w * 0.56, h * 0.53), h * 0.012, h * 0.02);
    });
}

void WriteBackgrounds(const QString& back, const QString&) {
    const int w = kPackWidth, h = kPackHeight;
    WriteSample(back + "MECoastal Approach.jpg", JpegBytes(PaintCoast(w, h), kPackJpegQuality));
    WriteSample(back + "ALAlpine Morning.jpg", JpegBytes(PaintAlps(w, h), kPackJpegQuality));
    WriteSample(back + "NAHarbour City Lights.jpg", JpegBytes(PaintHarbourCity(w, h), kPackJpegQuality));
    WriteSample(back + "NE Runway at Dusk.jpg", JpegBytes(PaintRunwayDusk(w, h), kPackJpegQuality));  // no title shown
    WriteSample(back + "DSDesert Dunes.jpg", JpegBytes(PaintDunes(w, h), kPackJpegQuality));
    WriteSample(back + "PAIsland Lagoon.jpg", JpegBytes(PaintLagoon(w, h), kPackJpegQuality));
    WriteSample(back + "ASApron at Dusk.jpg", JpegBytes(PaintApronDusk(w, h), kPackJpegQuality));
    WriteSample(back + "NAAbove the Clouds.jpg", JpegBytes(PaintAboveClouds(w, h), kPackJpegQuality));
    WriteSample(back + "NEFJORD.BMP", Bitmap8Bytes(PaintFjord(w, h)) + MediaTrailer("ZNR XKL", "Fjord Crossing"));
    WriteSample(back + "DSCANYON.BMP", Bitmap8Bytes(PaintCanyon(w, h)) + MediaTrailer("QMS", "Canyon Country"));
}

}  // namespace

QImage PaintGlacier(int w, int h) {
    return PaintScene(w, h, 909, 3, [&](QPainter& p, SampleRandom& r) {
        FillGradient(p, QRectF(0, 0, w, h * 0.6), {{0, QColor(20, 70, 150)}, {1, QColor(170, 210, 240)}});
        DrawRange(p, r, QRectF(0, 0, w, h), h * 0.42, h * 0.2, QColor(160, 176, 200), QColor(130, 150, 176), true, 0.6);
        DrawRange(p, r, QRectF(0, 0, w, h), h * 0.55, h * 0.18, QColor(96, 106, 120), QColor(70, 80, 92), true, 0.55);
        // The ice tongue winding down the valley, with moraine stripes and crevasses.
        QPainterPath ice;
        ice.moveTo(w * 0.43, h * 0.52);
        ice.cubicTo(w * 0.36, h * 0.66, w * 0.22, h * 0.78, w * 0.04, h);
        ice.lineTo(w * 0.98, h);
        ice.cubicTo(w * 0.8, h * 0.8, w * 0.62, h * 0.66, w * 0.57, h * 0.52);
        ice.closeSubpath();
        QLinearGradient g(QPointF(0, h * 0.5), QPointF(0, h));
        g.setColorAt(0, QColor(232, 242, 250));
        g.setColorAt(1, QColor(176, 208, 228));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(ice);
        p.save();
        p.setClipPath(ice);
        for (double f : {0.35, 0.62}) {
            QPainterPath moraine;
            moraine.moveTo(w * (0.43 + 0.14 * f), h * 0.52);
            moraine.cubicTo(w * (0.36 + 0.26 * f), h * 0.66, w * (0.22 + 0.58 * f), h * 0.78, w * (0.04 + 0.94 * f), h);
            p.setPen(QPen(QColor(120, 124, 132, 70), 5 + f * 10));
            p.setBrush(Qt::NoBrush);
            p.drawPath(moraine);
        }
        for (int i = 0; i < 70; ++i) {
            const double t = r.Unit(), y = h * (0.54 + 0.46 * t);
            const double x = w * (0.5 + (r.Unit() - 0.5) * (0.14 + 0.8 * t));
            const double len = 6 + t * 40;
            QPainterPath crack;
            crack.moveTo(x - len / 2, y);
            crack.quadTo(x, y + len * 0.12, x + len / 2, y);
            p.setPen(QPen(QColor(100, 150, 186, 160), 1 + t));
            p.drawPath(crack);
        }
        p.restore();
    });
}

REGISTER_SAMPLE_WRITER(backgrounds, WriteBackgrounds);
