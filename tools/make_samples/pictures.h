// SPDX-License-Identifier: MIT
// Pictures painted by one writer and used by another (the packed copies).
#pragma once
#include <QColor>
#include <QImage>
#include <QString>

// Backgrounds.
QImage PaintGlacier(int w, int h);
QImage PaintCanyon(int w, int h);  // rendered from a terrain (canyon.cpp)

// Aircraft side views of the models of the product tables (model code, e.g. "V20"; see
// aircraft.cpp for the shapes).
struct Livery {
    QString airline;   // three-letter code
    QString name;      // painted on the fuselage
    QColor body, belly, cheat, tail, accent;
};
const Livery& LiveryOf(const QString& airline);
// The picture for a path code (letter + digit, or "XX"): facing the way the path flies, on
// the key colour background (the colour of its top-left pixel).
QImage PaintAircraft(const QString& model, const Livery& livery, const QString& pathCode);
