// Background pictures of the sample pack: landscapes and airfields at several sizes and
// proportions. JPEG pictures carry region code and title in their names; bitmaps carry
// them in their 64-byte trailer (code field: airline codes for the association of
// background and aircraft).
//
// Regions: ME Mediterranean, AL Alps, NA North Atlantic coast, NE Northern Europe,
// DS desert, PA Pacific islands.
#include "draw.h"
#include "pictures.h"
#include "registry.h"

#include <QPainterPath>
#include <cmath>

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
        for (int i = 0; i < 90; ++i) {  // houses, denser toward the top of the hill
            const double x = r.Range(w * 0.06, w * 0.4), y = horizon - h * 0.07 + std::pow(r.Unit(), 1.5) * h * 0.16;
            const double s = 0.6 + (y - horizon + h * 0.1) / h * 3;
            const double bw = r.Range(6, 13) * s, bh = r.Range(5, 9) * s;
            p.setBrush(Mix(QColor(246, 240, 226), QColor(220, 196, 164), r.Unit()));
            p.drawRect(QRectF(x, y, bw, bh));
            p.setBrush(QColor(150, 140, 120, 90));
            p.drawRect(QRectF(x + bw * 0.7, y, bw * 0.3, bh));
            p.setBrush(QColor(172, 84, 58));
            p.drawRect(QRectF(x - 1, y - 2.5 * s, bw + 2, 3 * s));
        }
        for (int i = 0; i < 420; ++i) {  // olive groves and cypresses on the lower slopes
            const double y = horizon + std::pow(r.Unit(), 0.7) * (h - horizon) + h * 0.02;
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
            p.drawRect(QRectF(w * 0.685 + i * w * 0.0064, horizon - h * 0.018, 2, 2));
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
        for (int i = 0; i < 12; ++i) {  // waterfalls on the walls
            const double x = i < 6 ? r.Range(w * 0.05, w * 0.25) : r.Range(w * 0.75, w * 0.95);
            const double y = r.Range(h * 0.3, h * 0.5);
            p.setBrush(QColor(230, 236, 240, 150));
            p.drawRect(QRectF(x, y, 1.5, r.Range(h * 0.05, h * 0.15)));
        }
    });
}

QImage PaintCanyon(int w, int h) {
    return PaintScene(w, h, 808, 4, [&](QPainter& p, SampleRandom& r) {
        FillGradient(p, QRectF(0, 0, w, h * 0.6), {{0, QColor(50, 110, 190)}, {1, QColor(200, 214, 224)}});
        DrawClouds(p, r, QRectF(0, h * 0.05, w, h * 0.2), 5, QColor(255, 255, 255), QColor(200, 200, 210), 0.2);
        const QColor bands[] = {QColor(200, 120, 80), QColor(176, 92, 58), QColor(150, 70, 44), QColor(110, 48, 30)};
        for (int layer = 0; layer < 4; ++layer) {
            const double base = h * (0.45 + layer * 0.13);
            QPolygonF mesa;
            double y = base;
            for (int x = 0; x <= w; x += 8) {
                if (r.Unit() < 0.06) y = base - r.Range(0, h * 0.12);  // flat tops and sheer drops
                mesa << QPointF(x, y);
            }
            mesa << QPointF(w, h) << QPointF(0, h);
            p.setPen(Qt::NoPen);
            QLinearGradient g(QPointF(0, base - h * 0.12), QPointF(0, h));
            g.setColorAt(0, bands[layer].lighter(115));
            g.setColorAt(1, bands[layer].darker(140));
            p.setBrush(g);
            p.drawPolygon(mesa);
            p.setBrush(QColor(255, 255, 255, 18));
            for (int s = 0; s < 8; ++s) p.drawRect(QRectF(0, base + s * h * 0.02, w, 2));  // strata
        }
    });
}

void WriteBackgrounds(const QString& back, const QString&) {
    WriteSample(back + "MECoastal Approach.jpg", JpegBytes(PaintCoast(1024, 768)));      // 4:3
    WriteSample(back + "ALAlpine Morning.jpg", JpegBytes(PaintAlps(1280, 720)));         // 16:9
    WriteSample(back + "NAHarbour City Lights.jpg", JpegBytes(PaintHarbourCity(1600, 900)));
    WriteSample(back + "NE Runway at Dusk.jpg", JpegBytes(PaintRunwayDusk(800, 600)));  // no title shown
    WriteSample(back + "DSDesert Dunes.jpg", JpegBytes(PaintDunes(1280, 800)));          // 16:10
    WriteSample(back + "PAIsland Lagoon.jpg", JpegBytes(PaintLagoon(600, 800)));         // portrait
    WriteSample(back + "NEFJORD.BMP", BitmapBytes(PaintFjord(800, 600)) + MediaTrailer("ZNR XKL", "Fjord Crossing"));
    WriteSample(back + "DSCANYON.BMP", BitmapBytes(PaintCanyon(640, 480)) + MediaTrailer("QMS", "Canyon Country"));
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
