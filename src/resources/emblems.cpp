// SPDX-License-Identifier: MIT
#include "resources/emblems.h"

#include "platform/show_surfaces.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>
#include <functional>

namespace {

// The house palette, the same navy and gold as the logo.
const QColor kNavy(14, 24, 56);
const QColor kGold(240, 192, 84);
const QColor kDeepGold(176, 124, 40);
const QColor kWhite(250, 250, 252);
const QColor kSkin(232, 188, 148);

// A picture at its exact size: drawn smooth inside, cut out hard along its silhouette.
// Every pixel whose centre lies outside the silhouette becomes the key colour; the art is
// painted over the outline colour, so the silhouette's rim (the shape grown by one pixel)
// shows as a dark line that keeps a small picture legible on sea, land and sky alike.
void CutOut(Surface& target, int w, int h, const QPainterPath& shape, const QColor& outline,
            const std::function<void(QPainter&)>& paint) {
    QPainterPathStroker rim;
    rim.setWidth(2.0);
    rim.setJoinStyle(Qt::RoundJoin);
    const QPainterPath silhouette = shape.united(rim.createStroke(shape));

    QImage art(w, h, QImage::Format_RGB32);
    art.fill(outline);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        paint(p);
    }
    QImage inside(w, h, QImage::Format_Grayscale8);
    inside.fill(0);
    {
        QPainter p(&inside);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillPath(silhouette, Qt::white);
    }

    const uint32_t key = PixelFromColour(kEmblemKeyColour);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(art.scanLine(y));
        const uchar* in = inside.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (in[x] < 128) row[x] = key;
            else if (row[x] == key) row[x] -= 1;  // a drawn pixel never reads as transparent
        }
    }
    target.Pixels = art;
    target.Monochrome = false;
}

QPainterPath Disc(QPointF c, double r) {
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// ---- The emblem: a ring round a disc with an aircraft climbing across an orbit line ----

struct EmblemColours {
    QColor Ring, Face, Aircraft, Orbit;
};

// A swept-wing jet seen from above, nose along -y, one unit long, centred on the origin.
QPainterPath UnitJet() {
    QPainterPath jet;
    jet.setFillRule(Qt::WindingFill);
    QPainterPath body;
    body.moveTo(0, -0.5);
    body.cubicTo(0.05, -0.46, 0.055, -0.36, 0.055, -0.28);
    body.lineTo(0.04, 0.42);
    body.lineTo(0, 0.5);
    body.lineTo(-0.04, 0.42);
    body.lineTo(-0.055, -0.28);
    body.cubicTo(-0.055, -0.36, -0.05, -0.46, 0, -0.5);
    jet.addPath(body);
    for (int side : {-1, 1}) {
        QPolygonF wing;
        wing << QPointF(side * 0.04, -0.12) << QPointF(side * 0.50, 0.16) << QPointF(side * 0.50, 0.24)
             << QPointF(side * 0.04, 0.10);
        jet.addPolygon(wing);
        QPolygonF tail;
        tail << QPointF(side * 0.03, 0.30) << QPointF(side * 0.20, 0.45) << QPointF(side * 0.20, 0.50)
             << QPointF(side * 0.03, 0.44);
        jet.addPolygon(tail);
    }
    return jet.simplified();
}

void DrawEmblem(Surface& target, const EmblemColours& c) {
    const int w = kSmallLogoWidth[0], h = kSmallLogoHeight[0];
    const QPointF centre(w / 2.0, w / 2.0);
    const double r = w / 2.0 - 1;
    // The disc stands on its own shadow, which takes the two rows below the round face.
    const QPointF shadowCentre(centre.x(), centre.y() + (h - w));
    const QPainterPath shape = Disc(centre, r).united(Disc(shadowCentre, r));
    CutOut(target, w, h, shape, kNavy, [&](QPainter& p) {
        p.setBrush(QColor(6, 10, 26));
        p.drawPath(Disc(shadowCentre, r));
        p.setBrush(c.Ring);
        p.drawPath(Disc(centre, r));
        p.setBrush(c.Face);
        p.drawPath(Disc(centre, r - 3.2));
        // The orbit: an ellipse round the lower half of the face, passing behind the jet.
        p.save();
        p.setClipPath(Disc(centre, r - 3.2));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c.Orbit, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.translate(centre);
        p.rotate(-24);
        p.drawEllipse(QPointF(0, 2.5), r - 3.0, 6.0);
        p.restore();
        QTransform t;
        t.translate(centre.x() + 0.5, centre.y() - 0.5);
        t.rotate(45);
        t.scale(24, 24);
        const QPainterPath jet = t.map(UnitJet());
        QPainterPathStroker halo;
        halo.setWidth(2.0);
        halo.setJoinStyle(Qt::RoundJoin);
        p.setBrush(c.Face);
        p.drawPath(halo.createStroke(jet));
        p.setBrush(c.Aircraft);
        p.drawPath(jet);
    });
}

// ---- The standing figure ----

struct FigureColours {
    QColor Headwear, Jacket, Trousers, Shoes, Stripe;
    bool Helmet;  // a round helmet instead of a peaked cap
    bool Tie;     // a tie down the front of the jacket
};

void DrawFigure(Surface& target, const FigureColours& c) {
    const int w = kSmallLogoWidth[4], h = kSmallLogoHeight[4];
    const double cx = w / 2.0;
    const QPainterPath head = Disc(QPointF(cx, 6.5), 4.0);
    QPainterPath hat;
    if (c.Helmet) {
        hat.moveTo(cx - 5.0, 5.6);
        hat.cubicTo(cx - 5.0, 0.6, cx + 5.0, 0.6, cx + 5.0, 5.6);
        hat.closeSubpath();
    } else {
        hat.addRect(QRectF(cx - 4.2, 1.4, 8.4, 3.4));
        hat.addRect(QRectF(cx - 4.2, 4.2, 6.6 + 2.6, 1.4));  // the peak
    }
    QPainterPath torso;
    torso.moveTo(cx - 6.6, 12.0);
    torso.lineTo(cx + 6.6, 12.0);
    torso.lineTo(cx + 5.2, 29.0);
    torso.lineTo(cx - 5.2, 29.0);
    torso.closeSubpath();
    QPainterPath arms;
    arms.addRoundedRect(QRectF(cx - 8.5, 12.4, 3.2, 15.0), 1.5, 1.5);
    arms.addRoundedRect(QRectF(cx + 5.3, 12.4, 3.2, 15.0), 1.5, 1.5);
    const QPainterPath hands = Disc(QPointF(cx - 6.9, 28.2), 1.7).united(Disc(QPointF(cx + 6.9, 28.2), 1.7));
    QPainterPath legs;
    legs.addRect(QRectF(cx - 5.0, 28.0, 4.4, 17.5));
    legs.addRect(QRectF(cx + 0.6, 28.0, 4.4, 17.5));
    legs.addRect(QRectF(cx - 5.0, 28.0, 10.0, 4.0));
    QPainterPath shoes;
    shoes.addRoundedRect(QRectF(cx - 6.2, 45.0, 5.6, 3.4), 1.4, 1.4);
    shoes.addRoundedRect(QRectF(cx + 0.6, 45.0, 5.6, 3.4), 1.4, 1.4);
    QPainterPath neck;
    neck.addRect(QRectF(cx - 1.6, 9.5, 3.2, 3.0));

    QPainterPath shape = head.united(hat).united(torso).united(arms).united(hands).united(legs)
                             .united(shoes).united(neck);
    CutOut(target, w, h, shape, kNavy, [&](QPainter& p) {
        p.setBrush(c.Trousers);
        p.drawPath(legs);
        p.setBrush(c.Shoes);
        p.drawPath(shoes);
        p.setBrush(kSkin);
        p.drawPath(neck);
        p.drawPath(hands);
        p.setBrush(c.Jacket);
        p.drawPath(torso);
        p.drawPath(arms);
        // The arms stand apart from the body by a thin line of the outline colour.
        p.setPen(QPen(kNavy, 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(cx - 5.3, 13.0), QPointF(cx - 5.3, 27.0));
        p.drawLine(QPointF(cx + 5.3, 13.0), QPointF(cx + 5.3, 27.0));
        p.drawLine(QPointF(cx, 33.0), QPointF(cx, 45.0));
        p.setPen(Qt::NoPen);
        if (c.Tie) {
            QPainterPath tie;
            tie.moveTo(cx - 1.0, 12.0);
            tie.lineTo(cx + 1.0, 12.0);
            tie.lineTo(cx + 1.3, 20.0);
            tie.lineTo(cx, 21.5);
            tie.lineTo(cx - 1.3, 20.0);
            tie.closeSubpath();
            p.setBrush(QColor(245, 245, 245));
            QPolygonF collar;
            collar << QPointF(cx - 2.6, 12.0) << QPointF(cx + 2.6, 12.0) << QPointF(cx, 16.0);
            p.drawPolygon(collar);
            p.setBrush(c.Stripe);
            p.drawPath(tie);
        } else {
            // Reflective bands across the chest and the shins.
            p.setBrush(c.Stripe);
            p.drawRect(QRectF(cx - 6.4, 19.0, 12.8, 2.0));
            p.drawRect(QRectF(cx - 5.0, 39.0, 4.4, 1.8));
            p.drawRect(QRectF(cx + 0.6, 39.0, 4.4, 1.8));
        }
        p.setBrush(kSkin);
        p.drawPath(head);
        p.setBrush(c.Headwear);
        p.drawPath(hat);
        if (!c.Helmet) {
            p.setBrush(kGold);
            p.drawRect(QRectF(cx - 4.2, 3.6, 8.4, 0.9));  // the cap's band
        }
    });
}

// ---- Aircraft seen from above, nose up ----

struct AircraftShape {
    double BodyWidth;     // fuselage width
    double WingAt;        // wing root's leading edge, share of the length from the nose
    double RootChord;     // share of the length
    double Sweep;         // how far back the tip's leading edge lies, share of the length
    double TipChord;      // share of the length
    double EngineAt[2];   // engine centres, shares of the half span (0 = no engine)
    double EngineLength;  // share of the length
    double EngineWidth;   // pixels
    double TailSpan;      // share of the span
    QColor Livery;        // fin and cheat line
};

QPainterPath Polygon4(QPointF a, QPointF b, QPointF c, QPointF d) {
    QPainterPath path;
    path.addPolygon(QPolygonF{a, b, c, d});
    path.closeSubpath();
    return path;
}

void DrawAircraft(Surface& target, int w, int h, const AircraftShape& s) {
    const double cx = w / 2.0;
    const double top = 1.0, length = h - 2.0, half = w / 2.0 - 1.0;
    const double bw = s.BodyWidth / 2.0;
    auto at = [&](double share) { return top + share * length; };

    QPainterPath body;
    body.moveTo(cx, top);
    body.cubicTo(cx + bw * 0.9, at(0.02), cx + bw, at(0.08), cx + bw, at(0.14));
    body.lineTo(cx + bw, at(0.72));
    body.lineTo(cx + bw * 0.35, at(1.0));
    body.lineTo(cx - bw * 0.35, at(1.0));
    body.lineTo(cx - bw, at(0.72));
    body.lineTo(cx - bw, at(0.14));
    body.cubicTo(cx - bw, at(0.08), cx - bw * 0.9, at(0.02), cx, top);
    body.closeSubpath();

    QPainterPath wings, tails, engines, intakes;
    const double tailHalf = s.TailSpan * half;
    for (int side : {-1, 1}) {
        const double root = cx + side * bw * 0.8, tip = cx + side * half;
        wings.addPath(Polygon4(QPointF(root, at(s.WingAt)), QPointF(tip, at(s.WingAt + s.Sweep)),
                               QPointF(tip, at(s.WingAt + s.Sweep + s.TipChord)),
                               QPointF(root, at(s.WingAt + s.RootChord))));
        tails.addPath(Polygon4(QPointF(cx + side * bw * 0.5, at(0.80)),
                               QPointF(cx + side * tailHalf, at(0.80 + s.Sweep * 0.55)),
                               QPointF(cx + side * tailHalf, at(0.80 + s.Sweep * 0.55 + 0.06)),
                               QPointF(cx + side * bw * 0.5, at(0.95))));
        for (double share : s.EngineAt) {
            if (share <= 0) continue;
            const double ex = cx + side * (bw + share * (half - bw));
            // On the leading edge at that span, hanging forward of it.
            const double edge = at(s.WingAt + s.Sweep * share);
            const double el = s.EngineLength * length;
            const QRectF pod(ex - s.EngineWidth / 2, edge - el * 0.6, s.EngineWidth, el);
            engines.addRoundedRect(pod, s.EngineWidth / 2.2, s.EngineWidth / 2.2);
            intakes.addEllipse(QRectF(pod.left() + 0.6, pod.top() + 0.2, pod.width() - 1.2, 1.4));
        }
    }
    wings = wings.simplified();
    const QPainterPath shape = body.united(wings).united(tails).united(engines);
    CutOut(target, w, h, shape, kNavy, [&](QPainter& p) {
        p.setBrush(QColor(202, 208, 220));
        p.drawPath(wings);
        p.drawPath(tails);
        // Flap lines along the trailing edges.
        p.setPen(QPen(QColor(150, 158, 176), 0.7));
        p.setBrush(Qt::NoBrush);
        for (int side : {-1, 1}) {
            const double root = cx + side * (bw + 1.0), tip = cx + side * (half - 1.5);
            const double shareAtTip = (half - 1.5 - bw) / half;
            p.drawLine(QPointF(root, at(s.WingAt + s.RootChord) - 1.2),
                       QPointF(tip, at(s.WingAt + s.Sweep * shareAtTip + s.TipChord) - 0.6));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(78, 86, 106));
        p.drawPath(engines);
        p.setBrush(QColor(30, 34, 46));
        p.drawPath(intakes);
        p.setBrush(kWhite);
        p.drawPath(body);
        // The fin seen edge-on, in the livery colour, and the cockpit windows.
        p.setBrush(s.Livery);
        p.drawRect(QRectF(cx - std::max(0.9, bw * 0.35), at(0.74), 2 * std::max(0.9, bw * 0.35), at(1.0) - at(0.74)));
        p.setBrush(kNavy);
        QPainterPath windows;
        windows.moveTo(cx - bw * 0.75, at(0.06));
        windows.quadTo(cx, at(0.03), cx + bw * 0.75, at(0.06));
        windows.lineTo(cx + bw * 0.8, at(0.085));
        windows.quadTo(cx, at(0.06), cx - bw * 0.8, at(0.085));
        windows.closeSubpath();
        p.drawPath(windows);
    });
}

// ---- Compass roses ----

struct RoseColours {
    QColor Light, Dark, NorthLight, NorthDark, Ring, Hub;
};

// One point of the rose: a kite from the centre to radius `reach` in direction `degrees`
// (0 = north, clockwise), split along its axis into a lit and a shaded half.
void RosePoint(QPointF c, double degrees, double reach, double waist, QPainterPath& lit, QPainterPath& shaded) {
    const double a = (degrees - 90) * M_PI / 180;
    const QPointF dir(std::cos(a), std::sin(a));
    const QPointF across(-dir.y(), dir.x());
    const QPointF tip = c + dir * reach;
    const QPointF base = c + dir * (waist * 1.1);
    QPolygonF left{c, tip, base - across * waist};
    QPolygonF right{c, tip, base + across * waist};
    lit.addPolygon(left);
    lit.closeSubpath();
    shaded.addPolygon(right);
    shaded.closeSubpath();
}

void DrawWindRose(Surface& target, const RoseColours& c) {
    const int n = kWindRoseSize;
    const QPointF centre(n / 2.0, n / 2.0);
    const double reach = n / 2.0 - 1.5;
    QPainterPath minorLit, minorShaded, majorLit, majorShaded, northLit, northShaded;
    for (int i = 0; i < 4; ++i) RosePoint(centre, 45 + 90 * i, reach * 0.62, 4.2, minorLit, minorShaded);
    RosePoint(centre, 0, reach, 5.6, northLit, northShaded);
    for (int i = 1; i < 4; ++i) RosePoint(centre, 90 * i, reach, 5.6, majorLit, majorShaded);
    QPainterPath ring;
    ring.addEllipse(centre, reach * 0.70, reach * 0.70);
    ring.addEllipse(centre, reach * 0.70 - 2.6, reach * 0.70 - 2.6);  // odd-even fill: a band
    const QPainterPath shape = ring.united(minorLit).united(minorShaded).united(majorLit).united(majorShaded)
                                   .united(northLit).united(northShaded);
    CutOut(target, n, n, shape, kNavy, [&](QPainter& p) {
        p.setBrush(c.Ring);
        p.drawPath(ring);
        // Ticks on the band every 30 degrees.
        p.setPen(QPen(kNavy, 0.9));
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(centre + d * (reach * 0.70 - 2.6), centre + d * (reach * 0.70));
        }
        p.setPen(Qt::NoPen);
        auto drawPoints = [&](const QPainterPath& lit, const QPainterPath& shaded, const QColor& light,
                              const QColor& dark) {
            p.setBrush(light);
            p.drawPath(lit);
            p.setBrush(dark);
            p.drawPath(shaded);
        };
        drawPoints(minorLit, minorShaded, c.Light, c.Dark);
        drawPoints(majorLit, majorShaded, c.Light, c.Dark);
        drawPoints(northLit, northShaded, c.NorthLight, c.NorthDark);
        // Hairlines between the points' halves keep their shapes apart at this size.
        p.setPen(QPen(kNavy, 0.7));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 8; ++i) {
            const double a = (i * 45 - 90) * M_PI / 180;
            const QPointF d(std::cos(a), std::sin(a));
            p.drawLine(centre, centre + d * (i % 2 ? reach * 0.62 : reach));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(kNavy);
        p.drawPath(Disc(centre, 3.0));
        p.setBrush(c.Hub);
        p.drawPath(Disc(centre, 1.8));
    });
}

}  // namespace

void LoadEmblemPictures() {
    DrawEmblem(SmallLogo[0], {kGold, kNavy, kWhite, kGold});
    DrawEmblem(SmallLogo[1], {kNavy, kGold, kNavy, QColor(196, 40, 36)});

    // Light colours: the figures stand on dark seas and night shadow as well as on land.
    DrawFigure(SmallLogo[4], {QColor(28, 46, 104), QColor(112, 172, 236), QColor(44, 50, 66), QColor(24, 24, 30),
                              QColor(200, 40, 40), false, true});
    DrawFigure(SmallLogo[5], {QColor(250, 250, 250), QColor(246, 128, 30), QColor(226, 112, 24),
                              QColor(40, 40, 44), QColor(236, 240, 246), true, false});

    const QColor teal(0, 128, 150), red(196, 40, 36);
    //                 body  wing  root  sweep tip   engines       long  wide tail  livery
    DrawAircraft(SmallLogo[7], 40, 37, {4.6, 0.36, 0.22, 0.16, 0.08, {0.34, 0}, 0.15, 3.2, 0.36, kGold});
    DrawAircraft(SmallLogo[8], 48, 47, {6.2, 0.34, 0.22, 0.18, 0.08, {0.34, 0}, 0.15, 4.6, 0.34, teal});
    DrawAircraft(SmallLogo[9], 66, 64, {7.6, 0.33, 0.23, 0.20, 0.07, {0.33, 0}, 0.14, 6.2, 0.32, red});
    DrawAircraft(SmallLogo[10], 64, 63, {7.8, 0.32, 0.24, 0.21, 0.07, {0.30, 0.58}, 0.12, 4.8, 0.32, kNavy.lighter(260)});

    DrawWindRose(PWindrose[0], {kGold, kDeepGold, QColor(236, 72, 56), QColor(150, 24, 20), kGold, kWhite});
    DrawWindRose(PWindrose[1], {kWhite, QColor(120, 132, 156), QColor(236, 72, 56), QColor(150, 24, 20),
                                QColor(70, 130, 210), kGold});
}
