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
#include <iterator>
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

// Depth comes from painting the ranges far to near, with base lines at 0.5, 0.62 and 0.8 of the
// height and darker colours each time. The mist must come after the second range and before the
// third, or it would veil the near slope too.
QImage PaintAlps(int w, int h) {
    return PaintScene(w, h, 202, 3, [&](QPainter& p, SampleRandom& r) {
        // The sky is filled down to 0.75 of the height, well below the first range's base line, so
        // that dips in the ridges show sky and not an unpainted area.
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
            // A fir's size follows from where its foot stands: about 5 pixels at 0.82 of the
            // height and 19 at 1.02. The tree is 2.2 times this tall, so the nearest reach about
            // 43 pixels.
            const double s = 4 + (y - h * 0.8) / h * 70;
            QPolygonF fir;
            fir << QPointF(x, y - s * 2.2) << QPointF(x + s * 0.55, y) << QPointF(x - s * 0.55, y);
            p.setBrush(Mix(QColor(20, 40, 34), QColor(10, 22, 20), r.Unit()));
            // Set again for every tree, since the pen left behind by the range drawing is not
            // known here and an outline would thicken the small triangles.
            p.setPen(Qt::NoPen);
            p.drawPolygon(fir);
        }
    });
}

// The skyline is painted once onto a layer of its own and used twice: upright above the waterline,
// then strip by strip as its reflection.
QImage PaintHarbourCity(int w, int h) {
    return PaintScene(w, h, 303, 4, [&](QPainter& p, SampleRandom& r) {
        const double waterline = h * 0.7;
        FillGradient(p, QRectF(0, 0, w, waterline),
                     {{0, QColor(24, 22, 60)}, {0.5, QColor(92, 56, 110)}, {0.85, QColor(220, 110, 80)},
                      {1, QColor(250, 170, 90)}});
        for (int i = 0; i < 120; ++i) {  // first stars
            // Only the opacity varies between stars, from 80 to about 230 of 255, which gives
            // faint and bright ones.
            p.setPen(QColor(255, 255, 230, 80 + int(r.Unit() * 150)));
            p.drawPoint(QPointF(r.Range(0, w), r.Range(0, h * 0.3)));
        }
        DrawClouds(p, r, QRectF(0, h * 0.2, w, h * 0.2), 5, QColor(250, 150, 120), QColor(90, 60, 100), 0.2);
        // The layer has an alpha channel so that only buildings and lights cover the sky, and only
        // they are mirrored in the water.
        QImage city(w, h, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it must be cleared before anything is painted on
        // it.
        city.fill(Qt::transparent);
        {
            // The block ends this painter before the image is drawn through p. An image should not
            // be read while a painter is still active on it.
            QPainter c(&city);
            DrawSkyline(c, r, QRectF(0, 0, w, h), waterline, h * 0.42, QColor(26, 26, 40), QColor(255, 210, 120), true);
        }
        p.drawImage(0, 0, city);
        // The harbour mirrors the lights, broken up by ripples.
        FillGradient(p, QRectF(0, waterline, w, h - waterline), {{0, QColor(60, 40, 70)}, {1, QColor(10, 12, 28)}});
        // Works down the water in strips two pixels high, matching the height of the source
        // strips, so no rows are skipped or painted twice.
        for (int y = int(waterline); y < h; y += 2) {
            const double t = (y - waterline) / (h - waterline);
            // Mirrors the distance from the waterline, shortened to 0.9. At a height of 900 the
            // waterline is 630, so the strip at y = 730 is taken from 630 - 90 - 1 = 539.
            const int source = int(waterline - (y - waterline) * 0.9) - 1;
            // Guards against reading above the layer. With the waterline at 0.7 the source stays
            // far from 0; it would matter if the waterline were moved up past about the middle.
            if (source < 0) break;
            // The ripple sways each strip sideways, by at most 2 pixels at the waterline and 11 at
            // the bottom.
            const double shift = std::sin(y * 0.35) * (2 + t * 9);
            // The reflection fades with depth: 0.55 at the waterline, about 0.35 at y = 730 in a
            // picture 900 high, and nearly nothing at the bottom edge.
            p.setOpacity(0.55 * (1 - t));
            p.drawImage(QPointF(shift, y), city, QRectF(0, source, w, 2));
        }
        // Opacity is painter state, so without this anything drawn later through p would be almost
        // invisible.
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

// Four dune layers are painted far to near. Each is cut into narrow upright strips with their own
// gradient, because the shade depends on the local slope of the crest.
QImage PaintDunes(int w, int h) {
    return PaintScene(w, h, 505, 5, [&](QPainter& p, SampleRandom& r) {
        FillGradient(p, QRectF(0, 0, w, h * 0.6),
                     {{0, QColor(70, 130, 200)}, {0.7, QColor(170, 200, 224)}, {1, QColor(236, 222, 196)}});
        DrawSun(p, QPointF(w * 0.68, h * 0.16), h * 0.03, QColor(255, 255, 240), QColor(255, 240, 200));
        p.setPen(Qt::NoPen);
        const QColor lit[] = {QColor(230, 190, 140), QColor(226, 170, 110), QColor(214, 150, 90), QColor(200, 130, 74)};
        for (int layer = 0; layer < 4; ++layer) {
            // Base lines go down from 0.55 to 0.91 of the height while the wave height triples
            // from 0.03 to 0.09, so nearer dunes look larger.
            const double base = h * (0.55 + layer * 0.12), amp = h * (0.03 + layer * 0.02);
            // The frequency is given as waves across the picture: between 1.6 and 3.2 full swells
            // fit the width, whatever its size in pixels.
            const double phase = r.Range(0, 6.28), freq = r.Range(1.6, 3.2) / w * 6.28;
            QPolygonF crest;
            // Points lie 4 pixels apart, so the crest ends exactly at the right edge only for a
            // width that divides by 4, as 1280 does. The fixed spacing also keeps the slope's
            // divisor below from being zero.
            for (int x = 0; x <= w; x += 4)
                crest << QPointF(x, base - amp * (std::sin(x * freq + phase) + 0.35 * std::sin(x * freq * 2.7 + phase)));
            // Lit by a sun on the right: slopes facing it are bright, the lee side in shade.
            for (int i = 1; i < crest.size(); ++i) {
                const double slope = (crest[i].y() - crest[i - 1].y()) / (crest[i].x() - crest[i - 1].x());
                const QColor c = Mix(lit[layer].lighter(112), lit[layer].darker(135), 0.5 + slope * 1.6);
                // The higher end of the strip, as y grows downward. The gradient starts there and
                // settles to one colour a quarter of the height further down.
                const double top = std::min(crest[i].y(), crest[i - 1].y());
                QLinearGradient g(QPointF(0, top), QPointF(0, top + h * 0.25));
                g.setColorAt(0, c);
                g.setColorAt(1, Mix(c, lit[layer].darker(125), 0.7));
                p.setBrush(g);
                QPolygonF q;
                const QPointF over(0.75, 0);  // overlap the next strip so no seam shows
                // Every strip runs to the bottom of the picture, and the next layer covers what it
                // does not need. This avoids having to match the crest of the layer in front.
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
        // The sand spans 0.30 to 0.94 of the width and the green patch after it 0.44 to 0.84, so a
        // rim of beach stays visible.
        p.drawEllipse(QPointF(w * 0.62, horizon + h * 0.09), w * 0.32, h * 0.035);
        p.setBrush(QColor(60, 130, 70));
        p.drawEllipse(QPointF(w * 0.64, horizon + h * 0.075), w * 0.2, h * 0.025);
        for (int i = 0; i < 4; ++i) {
            const QPointF foot(w * (0.52 + i * 0.07), horizon + h * 0.085);
            // The lean is in fixed pixels and the height is relative: at a height of 720 a palm
            // stands between about 65 and 101 pixels tall.
            const QPointF top(foot.x() + r.Range(-12, 16), foot.y() - h * r.Range(0.09, 0.14));
            QPen trunk(QColor(110, 80, 50), 4);
            p.setPen(trunk);
            p.drawLine(foot, top);
            // The fronds are filled shapes. With the trunk's pen, 4 pixels wide, still set they
            // would become thick brown-edged blobs.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(34, 100, 50));
            for (int leaf = 0; leaf < 7; ++leaf) {
                // Seven fronds 0.9 radians apart go nearly once round the crown. The jitter is
                // less than half that spacing, so no frond passes its neighbour.
                const double a = leaf * 0.9 + r.Range(0, 0.4);
                QPainterPath frond;
                frond.moveTo(top);
                // One curve goes out to the tip and a second, flatter one comes back, which gives
                // the leaf its width. The tip lies 4 to 24 pixels below the crown, so every frond
                // droops.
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
        // Waterfalls: veils of white falling from the hanging valleys. Each is a soft body of
        // falling water, widening as it falls, over which many faint strands run down at
        // their own pace, some breaking off early into spray; below a ledge the fall leans
        // out in a smooth curve, and a cloud of mist hides its foot.
        struct Fall { double x, top, length, width; };
        const Fall falls[] = {{0.13, 0.33, 0.3, 0.012}, {0.27, 0.45, 0.2, 0.007}, {0.83, 0.3, 0.34, 0.014}, {0.7, 0.47, 0.18, 0.006}};
        for (const Fall& f : falls) {
            const double x0 = w * f.x, y0 = h * f.top, len = h * f.length, fw = w * f.width;
            const auto lean = [&](double t) {  // the fall's middle: out over the ledge, smoothly
                const double s = std::clamp((t - 0.38) / 0.16, 0.0, 1.0);
                return x0 + fw * 0.7 * s * s * (3 - 2 * s);
            };
            const auto spread = [&](double t) { return fw * (0.35 + 0.9 * t); };
            // The body in nested layers, so its edges are soft and its middle the whitest.
            for (const double part : {1.6, 1.2, 0.85, 0.5}) {
                QPolygonF body;
                for (int k = 0; k <= 24; ++k) body << QPointF(lean(k / 24.0) - part * spread(k / 24.0) / 2, y0 + len * k / 24.0);
                for (int k = 24; k >= 0; --k) body << QPointF(lean(k / 24.0) + part * spread(k / 24.0) / 2, y0 + len * k / 24.0);
                QLinearGradient veilShade(QPointF(0, y0), QPointF(0, y0 + len));
                veilShade.setColorAt(0, QColor(226, 234, 240, 14));
                veilShade.setColorAt(1, QColor(236, 242, 246, 40));
                p.setPen(Qt::NoPen);
                p.setBrush(veilShade);
                p.drawPolygon(body);
            }
            for (int strand = 0; strand < 70; ++strand) {
                const double across = r.Range(-0.5, 0.5) * r.Range(0.6, 1.25), wobble = r.Range(0, 6.28);
                const double ends = r.Unit() < 0.3 ? r.Range(0.45, 0.9) : 1.0;
                QPainterPath veil;
                for (int k = 0; k <= 32; ++k) {
                    const double t = ends * k / 32.0;
                    const QPointF at(lean(t) + across * spread(t) + std::sin(t * 11 + wobble) * fw * 0.05, y0 + len * t);
                    if (k == 0) veil.moveTo(at); else veil.lineTo(at);
                }
                p.setPen(QPen(QColor(244, 248, 250, 20 + int(r.Unit() * 45)), fw * r.Range(0.04, 0.12), Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawPath(veil);
            }
            p.setPen(Qt::NoPen);
            for (int puff = 0; puff < 14; ++puff) {  // the mist at the foot
                const double rad = fw * r.Range(1.0, 2.6);
                const QPointF c(lean(1) + r.Range(-fw * 1.4, fw * 1.4), y0 + len - r.Range(0, h * 0.025));
                QRadialGradient g(c, rad);
                g.setColorAt(0, QColor(236, 240, 244, 70));
                g.setColorAt(1, QColor(236, 240, 244, 0));
                p.setBrush(g);
                p.drawEllipse(c, rad, rad);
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

// A side view of a sample aircraft, its key colour made clear, for a picture of its own.
QImage AircraftArt(const QString& model, const QString& airline, const QString& path) {
    // This format stores each pixel as one 32-bit value with separate alpha, which the comparison
    // and the QRgb access below rely on.
    QImage art = PaintAircraft(model, LiveryOf(airline), path).convertToFormat(QImage::Format_ARGB32);
    // The top left corner supplies the key colour, so it must be background. Any pixel of exactly
    // that value is cleared, even inside the aircraft, while blended edge pixels would stay.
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
    // The order matters twice: bridges go before their aircraft so that the fuselage covers the
    // near end, and the dimming goes before the lights so that they keep their full brightness.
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
                // Four panes in five are lit in a random warm tone, the rest are dark. A lit pane
                // takes a second random draw and a dark one does not.
                p.setBrush(r.Unit() < 0.8 ? Mix(QColor(255, 214, 150), QColor(255, 240, 200), r.Unit())
                                          : QColor(90, 96, 120));
                // Leaves 4 pixels between panes as window bars, through which the dark wall shows.
                p.drawRect(QRectF(gx, gy, w / 64.0 - 4, h * 0.021));
            }
        p.setBrush(QColor(30, 32, 40));
        p.drawRect(QRectF(0, termTop - h * 0.012, w, h * 0.014));
        // The control tower with its lit cab.
        const double tx = w * 0.86;
        p.setBrush(QColor(56, 58, 70));
        p.drawRect(QRectF(tx - w * 0.012, termTop - h * 0.22, w * 0.024, h * 0.22));
        p.setBrush(QColor(40, 42, 52));
        // The cab is stacked from parts that touch: a roof down to 0.258 above the terminal, glass
        // down to 0.228, then a sill that slightly overlaps the shaft.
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
        // One factor for all aircraft keeps their relative sizes: art 400 pixels wide takes a
        // quarter of the picture, which at a width of 1600 means a scale of 1.
        const double scale = w * 0.25 / 400;
        for (const Gate& g : gates) {
            const QImage art = AircraftArt(g.model, g.airline, "T0");
            // Placed by its bottom edge, so pictures of different heights all stand on one line at
            // 0.2 of the height below the horizon.
            const QRectF at(w * g.x, horizon + h * 0.2 - art.height() * scale, art.width() * scale, art.height() * scale);
            // The door is a fixed share of the picture, 0.16 from the left and 0.55 down, for
            // every model. The bridge, its windows and its support all hang on this point.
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
        // A translucent violet sheet from the terminal's roof line to the bottom. The sky stays as
        // it is, and the markings and lights painted afterwards are not dulled.
        p.drawRect(QRectF(0, termTop, w, h - termTop));
        // Stand markings, the taxiway's edge lights and the floodlight masts.
        p.setPen(QPen(QColor(226, 190, 60), 3));
        // The lines fan out toward the viewer: they start 0.28 of the width apart and end 0.36
        // apart, so the last one leaves the picture on the right.
        for (int k = 0; k < 4; ++k) p.drawLine(QPointF(w * (0.15 + k * 0.28), horizon + h * 0.2), QPointF(w * (0.05 + k * 0.36), h));
        p.drawLine(QPointF(0, h * 0.84), QPointF(w, h * 0.8));
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 40; ++k) {
            p.setBrush(QColor(80, 130, 255));
            // Each light sits a little higher than the one before, from 0.9 of the height on the
            // left to 0.822 on the right.
            p.drawEllipse(QPointF(k * w / 40.0 + 10, h * 0.9 - k * h * 0.002), 3, 2);
        }
        for (double mx : {0.22, 0.52, 0.8}) {
            p.setBrush(QColor(30, 30, 36));
            p.drawRect(QRectF(w * mx - 3, horizon - h * 0.2, 6, h * 0.44));
            QRadialGradient glow(QPointF(w * mx, horizon - h * 0.2), h * 0.08);
            glow.setColorAt(0, QColor(255, 246, 214, 240));
            glow.setColorAt(0.15, QColor(255, 230, 170, 160));
            // The glow reaches full transparency at the radius of the circle it is drawn in, so
            // its rim does not show.
            glow.setColorAt(1, QColor(255, 220, 150, 0));
            p.setBrush(glow);
            p.drawEllipse(QPointF(w * mx, horizon - h * 0.2), h * 0.08, h * 0.08);
            // The pool of light is centred just below the mast's foot, which is 0.24 of the height
            // under the horizon.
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
            // The wagons follow the tug, which ends at 0.45 of the width, with gaps of 0.004
            // between them.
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
            // Going down the picture the bands hold more clouds, 6 up to 14, and the last argument
            // rises from 0.07 to 0.31. The area is wider than the picture by a tenth on each side,
            // so clouds can be cut by its edges.
            DrawClouds(p, r, QRectF(-w * 0.1, top, w * 1.2, (h - horizon) * 0.2), 6 + layer * 2, QColor(255, 255, 255),
                       QColor(130, 144, 178), 0.07 + layer * 0.06);
        }
        // The wing from the lower left, its tip turned up in the maker's colours.
        const Livery& l = LiveryOf("QHX");
        // The root lies a little outside the left edge, so the wing enters the picture without a
        // visible end.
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
        // The upturned tip shares the wing's two outer points, which keeps the pieces joined. Move
        // them together.
        p.drawPolygon(QPolygonF({QPointF(w * 0.5, h * 0.6), QPointF(w * 0.54, h * 0.62), QPointF(w * 0.6, h * 0.44),
                                 QPointF(w * 0.575, h * 0.44)}));
        p.setBrush(l.accent);
        p.drawEllipse(QPointF(w * 0.56, h * 0.53), h * 0.012, h * 0.02);
    });
}

void WriteBackgrounds(const QString& back, const QString&) {
    // JPEG pictures carry code and title in their names; the bitmaps in their trailers.
    struct Picture {
        const char* name;
        QImage (*paint)(int, int);
        const char* code;   // a bitmap's airline codes; null for a JPEG
        const char* title;
    };
    const Picture pictures[] = {
        {"MECoastal Approach.jpg", PaintCoast, nullptr, nullptr},
        {"ALAlpine Morning.jpg", PaintAlps, nullptr, nullptr},
        {"NAHarbour City Lights.jpg", PaintHarbourCity, nullptr, nullptr},
        {"NE Runway at Dusk.jpg", PaintRunwayDusk, nullptr, nullptr},  // no title shown
        {"DSDesert Dunes.jpg", PaintDunes, nullptr, nullptr},
        {"PAIsland Lagoon.jpg", PaintLagoon, nullptr, nullptr},
        {"ASApron at Dusk.jpg", PaintApronDusk, nullptr, nullptr},
        {"NAAbove the Clouds.jpg", PaintAboveClouds, nullptr, nullptr},
        {"NEFJORD.BMP", PaintFjord, "ZNR XKL", "Fjord Crossing"},
        {"DSCANYON.BMP", PaintCanyon, "QMS", "Canyon Country"},
    };
    // Each picture is drawn and coded on a thread of its own.
    ParallelFor(int(std::size(pictures)), [&](int i) {
        const Picture& pic = pictures[i];
        const QImage image = pic.paint(kPackWidth, kPackHeight);
        WriteSample(back + pic.name, pic.code ? Bitmap8Bytes(image) + MediaTrailer(pic.code, pic.title)
                                              : JpegBytes(image, kPackJpegQuality));
    });
}

}  // namespace

// Stands outside the unnamed namespace and so can be called from other source files.
// WriteBackgrounds does not write this picture.
QImage PaintGlacier(int w, int h) {
    return PaintScene(w, h, 909, 3, [&](QPainter& p, SampleRandom& r) {
        FillGradient(p, QRectF(0, 0, w, h * 0.6), {{0, QColor(20, 70, 150)}, {1, QColor(170, 210, 240)}});
        DrawRange(p, r, QRectF(0, 0, w, h), h * 0.42, h * 0.2, QColor(160, 176, 200), QColor(130, 150, 176), true, 0.6);
        DrawRange(p, r, QRectF(0, 0, w, h), h * 0.55, h * 0.18, QColor(96, 106, 120), QColor(70, 80, 92), true, 0.55);
        // The ice tongue winding down the valley, with moraine stripes and crevasses.
        QPainterPath ice;
        ice.moveTo(w * 0.43, h * 0.52);
        // The left bank curves down from 0.43 to 0.04 of the width. The right bank is then
        // followed upward from 0.98 to 0.57, so the tongue widens from 0.14 to 0.94.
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
            // Each point lies the fraction f of the way from the left bank to the right one, so
            // the stripe follows the bend of the ice. For f = 0.35 it starts at 0.479 of the width
            // and ends at 0.369.
            moraine.cubicTo(w * (0.36 + 0.26 * f), h * 0.66, w * (0.22 + 0.58 * f), h * 0.78, w * (0.04 + 0.94 * f), h);
            p.setPen(QPen(QColor(120, 124, 132, 70), 5 + f * 10));
            // An open path is filled as if it were closed, so the ice gradient must be off here.
            // The crevasses below rely on this too.
            p.setBrush(Qt::NoBrush);
            p.drawPath(moraine);
        }
        for (int i = 0; i < 70; ++i) {
            const double t = r.Unit(), y = h * (0.54 + 0.46 * t);
            // The spread widens with t at about the rate of the ice: halfway down, at 0.77 of the
            // height, cracks are centred within 0.27 of the width on either side of the middle.
            // The clip trims any overhang.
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

// Nothing else here calls WriteBackgrounds, so without this line its pictures would not be
// written.
REGISTER_SAMPLE_WRITER(backgrounds, WriteBackgrounds);
