// World-time maps of the sample pack, drawn from the built-in Natural Earth outlines in
// colours of their own: a world bitmap with its bounds in the trailer, a packed copy of it,
// a JPEG in the stretched projection whose name carries its bounds, a map of Europe shown
// over the full height, and a "wtloc.txt" with cities of its own and a starred reference.
#include "draw.h"
#include "registry.h"
#include "szdd.h"

#include "media/packed.h"
#include "platform/surface.h"
#include "resources/worldmap.h"

#include <cstdio>

namespace {

QImage PaintMap(int w, int h, const MapView& view, int gridStep) {
    Surface s;
    if (!CreateSurface(s, w, h)) return QImage();
    DrawLandMap(s, view, RGB(22, 66, 132), RGB(58, 104, 170), RGB(92, 146, 76), gridStep);
    return s.Pixels.convertToFormat(QImage::Format_RGB888);
}

// Name, latitude and longitude (degrees.minutes), standard offset, daylight saving from,
// its offset, to, and after that the place's time zone. The clocks follow the zone's law
// wherever the system knows the zone; the dates are today's switches as near as fixed dates
// come, for a system without it. The first seventeen replace the built-in cities; the star
// marks the default reference.
const char kLocations[] =
    "Honolulu, 21.19, -157.55, -10, , -10, Pacific/Honolulu\r\n"
    "Vancouver, 49.11, -123.1, -8, 11.03, -7, 04.11 America/Vancouver\r\n"
    "Denver, 39.51, -104.4, -7, 11.03, -6, 04.11 America/Denver\r\n"
    "Chicago, 41.59, -87.54, -6, 11.03, -5, 04.11 America/Chicago\r\n"
    "\"Montreal, QC\", 45.28, -73.45, -5, 11.03, -4, 04.11 America/Toronto\r\n"
    "Lima, -12.01, -77.07, -5, , -5, America/Lima\r\n"
    "Sao Paulo, -23.26, -46.28, -3, , -3, America/Sao_Paulo\r\n"
    "Reykjavik, 64.08, -21.56, 0, , 0, Atlantic/Reykjavik\r\n"
    "Lisbon, 38.47, -9.08, 0, 28.03, 1, 28.10 Europe/Lisbon\r\n"
    "Cairo, 30.07, 31.24, 2, 26.04, 3, 30.10 Africa/Cairo\r\n"
    "Nairobi, -1.19, 36.55, 3, , 3, Africa/Nairobi\r\n"
    "Karachi, 24.54, 67.09, 5, , 5, Asia/Karachi\r\n"
    "Singapore, 1.21, 103.59, 8, , 8, Asia/Singapore\r\n"
    "Hong Kong, 22.19, 113.55, 8, , 8, Asia/Hong_Kong\r\n"
    "Seoul, 37.28, 126.26, 9, , 9, Asia/Seoul\r\n"
    "Perth, -31.56, 115.58, 8, , 8, Australia/Perth\r\n"
    "Auckland, -37.01, 174.47, 12, 27.09, 13, 05.04 Pacific/Auckland\r\n"
    "*Hamburg, 53.38, 9.59, 1, 28.03, 2, 28.10 Europe/Berlin\r\n";

void WriteMaps(const QString& back, const QString&) {
    const QByteArray world =
        BitmapBytes(PaintMap(1440, 720, MapView{90, 180, -180, 360, false}, 15)) +
        MediaTrailer(QString(), QStringLiteral("90, 180, -180, 360, 0"));
    WriteSample(back + "WORLD.MAP", world);

    const QByteArray packed = PackSzdd(world, 'P');
    QByteArray check;
    if (!ExpandPacked(packed, check) || check != world) {
        std::fprintf(stderr, "vo-make-samples: packing WORLDPK.MA_ does not expand to its content\n");
        ++SampleWriteFailures;
    } else {
        WriteSample(back + "WORLDPK.MA_", packed);
    }

    // Stretched projection: the picture spans 90 to -90 projected units, about 80 N to 80 S.
    WriteSample(back + "Stretched world#*90,180,-180,360,0.JMP",
                JpegBytes(PaintMap(1600, 800, MapView{90, 180, -180, 360, true}, 15)));

    WriteSample(back + "EUROMAP.MAP",
                BitmapBytes(PaintMap(1400, 800, MapView{72, 40, -25, 70, false}, 5)) +
                    MediaTrailer(QString(), QStringLiteral("72, 40, -25, 70, 1")));

    WriteSample(back + "wtloc.txt", QByteArray(kLocations));
}

}  // namespace

REGISTER_SAMPLE_WRITER(maps, WriteMaps);
