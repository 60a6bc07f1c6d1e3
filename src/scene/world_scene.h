// SPDX-License-Identifier: MIT
// The world-time scene: a caption with the reference location's name, date and time; the
// world map (or a map of Europe) with the night side shaded and a graduated border; the
// local time of the listed cities under it with their marks on the map; a cross-hair on
// the reference location; and the logo on large displays. Composed on the scene surface
// Pbox[kSceneSurface]; the transition then brings it onto the Display.
#pragma once
#include "platform/surface.h"
#include "scene/map_render.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct WorldClockRecord {
    int16_t Year = 0;
    int16_t Month = 0;
    int16_t Day = 0;
    QString TimeText;  // "hh:mm:ss", 24-hour
    // The instant read from the system's clock (UTC). Year, Month, Day and TimeText are the
    // reference location's date and time of day at that instant.
    QDateTime Utc;
};
extern WorldClockRecord WorldClock;
extern int16_t MapRotation;  // list position of the map last taken in rotation

// Where the parts of the world-time scene go on a screen of a given size. The caption, the
// map and the clock block are sized from both the width and the height, so that every
// clock's name and time is whole on any screen; the map keeps its proportions within a
// quarter where the screen is much wider or taller than the map (bands beside or above it).
struct WorldLayoutRecord {
    bool FullHeight = false;    // the map fills the screen; caption and clocks lie in bands over it
    double CaptionTop = 0;      // row of the caption's top
    double CaptionSize = 0;     // points
    int32_t CaptionBottom = 0;  // first row under the caption
    int32_t MapLeft = 0, MapTop = 0, MapWidth = 0, MapHeight = 0;
    double ClockSize = 0;       // points, the clock block's font
    int ClockRows = 2;          // two staggered rows, or a grid of more rows on narrow screens
    double ClockTop = 0, ClockBottom = 0;
    double ClockLine = 0;       // pixel height of one line of the clock block
    double TitleRoom = 0;       // rows kept free at the bottom for the scene's title and its rule
    // Centre of each listed city's clock (index i - 1 for slot i), and the box its name over
    // its time takes at this instant.
    std::vector<QPointF> ClockCentres;
    std::vector<QRectF> ClockBoxes;
    QRect MapView;              // the part of the map that shows (marks outside it are not drawn)
    float Scale = 1;            // marks, lines and the cross-hair, against a map 1024 wide
};
extern WorldLayoutRecord WorldLayout;

// Plans the scene on `surface` (its size is the screen's) for a map of the given width to
// height proportion, with the caption text and the clocks' texts of the world clock's
// instant (ReadWorldClock first). The fonts are measured on the surface.
WorldLayoutRecord PlanWorldLayout(Surface& surface, double mapAspect, bool fullHeight, const QString& captionText);

// Composes the world-time scene for the aircraft at `aircraftIndex` of the aircraft list.
// margin is set to 0; captionBottom, for a map with a caption, to the row under the
// caption (the map's top), else left as passed; caption (the scene's title) is set for a
// map with a caption. Returns false when the show abandoned the scene while it was built.
bool RunWorldTimeScene(const Surface& display, int32_t& margin, int32_t& captionBottom,
                       int16_t aircraftIndex, QString& caption);
// The clock block where WorldLayout puts it and, when `marks`, the cities' marks that fall
// on the visible map.
void DrawWorldClocks(Surface& surface, bool marks);
// The cross-hair on the reference location, drawn last so that nothing hides it.
void DrawReferenceCrossHair(Surface& surface);

// The show's start-up steps that the world-time scene needs, for a program that draws it
// on its own (the picture tool): the stored options (only read), the location table with
// "wtloc.txt", the built-in pictures and the built-in map.
void LoadWorldTimeOptions();

// Where the scene reads "now": the system's clock in UTC, or the instant a test or a
// measurement fixes here (an invalid value: the clock).
extern QDateTime WorldTimeInstant;
QDateTime WorldTimeNow();

// Steps of the scene, each usable on its own.
// The reference location's zone and offset at `utc`, and its date and time of day from them.
void ReadWorldClock(const QDateTime& utc);
// Hours of WorldClock.TimeText.
double WorldClockHours();
// The map frame of a bounds text ("*90, 180, -180, 360, 0"); a text without bounds, or
// one giving a span of 0, gives the whole world in the linear projection.
void ApplyMapBounds(const QString& text, MapFrameRecord& frame);
// Bounds text carried by a ".JMP" name after its first "#" ("" without one).
QString JpegMapBounds(const QString& fileName);
// Position (1-based) in `maps` of the map to show, advancing MapRotation unless the
// Europe map is taken; 0 when there are no maps.
int ChooseMapPosition(const QStringList& maps, bool europeWanted);
// Whether the first record of the airline of `aircraftEntry` in the product data file
// places its base inside the Europe box.
bool AirlineBasedInEurope(const QString& productDataPath, const QString& aircraftEntry);
// The system's short time format, without seconds.
QString ShortTimeFormat();
// A time of day in the system's short time format ("h:m" as ClockText gives it).
QString ShortTimeText(const QString& clockText);
// The local time shown for slot i at reference clock hours, with "*" on another day;
// slot i's CurrentOffset must be up to date (UpdateOffsetAt).
QString CityTimeText(double hours, int slot);
// "Toulouse, <long date>, <short time>".
QString WorldTimeCaption();
