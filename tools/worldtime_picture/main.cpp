// vo-worldtime-picture: the world-time scene of the show, drawn once into a picture file,
// for a desktop background or a quick look at the map.
//
//   vo-worldtime-picture [-geometry WxH] [-map FILE] OUTPUT
//
// The scene is that of the show at this moment: the built-in world map (or FILE, a map
// picture whose name or trailer gives its bounds, as in a map folder) with the night side
// shaded, the caption, the cities' clocks, the cross-hair on the reference location and the
// logo. The reference location is the one the show's settings keep. The format follows the
// name of OUTPUT (PNG, JPEG, BMP, PPM; PNG for any other name).
// Qt's X11 interface names a type Display; ours is the visible picture. The type is only
// named in a declaration there, so it can go by another name in this file.
#define Display X11Display
#include <QGuiApplication>
#undef Display

#include "host/show.h"
#include "media/catalogue.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "resources/builtin_pictures.h"
#include "resources/emblems.h"
#include "resources/worldmap.h"
#include "settings/settings.h"
#include "settings/location_store.h"
#include "worldtime/locations.h"
#include "scene/world_scene.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace {

int Usage(const char* message) {
    if (message) std::fprintf(stderr, "vo-worldtime-picture: %s\n", message);
    std::fprintf(stderr, "usage: vo-worldtime-picture [-geometry WxH] [-map FILE] OUTPUT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing is shown: the picture is drawn off screen, with or without a desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int width = 1920, height = 1080;
    QString map, output;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QLatin1String("-geometry") || a == QLatin1String("--geometry")) && i + 1 < args.size()) {
            const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(args[++i]);
            if (!m.hasMatch()) return Usage("the geometry is WIDTHxHEIGHT, for example 1920x1080");
            width = m.captured(1).toInt();
            height = m.captured(2).toInt();
            if (width < 64 || height < 48 || width > 16384 || height > 16384)
                return Usage("the picture must be between 64x48 and 16384x16384 pixels");
        } else if ((a == QLatin1String("-map") || a == QLatin1String("--map")) && i + 1 < args.size()) {
            map = args[++i];
        } else if (a.startsWith(QLatin1Char('-')) || !output.isEmpty()) {
            return Usage(nullptr);
        } else {
            output = a;
        }
    }
    if (output.isEmpty()) return Usage("no output file named");
    if (!map.isEmpty() && !QFileInfo(map).isFile()) {
        std::fprintf(stderr, "vo-worldtime-picture: no map picture at %s\n", qPrintable(map));
        return 1;
    }

    Settings = SettingsRecord{};
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
    LoadStoredReferenceLocation();
    ResetClockLocation();
    LoadBuiltInPictures();
    LoadEmblemPictures();
    LoadBuiltInMap();

    if (!CreateSurface(Display, width, height)) {
        std::fprintf(stderr, "vo-worldtime-picture: not enough memory for %dx%d\n", width, height);
        return 1;
    }
    DisplayWidth = int16_t(width);
    DisplayHeight = int16_t(height);
    TitleFontSize = TitleFontSizeFor(width, TwipsPerPixelX, true);
    MediaLists = MediaListsRecord();
    MediaLists.MapList = QStringList{QString()};
    if (!map.isEmpty()) {
        // A map list entry: the name in the main background folder ("A").
        const QFileInfo file(map);
        Settings.BackFolder = file.absolutePath();
        MediaLists.MapList << file.fileName() + QLatin1Char('A');
        MediaLists.MapCount = 1;
    }
    BeginCycle();
    int32_t margin = 0, bottom = 0;
    QString caption;
    if (!RunWorldTimeScene(Display, margin, bottom, 0, caption)) {
        std::fprintf(stderr, "vo-worldtime-picture: the scene could not be drawn\n");
        return 1;
    }
    if (!SavePicture(Pbox[5], output)) {
        std::fprintf(stderr, "vo-worldtime-picture: could not write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
