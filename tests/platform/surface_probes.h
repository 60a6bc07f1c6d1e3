// SPDX-License-Identifier: MIT
// A widget that counts the paints a surface's View gets, for the presentation tests (the
// pictures and comparisons they use are in common/surfaces.h).
#pragma once
#include "common/surfaces.h"
#include "platform/events.h"
#include "platform/surface.h"

#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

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
