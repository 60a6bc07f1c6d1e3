// SPDX-License-Identifier: MIT
// A photograph-like picture for the benchmarks that load backgrounds: an evening sky over
// a few hundred flat blocks, which JPEG compresses as it does a real photo.
#pragma once
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

inline QImage BenchPhoto(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(40, 80, 160));
    sky.setColorAt(1, QColor(230, 180, 120));
    p.fillRect(image.rect(), sky);
    for (int i = 0; i < 400; ++i)
        p.fillRect(QRect((i * 997) % w, h * 3 / 5 + (i * 431) % (h * 2 / 5), 60 + i % 90, 40 + i % 70),
                   QColor((i * 37) & 255, (i * 91) & 255, (i * 53) & 255));
    p.end();
    return image;
}
