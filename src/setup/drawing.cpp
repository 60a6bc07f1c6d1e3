// SPDX-License-Identifier: MIT
// The drawn tabs and card frames of the setup dialog: lines of whole screen pixels in the
// 3-D colours of the dialog's palette, so that they stay crisp on a scaled screen.
#include "setup/drawing.h"

#include "setup/setup_form.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// 3-D colours of the dialog's palette.
struct Bevel {
    QColor Highlight, Face, Shadow, DarkShadow, Text;
};

Bevel BevelOf(const QWidget* w) {
    const QPalette& p = w->palette();
    return {p.color(QPalette::Light), p.color(QPalette::Button), p.color(QPalette::Dark),
            p.color(QPalette::Shadow), p.color(QPalette::ButtonText)};
}

// A canvas in the widget's pixel units, made of as many screen pixels as the screen has, so
// that lines stay crisp on a scaled screen: every pixel unit covers whole screen pixels.
struct Canvas {
    QPixmap Pixmap;
    double Ratio = 1;
    int X(int x) const { return int(std::lround(x * Ratio)); }
};

Canvas MakeCanvas(const QWidget* w) {
    Canvas c;
    c.Ratio = std::max(1.0, w->devicePixelRatioF());
    c.Pixmap = QPixmap(c.X(w->width()), c.X(w->height()));
    c.Pixmap.setDevicePixelRatio(c.Ratio);
    return c;
}

// The pixels (x1..x2, y1..y2), both ends included, in pixel units.
void FillPixels(QPainter& p, const Canvas& c, int x1, int y1, int x2, int y2, const QColor& colour) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const double r = c.Ratio;
    p.fillRect(QRectF(c.X(x1) / r, c.X(y1) / r, (c.X(x2 + 1) - c.X(x1)) / r, (c.X(y2 + 1) - c.X(y1)) / r),
               colour);
}

// A horizontal or vertical line from (x1, y1) towards (x2, y2), the end point left out as a
// line of the drawing surface does.
void Line(QPainter& p, const Canvas& c, int x1, int y1, int x2, int y2, const QColor& colour) {
    if (x1 == x2) {
        if (y1 == y2) return;
        FillPixels(p, c, x1, y1, x1, y2 > y1 ? y2 - 1 : y2 + 1, colour);
    } else {
        FillPixels(p, c, x1, y1, x2 > x1 ? x2 - 1 : x2 + 1, y1, colour);
    }
}

}  // namespace

void DrawTab(SetupForm& f, int index) {
    QLabel* tab = f.PTab[index];
    Canvas c = MakeCanvas(tab);
    const Bevel b = BevelOf(f.Window);
    const int w = tab->width() - 1, h = tab->height() - 1;
    QPainter p(&c.Pixmap);
    FillPixels(p, c, 0, 0, w, h, b.Highlight);
    Line(p, c, 0, index == 0 ? h : h - 2, 0, 0, b.DarkShadow);
    Line(p, c, 0, 0, w, 0, b.DarkShadow);
    Line(p, c, w, 0, w, index == 4 ? h + 1 : h - 1, b.DarkShadow);
    Line(p, c, w - 1, 1, w - 1, index == 4 ? h + 1 : h, b.Shadow);
    Line(p, c, w - 2, 2, w - 2, h + 1, b.Shadow);
    FillPixels(p, c, 3, 3, w - 3, h, b.Face);
    const bool bold = index == f.CurrentTab;
    QFont font = f.Window->font();
    font.setBold(bold);
    p.setFont(font);
    p.setPen(b.Text);
    p.drawText(QPointF(9, 5 + QFontMetricsF(font).ascent()), f.TabCaptions[index]);
    p.end();
    tab->setPixmap(c.Pixmap);
    tab->setProperty("caption", f.TabCaptions[index]);
    tab->setProperty("bold", bold);
}

void DrawCard(SetupForm& f, int index) {
    QLabel* frame = f.CardFrame[index];
    Canvas c = MakeCanvas(frame);
    const Bevel b = BevelOf(f.Window);
    const int w = frame->width() - 1, h = frame->height() - 1;
    QPainter p(&c.Pixmap);
    FillPixels(p, c, 0, 0, w, h, b.Face);
    Line(p, c, 0, h, 0, 0, b.DarkShadow);
    Line(p, c, 0, 0, w, 0, b.DarkShadow);
    Line(p, c, 1, h, 1, 1, b.Highlight);
    Line(p, c, 1, 1, w, 1, b.Highlight);
    Line(p, c, 2, h, 2, 2, b.Highlight);
    Line(p, c, 2, 2, w, 2, b.Highlight);
    Line(p, c, 1, h - 1, w - 1, h - 1, b.Shadow);
    Line(p, c, w - 1, h - 1, w - 1, 0, b.Shadow);
    Line(p, c, 2, h - 2, w - 2, h - 2, b.Shadow);
    Line(p, c, w - 2, h - 2, w - 2, 1, b.Shadow);
    Line(p, c, 0, h, w, h, b.DarkShadow);
    Line(p, c, w, h, w, -1, b.DarkShadow);
    p.end();
    frame->setPixmap(c.Pixmap);
}
