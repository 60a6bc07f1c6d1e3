// SPDX-License-Identifier: MIT
#include "platform/picture_scale.h"

#include "platform/presentation.h"
#include "platform/surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The source pixels one target pixel takes, with their weights (summing to 1).
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// For the target pixels [from, from + count) of an axis on which `target` pixels show
// `source` ones: the area each target pixel covers when shrinking (a box filter: every
// source pixel weighs by how much of it lies under the target pixel), the two nearest
// source pixels by distance when enlarging (bilinear).
std::vector<Taps> AxisTaps(int source, int target, int from, int count) {
    std::vector<Taps> taps(size_t(std::max(count, 0)));
    const double k = double(source) / target;
    for (int i = 0; i < count; ++i) {
        Taps& t = taps[size_t(i)];
        const int x = from + i;
        if (k > 1) {
            const double begin = x * k, end = (x + 1) * k;
            t.first = std::clamp(int(std::floor(begin)), 0, source - 1);
            const int last = std::clamp(int(std::ceil(end)) - 1, t.first, source - 1);
            for (int j = t.first; j <= last; ++j)
                t.weights.push_back(float((std::min(end, j + 1.0) - std::max(begin, double(j))) / k));
        } else {
            const double centre = std::clamp((x + 0.5) * k - 0.5, 0.0, double(source - 1));
            t.first = std::min(int(centre), std::max(source - 2, 0));
            const float right = float(centre - t.first);
            t.weights = source > 1 ? std::vector<float>{1 - right, right} : std::vector<float>{1};
        }
    }
    return taps;
}

}  // namespace

void DrawPictureSmooth(Surface& dst, const QRect& to, const Surface& src) {
    if (dst.Pixels.isNull() || src.Pixels.isNull() || to.width() < 1 || to.height() < 1) return;
    const QRect visible = to & dst.Pixels.rect();
    if (visible.isEmpty()) return;
    const QImage source = src.Pixels.format() == QImage::Format_RGB32 ? src.Pixels
                                                                       : src.Pixels.convertToFormat(QImage::Format_RGB32);
    const int sw = source.width(), sh = source.height();
    // Only the target pixels that are visible are computed: a picture filling the screen
    // and cut at its edges is never resampled whole at its enlarged size. One thread, no
    // pool: the show keeps the threads and descriptors it starts with.
    const std::vector<Taps> columns = AxisTaps(sw, to.width(), visible.left() - to.left(), visible.width());
    const std::vector<Taps> rows = AxisTaps(sh, to.height(), visible.top() - to.top(), visible.height());
    const int c0 = columns.front().first;
    const int c1 = columns.back().first + int(columns.back().weights.size());
    // The rows are worked on as bytes (blue, green, red, filler of each pixel): one plain
    // loop over contiguous values per source row, which the compiler widens.
    const size_t width = size_t(c1 - c0) * 4;
    std::vector<float> line(width);
    QImage& out = dst.Pixels;
    out.bits();  // detached before the rows are written
    for (int r = 0; r < visible.height(); ++r) {
        // The source rows under this target row, weighed into one line of the columns needed.
        std::fill(line.begin(), line.end(), 0.0f);
        const Taps& rt = rows[size_t(r)];
        for (size_t k = 0; k < rt.weights.size(); ++k) {
            const uint8_t* in = source.constScanLine(rt.first + int(k)) + size_t(c0) * 4;
            const float w = rt.weights[k];
            for (size_t i = 0; i < width; ++i) line[i] += w * float(in[i]);
        }
        uint8_t* target = out.scanLine(visible.top() + r) + size_t(visible.left()) * 4;
        for (int c = 0; c < visible.width(); ++c) {
            const Taps& ct = columns[size_t(c)];
            float sum[4] = {0, 0, 0, 0};
            const float* p = &line[size_t(ct.first - c0) * 4];
            for (size_t k = 0; k < ct.weights.size(); ++k, p += 4)
                for (int ch = 0; ch < 4; ++ch) sum[ch] += ct.weights[k] * p[ch];
            for (int ch = 0; ch < 4; ++ch) target[size_t(c) * 4 + size_t(ch)] = uint8_t(std::clamp(int(sum[ch] + 0.5f), 0, 255));
            target[size_t(c) * 4 + (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? 3 : 0)] = 255;  // opaque, as every surface
        }
    }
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
