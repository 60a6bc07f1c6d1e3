// SPDX-License-Identifier: MIT
// Composition of the world-time scene on the scene surface.
#include "scene/world_scene.h"

#include "core/numbers.h"
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/picture_load.h"
#include "platform/show_surfaces.h"
#include "product/data_file.h"
#include "resources/builtin_pictures.h"
#include "resources/emblems.h"
#include "resources/worldmap.h"
#include "scene/annotations.h"
#include "scene/background.h"
#include "scene/titles.h"
#include "settings/location_store.h"
#include "settings/run_mode.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Colour kSceneBlue = RGB(0, 0, 128);
constexpr Colour kCaptionGold = RGB(255, 220, 63);
constexpr Colour kCaptionShadow = RGB(0, 0, 0);
constexpr double kMapHeightShare = 0.66667;
// The built-in map is drawn at any size; at two to one it looks as it was drawn.
constexpr double kBuiltInMapAspect = 2.0;
// How far a map may be stretched from its own proportions before bands take up the rest.
constexpr double kMapStretch = 1.25;
// The largest share of the screen's height the clock block may take.
constexpr double kClockShare = 0.24;
constexpr int kMostClockRows = 6;

// The built-in map, drawn at the size the layout gives it.
void UseBuiltInMap(int width, int height) {
    CreateSurface(Pbox[kLoadSurface], std::max(width, 1), std::max(height, 1));
    DrawBuiltInMap(Pbox[kLoadSurface]);
    MapFrame.Top = int16_t(kBuiltInMapView.Top);
    MapFrame.LatSpan = int16_t(kBuiltInMapView.LatSpan);
    MapFrame.Left = int16_t(kBuiltInMapView.Left);
    MapFrame.LonSpan = int16_t(kBuiltInMapView.LonSpan);
    MapFrame.Projection = 2;
    MapFrame.Layout = 0;
}

// Loads map m of the map list into Pbox[kLoadSurface] and sets the frame from its bounds. False when
// it cannot be loaded (the name of the failing file stays on show).
bool LoadMapFile(int m) {
    MapFrame.Projection = 1;
    const QString entry = MediaLists.MapList.value(m);
    CurrentBackground = entry;
    QString folder, name;
    ResolveListEntry(1, entry, folder, name);
    QString bounds;
    bool loaded;
    if (name.right(3).toUpper() == QStringLiteral("JMP")) {
        loaded = LoadPicture(Pbox[kLoadSurface], folder + name);
        bounds = JpegMapBounds(name);
    } else {
        QString path, code;
        loaded = LoadMediaPicture(folder, name, Pbox[kLoadSurface], path);
        ReadMediaTitle(path, code, bounds);
    }
    if (!loaded || Width(Pbox[kLoadSurface]) <= 0 || Height(Pbox[kLoadSurface]) <= 0) return false;
    ApplyMapBounds(bounds, MapFrame);
    return true;
}

// The clock font's largest size: that of the title (which follows the width), smaller on a
// screen wider than 16:9 and larger on a portrait one, as a 16:9 screen of the same area has it.
double LargestClockSize(int width, int height) {
    const double size = TitleFontSize / (DisplayWidth < 800 ? 1.6 : 1.4);
    if (width <= 0 || height <= 0) return size;
    return size * std::clamp(std::sqrt(height * 16.0 / 9.0 / width), 0.5, width >= height ? 1.0 : 2.0);
}

struct ClockTexts {
    std::vector<QString> Names, Times;
};

ClockTexts ReadClockTexts() {
    ClockTexts t;
    const double hours = WorldClockHours();
    for (int i = 1; i <= LocationCount; ++i) {
        UpdateOffsetAt(LocationTable[i], WorldClock.Utc);
        t.Names.push_back(LocationTable[i].Name.trimmed());
        t.Times.push_back(CityTimeText(hours, i));
    }
    return t;
}

// Rows of the clock block taken by `rows` rows of clocks, in lines of text.
double ClockBlockLines(int rows) { return (rows - 1) * 2.2 + 2.1; }

// Centre across the screen and row of clock i (from 0) of `count` with `rows` rows: two
// staggered rows share the width in steps of width / (count + 1); more rows make a grid of
// equal cells.
void ClockSpot(int i, int count, int rows, int width, double& x, int& row) {
    if (rows <= 2) {
        x = double(width) * (i + 1) / (count + 1);
        row = i % 2;
        return;
    }
    const int columns = (count + rows - 1) / rows;
    x = (i % columns + 0.5) * width / columns;
    row = i / columns;
}

// The largest size at which no clock's text reaches its row neighbour's (a gap of a tenth
// of their distance kept) or the screen's sides, from the widths measured at size `probe`.
double SizeByWidth(const std::vector<double>& widths, double probe, int rows, int width) {
    const int count = int(widths.size());
    double size = 1e9;
    for (int i = 0; i < count; ++i) {
        double x = 0, nx = 0;
        int row = 0, nrow = 0;
        ClockSpot(i, count, rows, width, x, row);
        const double half = std::max(widths[size_t(i)], 1.0) / 2;
        size = std::min(size, probe * 0.97 * std::min(x, width - x) / half);
        for (int j = i + 1; j < count; ++j) {
            ClockSpot(j, count, rows, width, nx, nrow);
            if (nrow != row) continue;
            size = std::min(size, probe * 0.9 * (nx - x) / (half + std::max(widths[size_t(j)], 1.0) / 2));
            break;
        }
    }
    return size;
}

std::vector<double> ClockWidths(Surface& surface, const ClockTexts& t) {
    std::vector<double> widths;
    for (size_t i = 0; i < t.Names.size(); ++i)
        widths.push_back(std::max(TextWidth(surface, t.Names[i]), TextWidth(surface, t.Times[i])));
    return widths;
}

void PlaceClocks(Surface& surface, const ClockTexts& t, WorldLayoutRecord& l, int width) {
    const int count = int(t.Names.size());
    const std::vector<double> widths = ClockWidths(surface, t);
    l.ClockCentres.clear();
    l.ClockBoxes.clear();
    for (int i = 0; i < count; ++i) {
        double x = 0;
        int row = 0;
        ClockSpot(i, count, l.ClockRows, width, x, row);
        const double y = l.ClockTop + row * 2.2 * l.ClockLine;
        const double w = widths[size_t(i)];
        l.ClockCentres.emplace_back(x, y);
        l.ClockBoxes.emplace_back(x - w / 2.0, y, w, 2 * l.ClockLine);
    }
    l.ClockBottom = l.ClockTop + ClockBlockLines(l.ClockRows) * l.ClockLine;
}

// The clock font and rows for a screen `width` wide whose clock block may be `room` high:
// two staggered rows, or a grid of more rows where that gives a clearly larger font.
void ChooseClockFont(Surface& surface, const ClockTexts& t, WorldLayoutRecord& l, int width, int height,
                     double room) {
    constexpr double kProbe = 20;
    surface.FontSize = kProbe;
    const std::vector<double> widths = ClockWidths(surface, t);
    const double line = std::max(1, TextHeight(surface, QStringLiteral("A")));
    const double largest = LargestClockSize(width, height);
    l.ClockSize = 0;
    for (int rows = 2; rows <= kMostClockRows; ++rows) {
        const double byWidth = SizeByWidth(widths, kProbe, rows, width);
        const double byHeight = kProbe * room / (ClockBlockLines(rows) * line);
        const double size = std::min({largest, byWidth, byHeight});
        if (size > l.ClockSize * (rows == 2 ? 1.0 : 1.2)) {
            l.ClockSize = size;
            l.ClockRows = rows;
        }
        if (size >= largest) break;
    }
    l.ClockSize = std::max(l.ClockSize, 1.0);
    // Text does not grow quite in step with the size: shrink until every text fits.
    for (int i = 0; i < 12; ++i) {
        surface.FontSize = l.ClockSize;
        if (SizeByWidth(ClockWidths(surface, t), l.ClockSize, l.ClockRows, width) >= l.ClockSize) break;
        l.ClockSize *= 0.95;
    }
    surface.FontSize = l.ClockSize;
    l.ClockLine = TextHeight(surface, QStringLiteral("A"));
}

// The caption's size: the title size, smaller where the screen is wide and low or where
// the caption would not fit across it, larger on a portrait screen.
double CaptionSizeFor(Surface& surface, const QString& caption, int width, int height) {
    int16_t status = 0;
    ApplyFont(surface, Settings.TitleFont, false, status);
    const double shape = std::sqrt(height * 16.0 / 9.0 / std::max(width, 1));
    double size = TitleFontSize * std::clamp(shape, 0.5, width >= height ? 1.0 : 1.6);
    surface.FontSize = size;
    for (int i = 0; i < 20 && TextWidth(surface, caption) > 0.95 * width; ++i) surface.FontSize = size *= 0.93;
    return size;
}

// Halves the brightness of rows top to bottom - 1 of the surface: a band over the map in
// which the caption or the clocks stay readable while the map still shows through.
void DimBand(Surface& surface, int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, Height(surface));
    for (int y = top; y < bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface.Pixels.scanLine(y));
        for (int x = 0; x < Width(surface); ++x) row[x] = 0xFF000000u | ((row[x] >> 1) & 0x7F7F7Fu);
    }
}

void DrawCaption(const QString& caption) {
    int16_t status = 0;
    int32_t nextY = 0;
    DrawShadowText(Pbox[kSceneSurface], Settings.TitleFont, WorldLayout.CaptionSize, RoundHalfEven(DisplayWidth / 2.0),
                   RoundHalfEven(WorldLayout.CaptionTop), 1, caption, nextY, kCaptionGold, kCaptionShadow, status);
}

// The logo at the bottom left, scaled down when the clock block leaves too little room;
// with no room at all there is no logo.
void DrawCornerLogo(double yc) {
    const int h0 = Height(PAbout);
    if (h0 <= 0) return;
    double scale = 1, q = h0 + 25;
    if (!(DisplayHeight - yc > 50 + h0)) {
        scale = (DisplayHeight - yc - 50) / h0;
        q = scale * h0 + 18;
    }
    if (scale <= 0) return;
    int32_t qPixels = RoundHalfEven(q);
    PaintLogo(Pbox[kSceneSurface], 25, qPixels, float(scale));
}

void UseLayoutForMapFrame(const WorldLayoutRecord& l) {
    MapFrame.TopPixel = l.MapTop;
    MapFrame.LeftPixel = l.MapLeft;
    MapFrame.WidthPixels = float(l.MapWidth);
    MapFrame.HeightPixels = float(l.MapHeight);
    MapFrame.Scale = l.Scale;
}

}  // namespace

WorldLayoutRecord WorldLayout;

WorldLayoutRecord PlanWorldLayout(Surface& surface, double mapAspect, bool fullHeight, const QString& captionText) {
    WorldLayoutRecord l;
    l.FullHeight = fullHeight;
    const int width = Width(surface), height = Height(surface);
    if (!(mapAspect > 0.05 && mapAspect < 50)) mapAspect = kBuiltInMapAspect;

    l.CaptionSize = CaptionSizeFor(surface, captionText, width, height);
    l.CaptionTop = l.CaptionSize / 4.0;
    if (RunMode == kRunFramed) l.CaptionTop += 0.05 * height;
    const double captionLine = TextHeight(surface, captionText.isEmpty() ? QStringLiteral("A") : captionText);
    l.CaptionBottom = RoundHalfEven(RoundHalfEven(l.CaptionTop) + captionLine + l.CaptionSize / 3.0);

    const ClockTexts texts = ReadClockTexts();
    int16_t status = 0;
    ApplyFont(surface, QStringLiteral("Arial"), true, status);
    // The scene's title goes under a rule in the lower right after the scene is composed:
    // the clocks stay above the rule.
    l.TitleRoom = Settings.ShowBackName != 0 && RunMode != kRunFramed
                      ? TitleFontSize * 2.5 * 15.0 / (TwipsPerPixelY > 0 ? TwipsPerPixelY : 15.0) + 4
                      : 0.0;
    const double room =
        std::min(kClockShare * height, std::max(0.0, height - l.CaptionBottom - l.TitleRoom - 0.3 * height));
    ChooseClockFont(surface, texts, l, width, height, room);
    const double block = ClockBlockLines(l.ClockRows) * l.ClockLine;

    // The map: two thirds of the height under the caption, or the whole screen for a
    // full-height map; never stretched more than kMapStretch from its own proportions.
    double top, mapHeight;
    if (fullHeight) {
        top = 0;
        mapHeight = height;
    } else {
        top = l.CaptionBottom;
        mapHeight = std::min(kMapHeightShare * height, height - top - 8 - block - l.TitleRoom);
    }
    mapHeight = std::max(1.0, std::min(mapHeight, kMapStretch * width / mapAspect));
    double mapWidth = std::min(double(width), kMapStretch * mapAspect * mapHeight);

    // A screen taller than the parts need: the parts move to its middle, the logo's room kept.
    double shift = 0;
    if (!fullHeight) {
        const double logo = width >= 1024 ? Height(PAbout) + 50.0 : 0.0;
        const double spare = height - (top + mapHeight + 8 + block + std::max(logo, l.TitleRoom));
        if (spare > 0.15 * height) shift = spare / 2;
    } else {
        shift = (height - mapHeight) / 2;
    }
    l.CaptionTop += fullHeight ? 0 : shift;
    l.CaptionBottom += RoundHalfEven(fullHeight ? 0 : shift);
    l.MapTop = RoundHalfEven(top + shift);
    l.MapHeight = RoundHalfEven(mapHeight);
    l.MapWidth = RoundHalfEven(mapWidth);
    l.MapLeft = RoundHalfEven((width - mapWidth) / 2);
    l.ClockTop = fullHeight ? height - l.TitleRoom - block - 0.3 * l.ClockLine : l.MapTop + l.MapHeight + 8;
    surface.FontSize = l.ClockSize;
    PlaceClocks(surface, texts, l, width);

    const int viewTop = fullHeight ? std::max(l.MapTop, l.CaptionBottom) : l.MapTop;
    const int viewBottom = fullHeight ? std::min(l.MapTop + l.MapHeight, RoundHalfEven(l.ClockTop - 0.2 * l.ClockLine))
                                      : l.MapTop + l.MapHeight;
    l.MapView = QRect(l.MapLeft, viewTop, l.MapWidth, std::max(0, viewBottom - viewTop));
    l.Scale = float(std::max(1.0, std::min(double(l.MapWidth), 2.0 * l.MapHeight) / 1024.0));
    return l;
}

void LoadWorldTimeOptions() {
    Settings = SettingsRecord{};
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
    LoadSettings();
    LoadBuiltInPictures();
    LoadEmblemPictures();
    LoadBuiltInMap();
}

bool RunWorldTimeScene(const Surface& display, int32_t& margin, int32_t& captionBottom,
                       int16_t aircraftIndex, QString& caption) {
    Surface& scene = Pbox[kSceneSurface];
    CreateSurface(scene, Width(display), Height(display));
    SetBackColor(scene, kSceneBlue);
    const QStringList& aircraft = MediaLists.AircraftList;
    const QString entry = aircraftIndex >= 1 && aircraftIndex < aircraft.size() ? aircraft[aircraftIndex] : QString();
    MarksOnMap.clear();

    // The map: the Europe map for an airline based in Europe (not on the first world-time
    // scene), else the next map in rotation, else the built-in map.
    MapFrame.Projection = 0;
    const QStringList maps = MediaLists.MapList.mid(1, MediaLists.MapCount);
    const bool europe = Settings.ShowEMap && MapRotation != 0 &&
                        AirlineBasedInEurope(ProductData.Path, entry);
    const int m = ChooseMapPosition(maps, europe);
    bool fromFile = false;
    if (m < 1) CurrentBackground = QStringLiteral("Default Map");
    else fromFile = LoadMapFile(m);
    const double aspect = fromFile ? double(Width(Pbox[kLoadSurface])) / Height(Pbox[kLoadSurface]) : kBuiltInMapAspect;
    if (!fromFile) MapFrame.Layout = 0;

    ReadWorldClock(WorldTimeNow());
    const QString reference = WorldTimeCaption();
    const bool fullHeight = MapFrame.Layout >= 1;
    WorldLayout = PlanWorldLayout(scene, aspect, fullHeight, reference);
    const WorldLayoutRecord& l = WorldLayout;
    if (!fromFile) UseBuiltInMap(l.MapWidth, l.MapHeight);
    UseLayoutForMapFrame(l);
    if (!ProcessPendingEvents()) return false;

    SetStretchBltMode(scene, COLORONCOLOR);
    StretchBlt(scene, l.MapLeft, l.MapTop, l.MapWidth, l.MapHeight, Pbox[kLoadSurface], 0, 0, Width(Pbox[kLoadSurface]),
               Height(Pbox[kLoadSurface]), SRCCOPY);
    margin = 0;

    if (MapFrame.Layout == 0 || (MapFrame.Layout == 1 && Settings.EMapDayNight))
        OverlayNightShadow(scene, l.MapWidth, l.MapHeight);
    if (fullHeight) {
        // Every world-time scene tells the time: on a map over the whole screen the caption
        // and the clocks lie in dimmed bands at its top and bottom.
        DimBand(scene, 0, l.CaptionBottom);
        DimBand(scene, l.MapView.bottom() + 1, Height(scene));
    } else {
        caption = reference;
        captionBottom = l.CaptionBottom;
    }
    DrawCaption(reference);
    DrawWorldClocks(scene, true);
    AnnotateMap(scene, entry, caption);
    if (!ProcessPendingEvents()) return false;
    DrawMapBorder(scene, l.MapWidth, l.MapHeight);
    DrawReferenceCrossHair(scene);
    if (!ProcessPendingEvents()) return false;
    if (DisplayWidth >= 1024 && !fullHeight) DrawCornerLogo(l.ClockBottom);
    return true;
}

void DrawWorldClocks(Surface& surface, bool marks) {
    int16_t status = 0;
    ApplyFont(surface, QStringLiteral("Arial"), true, status);
    if (status == 1) return;
    const WorldLayoutRecord& l = WorldLayout;
    surface.FontSize = l.ClockSize;
    const double hours = WorldClockHours();
    surface.FillStyle = FillSolid;
    surface.DrawStyle = DrawInvisible;
    const int count = std::min<int>(LocationCount, int(l.ClockCentres.size()));
    for (int i = 1; i <= count; ++i) {
        LocationRecord& place = LocationTable[i];
        UpdateOffsetAt(place, WorldClock.Utc);
        const Colour colour = i % 2 ? RGB(255, 0, 0) : RGB(255, 128, 0);
        float lat = place.Latitude, lon = place.Longitude;
        DegreesMinutesToDegrees(lat, lon);
        double mx = 0, my = 0;
        ProjectToMap(surface, lat, lon, my, mx);
        // A city beyond the map's edges would put its mark in the caption or among the clocks.
        if (marks && l.MapView.contains(RoundHalfEven(mx), RoundHalfEven(my))) DrawLocationMark(surface, mx, my, colour);
        const QPointF at = l.ClockCentres[size_t(i - 1)];
        surface.ForeColor = colour;
        const QString name = place.Name.trimmed();
        const QString time = CityTimeText(hours, i);
        surface.CurrentX = at.x() - TextWidth(surface, name) / 2.0;
        surface.CurrentY = at.y();
        PrintText(surface, name);
        surface.CurrentX = at.x() - TextWidth(surface, time) / 2.0;
        surface.CurrentY = at.y() + l.ClockLine;
        PrintText(surface, time);
    }
}

void DrawReferenceCrossHair(Surface& surface) {
    const Colour red = RGB(255, 0, 0);
    float lat = LocationTable[0].Latitude, lon = LocationTable[0].Longitude;
    DegreesMinutesToDegrees(lat, lon);
    double rx = 0, ry = 0;
    ProjectToMap(surface, lat, lon, ry, rx);
    const int cx = RoundHalfEven(rx), cy = RoundHalfEven(ry);
    const double s = MapFrame.Scale > 1 ? MapFrame.Scale : 1;
    const int arm = RoundHalfEven(15 * s), ring = RoundHalfEven(10 * s);
    surface.DrawStyle = DrawSolid;
    surface.FillStyle = FillTransparent;
    surface.DrawWidth = std::max(1, RoundHalfEven(s));
    DrawLine(surface, cx - arm, cy, cx + arm, cy, red);
    DrawLine(surface, cx, cy + arm, cx, cy - arm, red);
    surface.DrawWidth = std::max(2, RoundHalfEven(2 * s));
    DrawCircle(surface, cx, cy, ring, red);
    surface.DrawWidth = 1;
}
