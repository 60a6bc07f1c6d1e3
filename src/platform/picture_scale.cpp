#include "platform/picture_scale.h"

#include "platform/surface.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

void DrawPictureSmooth(Surface& dst, const QRect& to, const Surface& src) {
    if (dst.Pixels.isNull() || src.Pixels.isNull() || to.width() < 1 || to.height() < 1) return;
    const QRect visible = to & dst.Pixels.rect();
    if (visible.isEmpty()) return;
    const double kx = double(Width(src)) / to.width(), ky = double(Height(src)) / to.height();
    // Only the source pixels under the visible part (and a pixel around it for the filter)
    // are scaled: a picture filling the screen and cut at its edges is never resampled
    // whole at its enlarged size.
    const int sx0 = std::max(0, int(std::floor((visible.left() - to.left()) * kx)) - 1);
    const int sy0 = std::max(0, int(std::floor((visible.top() - to.top()) * ky)) - 1);
    const int sx1 = std::min(Width(src), int(std::ceil((visible.right() + 1 - to.left()) * kx)) + 1);
    const int sy1 = std::min(Height(src), int(std::ceil((visible.bottom() + 1 - to.top()) * ky)) + 1);
    const QRect part(sx0, sy0, sx1 - sx0, sy1 - sy0);
    const bool whole = part == src.Pixels.rect();
    // The part's place and size in target pixels.
    const double px = to.left() + sx0 / kx, py = to.top() + sy0 / ky;
    const int pw = std::max(1, int(std::lround(part.width() / kx))), ph = std::max(1, int(std::lround(part.height() / ky)));
    const QImage source = whole ? src.Pixels : src.Pixels.copy(part);
    const QImage scaled = source.scaled(whole ? to.width() : pw, whole ? to.height() : ph, Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    const QPoint at = whole ? to.topLeft() : QPoint(int(std::lround(px)), int(std::lround(py)));
    QPainter painter(&dst.Pixels);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRect(visible);
    painter.drawImage(at, scaled.format() == QImage::Format_RGB32 ? scaled : scaled.convertToFormat(QImage::Format_RGB32));
    painter.end();
    MarkChanged(dst, visible);
}

Colour CalmEdgeColour(const Surface& picture, Qt::Orientation sides) {
    const int w = Width(picture), h = Height(picture);
    if (w < 1 || h < 1) return kDarkNeutral;
    double sum[3] = {0, 0, 0}, squares = 0;
    int64_t n = 0;
    const auto add = [&](int x, int y) {
        const QRgb p = picture.Pixels.pixel(x, y);
        const double c[3] = {double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
        for (int i = 0; i < 3; ++i) sum[i] += c[i];
        squares += (c[0] + c[1] + c[2]) * (c[0] + c[1] + c[2]) / 9.0;
        ++n;
    };
    // At most a few hundred samples along each edge: the colour of a large photo's edge is
    // as well known from them as from every pixel.
    if (sides == Qt::Horizontal) {
        const int step = std::max(1, h / 256);
        for (int y = 0; y < h; y += step) {
            add(0, y);
            add(w - 1, y);
        }
    } else {
        const int step = std::max(1, w / 256);
        for (int x = 0; x < w; x += step) {
            add(x, 0);
            add(x, h - 1);
        }
    }
    const double mean[3] = {sum[0] / n, sum[1] / n, sum[2] / n};
    const double grey = (mean[0] + mean[1] + mean[2]) / 3.0;
    const double spread = std::sqrt(std::max(0.0, squares / n - grey * grey));
    if (spread > 48) return kDarkNeutral;  // a busy edge: any one colour of it would jar
    // A third of the edge's colour over two thirds of the neutral: dark, and of the picture.
    const auto mix = [](double edge, int neutral) { return int(std::lround(edge * 0.35 + neutral * 0.65)); };
    return RGB(mix(mean[0], RedOf(kDarkNeutral)), mix(mean[1], GreenOf(kDarkNeutral)), mix(mean[2], BlueOf(kDarkNeutral)));
}
