// Composition of the world-time scene on the scene surface.
#include "scene/world_scene.h"

#include "core/numbers.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "product/data_file.h"
#include "resources/worldmap.h"
#include "scene/annotations.h"
#include "scene/background.h"
#include "scene/titles.h"
#include "settings/run_mode.h"
#include "settings/settings.h"

namespace {

// Builds the world-time picture on Pbox[5] from a map held in Pbox[4]. RunWorldTimeScene chooses
// and loads the map, reads the clock, draws the caption, copies the map and then adds shadow,
// clocks, annotations, border and logo. MapFrame links the steps: loading sets its bounds and
// Layout, the caption sets TopPixel, and Layout decides which later parts are drawn. Pending
// events are handled between steps, and the scene is given up when that reports false.
constexpr Colour kSceneBlue = RGB(0, 0, 128);
constexpr Colour kCaptionGold = RGB(255, 220, 63);
constexpr Colour kCaptionShadow = RGB(0, 0, 0);
// Used both to create the built-in map and to size a map under a caption, so the built-in one is
// copied unscaled: 1080 rows give 720 in both places.
constexpr double kMapHeightShare = 0.66667;

// The built-in map, drawn to fill the width of the display and two thirds of its height.
void UseBuiltInMap(const Surface& display) {
    CreateSurface(Pbox[4], Width(display), RoundHalfEven(kMapHeightShare * Height(display)));
    DrawBuiltInMap(Pbox[4]);
    MapFrame.Top = int16_t(kBuiltInMapView.Top);
    MapFrame.LatSpan = int16_t(kBuiltInMapView.LatSpan);
    MapFrame.Left = int16_t(kBuiltInMapView.Left);
    MapFrame.LonSpan = int16_t(kBuiltInMapView.LonSpan);
    MapFrame.Projection = 2;
    MapFrame.Layout = 0;
}

// Loads map m of the map list into Pbox[4] and sets the frame from its bounds. A map that
// cannot be loaded gives the built-in map (the name of the failing file stays on show).
void LoadMapFile(const Surface& display, int m) {
    // Set before the bounds are applied, since ApplyMapBounds changes it only for a usable text
    // that begins with "*".
    MapFrame.Projection = 1;
    const QString entry = MediaLists.MapList.value(m);
    CurrentBackground = entry;
    QString folder, name;
    ResolveListEntry(1, entry, folder, name);
    QString bounds;
    bool loaded;
    // A JMP file carries its bounds in its name; for other maps they come from the title, read
    // through the path that loading filled in.
    if (name.right(3).toUpper() == QStringLiteral("JMP")) {
        loaded = LoadPicture(Pbox[4], folder + name);
        bounds = JpegMapBounds(name);
    } else {
        QString path, code;
        loaded = LoadMediaPicture(folder, name, Pbox[4], path);
        ReadMediaTitle(path, code, bounds);
    }
    if (!loaded) {
        UseBuiltInMap(display);
        return;
    }
    ApplyMapBounds(bounds, MapFrame);
}

void DrawCaption(QString& caption, int32_t& captionBottom) {
    caption = WorldTimeCaption();
    double top = TitleFontSize / 4.0;
    if (RunMode == kRunFramed) top += 0.05 * DisplayHeight;
    // Preset because DrawShadowText leaves nextY untouched when no font can be set; the map then
    // still gets a defined top row.
    int32_t nextY = RoundHalfEven(top);
    int16_t status = 0;
    DrawShadowText(Pbox[5], Settings.TitleFont, TitleFontSize, RoundHalfEven(DisplayWidth / 2.0),
                   RoundHalfEven(top), 1, caption, nextY, kCaptionGold, kCaptionShadow, status);
    captionBottom = RoundHalfEven(nextY + TitleFontSize / 3.0);
    MapFrame.TopPixel = captionBottom;
}

// The logo at the bottom left, scaled down when the clock block leaves too little room;
// with no room at all there is no logo.
void DrawCornerLogo(double yc) {
    const int h0 = Height(PAbout);
    if (h0 <= 0) return;
    double scale = 1, q = h0 + 25;
    if (!(DisplayHeight - yc > 50 + h0)) {
        // 50 rows stay free: with 768 rows, yc 600 and a logo 200 high, the scale is (768 - 600 -
        // 50) / 200 = 0.59 and q is 136.
        scale = (DisplayHeight - yc - 50) / h0;
        q = scale * h0 + 18;
    }
    if (scale <= 0) return;
    int32_t qPixels = RoundHalfEven(q);
    PaintLogo(Pbox[5], 25, qPixels, float(scale));
}

}  // namespace

bool RunWorldTimeScene(const Surface& display, int32_t& margin, int32_t& captionBottom,
                       int16_t aircraftIndex, QString& caption) {
    Surface& scene = Pbox[5];
    CreateSurface(scene, Width(display), Height(display));
    SetBackColor(scene, kSceneBlue);
    const QStringList& aircraft = MediaLists.AircraftList;
    const QString entry = aircraftIndex >= 1 && aircraftIndex < aircraft.size() ? aircraft[aircraftIndex] : QString();

    // The map: the Europe map for an airline based in Europe (not on the first world-time
    // scene), else the next map in rotation, else the built-in map.
    MapFrame.Projection = 0;
    const QStringList maps = MediaLists.MapList.mid(1, MediaLists.MapCount);
    // The cheap tests come first, so the data file is read only when the setting is on and the
    // rotation has begun.
    const bool europe = Settings.ShowEMap && MapRotation != 0 &&
                        AirlineBasedInEurope(ProductData.Path, entry);
    const int m = ChooseMapPosition(maps, europe);
    if (m < 1) {
        CurrentBackground = QStringLiteral("Default Map");
        UseBuiltInMap(display);
    } else {
        LoadMapFile(display, m);
    }

    // Must precede DrawCaption, whose text is made from WorldClock.
    ReadWorldClock(WorldTimeNow());
    if (MapFrame.Layout < 1) DrawCaption(caption, captionBottom);
    else MapFrame.TopPixel = 0;
    if (!ProcessPendingEvents()) return false;

    const int width = Width(scene);
    // A map with Layout 1 or more has no caption and fills the scene's whole height from row 0.
    const int height = MapFrame.Layout < 1 ? RoundHalfEven(kMapHeightShare * Height(scene)) : Height(scene);
    SetStretchBltMode(scene, COLORONCOLOR);
    StretchBlt(scene, 0, MapFrame.TopPixel, width, height, Pbox[4], 0, 0, Width(Pbox[4]),
               Height(Pbox[4]), SRCCOPY);
    margin = 0;
    MapFrame.HeightPixels = float(height);

    if (MapFrame.Layout == 0 || (MapFrame.Layout == 1 && Settings.EMapDayNight))
        OverlayNightShadow(scene, width, height);
    // DrawWorldClocks moves yc down past the clock block, and the logo is then fitted into what
    // remains.
    double yc = height + MapFrame.TopPixel + 8;
    if (MapFrame.Layout == 0) DrawWorldClocks(scene, yc, true);
    AnnotateMap(scene, entry, caption);
    if (!ProcessPendingEvents()) return false;
    DrawMapBorder(scene, width, height);
    if (!ProcessPendingEvents()) return false;
    if (DisplayWidth >= 1024 && MapFrame.Layout == 0) DrawCornerLogo(yc);
    return true;
}

void DrawWorldClocks(Surface& surface, double& y, bool marks) {
    int16_t status = 0;
    ApplyFont(surface, QStringLiteral("Arial"), true, status);
    if (status == 1) return;
    surface.FontSize = TitleFontSize / (DisplayWidth < 800 ? 1.6 : 1.4);
    const double a = TextHeight(surface, QStringLiteral("A"));
    const double hours = WorldClockHours();
    surface.FillStyle = FillSolid;
    surface.DrawStyle = DrawInvisible;
    // One step more than there are cities leaves a margin at both sides: 17 cities on 1800 pixels
    // are centred at 100, 200 and so on up to 1700.
    const double step = double(Width(surface)) / (LocationCount + 1);
    double x = 0;
    for (int i = 1; i <= LocationCount; ++i) {
        LocationRecord& place = LocationTable[i];
        // CityTimeText reads CurrentOffset, so it is refreshed first, for the same instant as the
        // caption.
        UpdateOffsetAt(place, WorldClock.Utc);
        const Colour colour = i % 2 ? RGB(255, 0, 0) : RGB(255, 128, 0);
        // Neighbours alternate between two rows of name and time, 2.2 text heights apart, so wide
        // names have more room.
        const double dy = i % 2 ? 0 : 2.2 * a;
        // Copies, because the conversion works in place and the table must keep degrees and
        // minutes.
        float lat = place.Latitude, lon = place.Longitude;
        DegreesMinutesToDegrees(lat, lon);
        double mx = 0, my = 0;
        ProjectToMap(surface, lat, lon, my, mx);
        if (marks) DrawLocationMark(surface, mx, my, colour);
        x += step;
        surface.ForeColor = colour;
        const QString name = place.Name.trimmed();
        const QString time = CityTimeText(hours, i);
        surface.CurrentX = x - TextWidth(surface, name) / 2.0;
        surface.CurrentY = y + dy;
        PrintText(surface, name);
        surface.CurrentX = x - TextWidth(surface, time) / 2.0;
        surface.CurrentY = y + a + dy;
        PrintText(surface, time);
    }
    y += 3.2 * a;

    // The cross-hair on the reference location.
    const Colour red = RGB(255, 0, 0);
    float lat = LocationTable[0].Latitude, lon = LocationTable[0].Longitude;
    DegreesMinutesToDegrees(lat, lon);
    double rx = 0, ry = 0;
    ProjectToMap(surface, lat, lon, ry, rx);
    const int cx = RoundHalfEven(rx), cy = RoundHalfEven(ry);
    // The loop drew with invisible outlines; without this switch the cross-hair's lines would not
    // show, and the transparent fill keeps the circle open.
    surface.DrawStyle = DrawSolid;
    surface.FillStyle = FillTransparent;
    surface.DrawWidth = 1;
    DrawLine(surface, cx - 15, cy, cx + 15, cy, red);
    DrawLine(surface, cx, cy + 15, cx, cy - 15, red);
    surface.DrawWidth = 2;
    DrawCircle(surface, cx, cy, 10, red);
    surface.DrawWidth = 1;
}
