// Small pieces the surface tests share: a picture whose pixels tell where they came from,
// a pixel-by-pixel comparison, and a widget that counts the paints a surface's View gets.
#pragma once
#include "platform/events.h"
#include "platform/surface.h"

#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

// A surface whose every pixel tells where it came from: RGB(x, y, tag).
inline Surface Numbered(int w, int h, int tag) {
    Surface s;
    CreateSurface(s, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(s, x, y, RGB(x, y, tag));
    return s;
}

inline bool SamePixels(const Surface& a, const Surface& b) {
    if (Width(a) != Width(b) || Height(a) != Height(b)) return false;
    for (int y = 0; y < Height(a); ++y)
        for (int x = 0; x < Width(a); ++x)
            if (GetPixel(a, x, y) != GetPixel(b, x, y)) return false;
    return true;
}

// Counts its paints and what they covered.
struct PaintProbe : QWidget {
    int paints = 0;
    QRegion painted;
    void paintEvent(QPaintEvent* e) override {
        ++paints;
        painted += e->region();
    }
};

// Shows `probe` at w x h, makes `s` a surface of sw x sh presenting on it, and counts the
// probe's paints from here on.
inline void PresentOnProbe(PaintProbe& probe, int w, int h, Surface& s, int sw, int sh) {
    probe.resize(w, h);
    probe.show();
    ProcessPendingEvents();
    CreateSurface(s, sw, sh);
    s.View = &probe;
    probe.paints = 0;
    probe.painted = QRegion();
}
