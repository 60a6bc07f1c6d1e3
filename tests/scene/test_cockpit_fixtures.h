// SPDX-License-Identifier: MIT
// Fixtures of the cockpit tests: a background folder with cockpits, companions and skies
// written by the tests, a 1024 x 768 display, and pictures whose pixels are easy to check.
#pragma once
#include "common/fixtures.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "settings/settings.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

inline QColor QColourOf(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline Colour ColourOfPixel(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

inline QByteArray Encoded(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, format, quality);
    return bytes;
}

// A 24-bit bitmap whose size field is its length, with the media trailer behind it when
// title is not null: byte 0 unused, a blank code field of 12, the title in 51.
inline QByteArray BitmapWithTrailer(const QImage& image, const char* title) {
    QByteArray bytes = Encoded(image, "BMP");
    const qint64 size = bytes.size();
    for (int i = 0; i < 4; ++i) bytes[2 + i] = char((size >> (8 * i)) & 255);
    if (title) bytes += QByteArray(13, ' ') + QByteArray(title).leftJustified(51, ' ', true);
    return bytes;
}

// Every pixel tells where it came from: RGB(x mod 256, y mod 256, y / 256 * 16 + tag).
inline Colour NumberedColour(int x, int y, int tag) { return RGB(x & 255, y & 255, (y >> 8) * 16 + tag); }
inline int RowOfNumbered(Colour c) { return GreenOf(c) + (BlueOf(c) >> 4) * 256; }
inline QImage NumberedImage(int w, int h, int tag) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixelColor(x, y, QColourOf(NumberedColour(x, y, tag)));
    return image;
}

inline QImage FilledImage(int w, int h, Colour c) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColourOf(c));
    return image;
}

inline void FillRect(QImage& image, int x, int y, int w, int h, Colour c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) image.setPixelColor(i, j, QColourOf(c));
}

inline Surface SurfaceOf(const QImage& image) {
    Surface s;
    s.Pixels = image.convertToFormat(QImage::Format_RGB32);
    return s;
}

// The settings' folders point at fresh temporary folders, the display is 1024 x 768 and the
// running cycle is current; everything is put back afterwards.
struct CockpitFolders {
    TempFolder back, air, temp;
    SettingsRecord savedSettings = Settings;
    int16_t savedWidth = DisplayWidth, savedHeight = DisplayHeight;
    CockpitFolders() {
        Settings = SettingsRecord();
        Settings.BackFolder = back.folder();
        Settings.BackImage = back.folder();
        Settings.SecondBgPath.clear();
        Settings.AircraftFolder = air.folder();
        Settings.Aircraft = air.folder();
        Settings.SecondAcPath.clear();
        Settings.TempFolder = temp.folder();
        TempFileName = QStringLiteral("ScrTmpCK.tmp");
        SetDisplay(1024, 768);
        QuitRequested = false;
        BeginCycle();
    }
    ~CockpitFolders() {
        Settings = savedSettings;
        DisplayWidth = savedWidth;
        DisplayHeight = savedHeight;
        MediaLists = MediaListsRecord();
        QuitRequested = false;
        BeginCycle();
    }
    static void SetDisplay(int w, int h) {
        CreateSurface(Display, w, h);
        DisplayWidth = int16_t(w);
        DisplayHeight = int16_t(h);
    }
    void Write(const QString& name, const QByteArray& bytes) { WriteFixture(back.file(name), bytes); }
};
