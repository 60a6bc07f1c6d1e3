// SPDX-License-Identifier: MIT
// The composition of a cockpit scene on a full-HD display, which must fit well inside the
// three-second minimum of a scene: a 1024 x 768 bitmap cockpit with a sky file, a 1280 x 960
// JPEG cockpit with its companion and a sky slice, and a cockpit that is its own sky. Each
// loads its pictures, stretches the cockpit, builds its display-sized sprite and mask and
// paints the sky under it.
//
//   bench_cockpit
#define Display X11Display
#include <QApplication>
#undef Display

#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "scene/cockpit.h"
#include "settings/settings.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "common/offscreen_main.h"

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 88);
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// A grey frame with a wide windscreen in colour c, noise enough to make the JPEG realistic.
QImage Deck(int w, int h, QColor glass) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(80 + (x * 7 + y * 3) % 40, 84 + (x + y) % 30, 96));
    QPainter p(&image);
    p.fillRect(QRect(w / 20, h / 8, w * 9 / 10, h * 3 / 8), glass);
    p.fillRect(QRect(w / 2 - w / 40, h / 8, w / 20, h * 3 / 8), QColor(90, 90, 96));
    p.end();
    return image;
}

struct Pack {
    QTemporaryDir dir;
    Pack() {
        const QString f = dir.path() + "/";
        QImage bitmap = Deck(1024, 768, QColor(0, 255, 0));
        bitmap.setPixel(0, 0, qRgb(0, 255, 0));
        QByteArray bmp = Encoded(bitmap.convertToFormat(QImage::Format_RGB888), "BMP");
        bmp += QByteArray(13, ' ') + QByteArray("0094    0386").leftJustified(51, ' ');
        Write(f + "LK20DECK.CPT", bmp);
        Write(f + "Deck#120-480.JCP", Encoded(Deck(1280, 960, QColor(40, 50, 70)), "JPEG"));
        QImage companion(1280, 960, QImage::Format_RGB32);
        companion.fill(Qt::white);
        QPainter(&companion).fillRect(QRect(64, 120, 1152, 360), QColor(255, 0, 255));
        Write(f + "Deck#120-480.gif", Encoded(companion, "PNG"));
        Write(f + "Own##.JCP", Encoded(Deck(1280, 960, QColor(120, 170, 220)), "JPEG"));
        Write(f + "Own##.gif", Encoded(companion, "PNG"));
        Write(f + "CLEAR.SKY", Encoded(Deck(1280, 400, QColor(90, 150, 230)), "JPEG"));
        Write(f + "XXSKYTALL.BMP", Encoded(Deck(640, 1000, QColor(200, 120, 100)).convertToFormat(QImage::Format_RGB888), "BMP"));
    }
};

void BM_ComposeCockpitScene(benchmark::State& state) {
    static Pack pack;
    Settings.BackFolder = pack.dir.path() + "/";
    Settings.SecondBgPath.clear();
    DisplayWidth = 1920;
    DisplayHeight = 1080;
    CreateSurface(Display, 1920, 1080);
    const char* cockpits[] = {"LK20DECK.CPTA", "Deck#120-480.JCPA", "Own##.JCPA"};
    const char* skies[] = {"CLEAR.SKYA", "XXSKYTALL.BMPA", "Own##.JCPA"};
    const QString cockpit = cockpits[state.range(0)], sky = skies[state.range(0)];
    BeginCycle();
    for (auto _ : state) {
        int16_t top = 0, horizon = 0, bottom = 0;
        bool loaded = false;
        PrepareCockpit(cockpit, top, horizon, bottom, loaded);
        if (!loaded) {
            state.SkipWithError("cockpit not loaded");
            return;
        }
        if (state.range(0) == 2) top = 0, bottom = 1080;
        PaintSkyBand(sky, top, bottom);
    }
    state.SetLabel(cockpit.toStdString() + " with " + sky.toStdString());
}
BENCHMARK(BM_ComposeCockpitScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

int main(int argc, char** argv) { return RunOffscreenBenchmarks(argc, argv); }
