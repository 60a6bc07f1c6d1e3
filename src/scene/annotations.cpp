// SPDX-License-Identifier: MIT
#include "scene/annotations.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "effects/effects.h"
#include "platform/show_surfaces.h"
#include "product/captions.h"
#include "product/content.h"
#include "product/data_file.h"
#include "scene/map_render.h"
#include "scene/sprites.h"
#include "scene/titles.h"
#include "settings/settings.h"
#include "worldtime/solar.h"

#include <QRect>
#include <QStringList>
#include <vector>
#include <algorithm>
#include <cmath>

namespace {

// Farther than this from the map's corner (pixels), a point is not drawn at all.
constexpr double kFarOffMap = 1 << 20;

constexpr Colour kOperatorMarkColour = RGB(192, 0, 0);

// The airline records of the data file. Fact lines ("#") and data cards ("+") are not
// records, nor is a line whose first five characters are blank (the loader skips those
// too): none of them has a base, and taken as records they would put marks at latitude 0,
// longitude 0 on every operator map. An unreadable file gives no records.
QStringList RecordLines() {
    QStringList lines, records;
    if (!ReadDataFileLines(ProductData.Path, lines)) return records;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('+'))) continue;
        if (RecordColumns(line, 1, 5).trimmed().isEmpty()) continue;
        records.append(line);
    }
    return records;
}

bool HasDataFile() { return !ProductData.Path.isEmpty(); }

// A record's base as written (degrees.minutes).
GeoPoint WrittenBase(const QString& line) {
    // Latitude stands in columns 6 to 11 and longitude in columns 12 to 18; columns count from 1.
    return {ReadSingle(RecordColumns(line, 6, 6)), ReadSingle(RecordColumns(line, 12, 7))};
}

// Works on its own copy, so the caller keeps the written form. A written 51.30 is 51 degrees 30
// minutes and becomes 51.5.
GeoPoint InDegrees(GeoPoint p) {
    DegreesMinutesToDegrees(p.Lat, p.Lon);
    return p;
}

GeoPoint RecordBase(const QString& line) { return InDegrees(WrittenBase(line)); }

// The maker's site an aircraft flies from: the second site when `codes` holds a code of its
// list anywhere, else the first.
GeoPoint SiteFor(const QString& codes) {
    for (const char* code : SecondSiteCodes)
        if (codes.contains(QLatin1String(code))) return InDegrees({kSecondSiteLatitude, kSecondSiteLongitude});
    // Both site constants are in the written degrees.minutes form, like the records, and need the
    // same conversion.
    return InDegrees({kFirstSiteLatitude, kFirstSiteLongitude});
}

struct MapPoint {
    double X = 0, Y = 0;
};

MapPoint OnMap(const Surface& surface, const GeoPoint& p) {
    MapPoint m;
    // The projection takes latitude before longitude and gives back Y before X; swapping either
    // pair would compile without complaint.
    ProjectToMap(surface, p.Lat, p.Lon, m.Y, m.X);
    return m;
}

void DrawPictureAt(Surface& target, Surface& picture, const MapPoint& at, int16_t rebuild) {
    DrawLogoAt(target, picture, float(at.X), float(at.Y), rebuild);
}

// The picture scaled by `scale` (with the sprite's transparent margin), centred on the point.
// The scaling works on a copy: the picture and the scene's surfaces stay as they are.
void DrawScaledPictureAt(Surface& target, const Surface& picture, const MapPoint& at, float scale) {
    Surface copy;
    CopySurface(copy, picture);
    BuildSpriteAndMask(scale, copy, copy, Pbox[kSpriteSurface], Pbox[kMaskSurface]);
    PutSpriteAt(target, float(at.X), float(at.Y), Width(Pbox[kSpriteSurface]), Height(Pbox[kSpriteSurface]));
}

// Whether a base lies on the map on show or just beside it: latitude within 3 units above
// the top edge and 6 below the bottom one, longitude within 3 left and 6 right of the
// edges, in the frame's own units (the stretched latitude for a stretched map).
bool NearMapFrame(const GeoPoint& base) {
    // With Top 92, LatSpan 161, Left -165 and LonSpan 345, a base passes for a latitude between
    // -75 and 95 in frame units and a longitude between -168 and 186.
    const double lat = MapFrame.Projection == 1 ? base.Lat : StretchedLatitude(base.Lat);
    return lat < MapFrame.Top + 3 && lat > MapFrame.Top - MapFrame.LatSpan - 6 && base.Lon > MapFrame.Left - 3 &&
           base.Lon < MapFrame.Left + MapFrame.LonSpan + 6;
}

// Which flags an operator map reads.
enum class OperatorTest { All, Group1, Group2, Column26, Column27 };

// Seven flags fill columns 21 to 27. A test fails only when each column it reads is zero:
// "0010000" passes All and Group1 but not Group2.
bool FlagsSet(const QString& line, OperatorTest test) {
    switch (test) {
    case OperatorTest::All: return RecordColumns(line, 21, 7) != QLatin1String("0000000");
    case OperatorTest::Group1: return RecordColumns(line, 21, 3) != QLatin1String("000");
    case OperatorTest::Group2: return RecordColumns(line, 24, 2) != QLatin1String("00");
    case OperatorTest::Column26: return RecordColumns(line, 26, 1) != QLatin1String("0");
    case OperatorTest::Column27: return RecordColumns(line, 27, 1) != QLatin1String("0");
    }
    return false;
}

// Returns the first group listing the code, or -1 for none, which DrawOperatorMap takes as a map
// of all operators.
int GroupOf(const QString& modelCode) {
    for (int g = 0; g < kOperatorGroupCount; ++g)
        for (int i = 0; i < OperatorGroups[g].CodeCount; ++i)
            if (modelCode == QLatin1String(OperatorGroups[g].Codes[i])) return g;
    return -1;
}

// The last fact line (in file order) that begins with prefix; empty when none does.
QString LastFactLineOf(const char* prefix) {
    QString found;
    // Fact lines are numbered from 1, and the second bound keeps the index within kMaxFactLines
    // whatever the count says. There is no early exit, so a later match replaces an earlier one.
    for (int i = 1; i <= ProductData.FactLineCount && i <= kMaxFactLines; ++i)
        if (ProductData.FactLines[i].left(4) == QLatin1String(prefix)) found = ProductData.FactLines[i];
    return found;
}

QString IntroLine(int16_t language) {
    switch (language) {
    case 2: return QStringLiteral("Bildschirmschoner");
    case 3: return QStringLiteral("\u00C9conomiseur d'\u00E9cran");
    default: return QStringLiteral("Screensaver");
    }
}

constexpr Colour kHelpPlate = RGB(14, 18, 40);

QString KeyHelpLine(int16_t language) {
    switch (language) {
    case 2: return QStringLiteral("F5 - Konfigurieren, F1 - Weltzeituhr");
    case 3: return QStringLiteral("F5 - configurer, F1 - fuseaux d'horaires");
    default: return QStringLiteral("F5 - Setup, F1 - Toggle WorldTime Clock");
    }
}

// One centred line in main at the current row, over a copy of it in shadow one pixel down
// and right: the logo screen's tile may be as busy as any logo picture, and the shadow keeps
// the line readable on it. The current row moves to the next line.
void PrintCentred(Surface& target, const QString& text, Colour main, Colour shadow) {
    // The starting row is kept because printing the shadow moves the current position. The main
    // copy is printed last, to lie on top and to let the next line follow from its row, not the
    // shadow's.
    const double left = (Width(target) - TextWidth(target, text)) / 2.0, top = target.CurrentY;
    target.ForeColor = shadow;
    target.CurrentX = left + 1;
    target.CurrentY = top + 1;
    PrintText(target, text);
    target.ForeColor = main;
    target.CurrentX = left;
    target.CurrentY = top;
    PrintText(target, text);
}

}  // namespace

void AnnotateMap(Surface& surface, const QString& aircraftEntry, QString& caption) {
    // A local copy, because DrawOperatorMap may empty it.
    QString modelCode = aircraftEntry.mid(3, 3);
    AnnotationStateRecord& state = AnnotationState;
    if (state.MapAnnotationCount == 0) state.MapAnnotationCount = 6;
    const int32_t n = RoundHalfEven(state.MapAnnotationCount);
    // The order of the tests decides shared multiples: 18 divides by 9, 6 and 3 and gives a
    // support map. Starting from 6, the counts 6, 9, 12, 15 and 18 give operator, support,
    // operator, network and support maps, with routes to a base in between.
    if (n % 9 == 0) {
        DrawSupportSites(surface, caption);
    } else if (n % 6 == 0) {
        DrawOperatorMap(surface, modelCode, caption);
    } else if (n % 3 == 0) {
        DrawRouteNetwork(surface, modelCode, caption);
    } else {
        DrawRouteToBase(surface, aircraftEntry.left(3), aircraftEntry);
        // The flag changes only in this branch, so the other kinds of map do not disturb the
        // alternation.
        if (state.CaptionAlternate != 0) {
            state.CaptionAlternate = 0;
            int16_t family = 0;
            caption = ModelCaption(modelCode, family);
        } else {
            caption = NextSlogan();
            state.CaptionAlternate = 1;
        }
    }
    state.MapAnnotationCount += 1;
}

void DrawRouteToBase(Surface& surface, const QString& airlineCode, const QString& aircraftEntry) {
    const int16_t k = RandomInRange(0, 1);
    // Set before the early returns, so a map left without a route also gets wipe 1.
    ForcedEffect = 1;
    const GeoPoint site = SiteFor(aircraftEntry);
    if (airlineCode == QLatin1String(kMakerAirline)) {
        DrawPictureAt(surface, SmallLogo[k], OnMap(surface, site), 1);
        return;
    }
    if (!HasDataFile()) return;
    for (const QString& line : RecordLines()) {
        // Only the first record of the airline counts; the loop returns after drawing it.
        if (line.left(3) != airlineCode) continue;
        const GeoPoint base = RecordBase(line);
        DrawRoute(surface, site, base, 1, false);
        // Drawn after the route so that the emblem covers the end of the line.
        DrawPictureAt(surface, SmallLogo[k], OnMap(surface, base), 1);
        if (base.Lon >= site.Lon) ForcedEffect = 2;
        return;
    }
}

void DrawRouteNetwork(Surface& surface, QString& modelCode, QString& caption) {
    if (!HasDataFile()) return;
    ForcedEffect = 14;
    const GeoPoint site = SiteFor(modelCode);
    const MapPoint siteOnMap = OnMap(surface, site);
    int16_t family = 0;
    caption = ModelCaption(modelCode, family);
    // Family f has its flag in column 20 + f, so family 1 reads column 21. Family 0 would land on
    // column 20, which holds the support-site letter, so it gets no routes, only the emblem.
    if (family != 0) {
        const QString flag = QStringLiteral("1");
        for (const QString& line : RecordLines()) {
            if (RecordColumns(line, 19, 1) == QLatin1String("n") || RecordColumns(line, 20 + family, 1) != flag)
                continue;
            const GeoPoint base = RecordBase(line);
            if (NearMapFrame(base)) DrawRoute(surface, site, base, 0, true);
        }
    }
    // Comes last so that the emblem lies over the point where the routes meet.
    DrawPictureAt(surface, SmallLogo[0], siteOnMap, 1);
}

void DrawOperatorMap(Surface& surface, QString& modelCode, QString& caption) {
    AnnotationStateRecord& state = AnnotationState;
    if (FirstScene) state.OperatorMapCount = 0;
    if (!HasDataFile() || !modelCode.startsWith(QLatin1Char(kMakerModelInitial))) return;
    if (RoundHalfEven(state.OperatorMapCount) % 4 == 0) modelCode.clear();

    caption = NextSlogan();
    OperatorTest test = OperatorTest::All;
    const int group = GroupOf(modelCode);
    if (group >= 0) {
        const QString fact = LastFactLineOf(OperatorGroups[group].Prefix);
        if (!fact.isEmpty()) caption = fact;
        if (group == 0) test = OperatorTest::Group1;
        else if (group == 1) test = OperatorTest::Group2;
        else test = RandomInRange(3, 4) == 3 ? OperatorTest::Column26 : OperatorTest::Column27;
    }
    state.OperatorMapCount += 1;
    const int16_t p = RandomInRange(7, 11);

    int pictureIndex = p;
    switch (test) {
    case OperatorTest::All: break;
    case OperatorTest::Group1: pictureIndex = 7; break;
    case OperatorTest::Group2: pictureIndex = 8; break;
    case OperatorTest::Column26: pictureIndex = 9; break;
    case OperatorTest::Column27: pictureIndex = 10; break;
    }
    const bool marksOnly = test == OperatorTest::All && p == 11;
    int16_t rebuild = 1;  // only the first picture builds its sprite and mask
    // A picture that would cover an earlier one, or a city's mark, is drawn at half its size,
    // or left out when even that would: where operators crowd together one picture stands for
    // them, and every city stays visible.
    std::vector<QRect> taken = MarksOnMap;
    Surface& picture = SmallLogo[pictureIndex];
    auto boxAt = [](const MapPoint& at, int w, int h) {
        return QRect(RoundHalfEven(at.X - w / 2.0), RoundHalfEven(at.Y - h / 2.0), w, h);
    };
    auto isFree = [&](const QRect& box) {
        return std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(box); });
    };
    for (const QString& line : RecordLines()) {
        if (!FlagsSet(line, test)) continue;
        const MapPoint at = OnMap(surface, RecordBase(line));
        // A base the data file places far beyond the map (a damaged latitude of 1e30) is
        // nowhere on it: nothing to draw, and its pixel box would not fit an int.
        if (!(std::abs(at.X) < kFarOffMap && std::abs(at.Y) < kFarOffMap)) continue;
        if (marksOnly) {
            DrawLocationMark(surface, at.X, at.Y, kOperatorMarkColour);
            continue;
        }
        const QRect full = boxAt(at, Width(picture), Height(picture));
        if (isFree(full)) {
            taken.push_back(full);
            DrawPictureAt(surface, picture, at, rebuild);
            rebuild = 0;
            continue;
        }
        const QRect half = boxAt(at, (Width(picture) + 1) / 2, (Height(picture) + 1) / 2);
        if (!isFree(half)) continue;
        taken.push_back(half);
        DrawScaledPictureAt(surface, picture, at, 0.5f);
        rebuild = 1;  // the half-size sprite took the place of the full-size one
    }
}

void DrawSupportSites(Surface& surface, QString& caption) {
    // Set before the file check, so the caption changes even when there is nothing to draw.
    caption = QString::fromLatin1(kSupportCaption);
    if (!HasDataFile()) return;
    const int16_t p = RandomInRange(4, 5);
    const int16_t kind = RandomInRange(1, 2);
    if (kind == 2) caption = QString::fromLatin1(kTrainingSparesCaption);
    for (const QString& line : RecordLines()) {
        const QString site = RecordColumns(line, 20, 1);
        Surface* picture = nullptr;
        if (kind == 1) {
            if (site == QLatin1String("Y")) picture = &SmallLogo[p];
        } else if (site == QLatin1String("S")) {
            picture = &SmallLogo[1];
        } else if (site == QLatin1String("T")) {
            picture = &SmallLogo[0];
        }
        // The picture can differ from record to record, so the sprite and mask are rebuilt each
        // time.
        if (picture) DrawPictureAt(surface, *picture, OnMap(surface, RecordBase(line)), 1);
    }
}

void DrawRegionCompass(const QString& regionCode, int32_t& centreX, int32_t& centreY) {
    centreX = 0;
    centreY = 0;
    if (!HasDataFile() || regionCode == QLatin1String("  ")) return;
    float minLon = 180, maxLon = -180, minLat = 90, maxLat = -90;
    int count = 0;
    for (const QString& line : RecordLines()) {
        if (RecordColumns(line, 4, 2) != regionCode) continue;
        const GeoPoint p = WrittenBase(line);
        minLat = std::min(minLat, p.Lat);
        maxLat = std::max(maxLat, p.Lat);
        minLon = std::min(minLon, p.Lon);
        maxLon = std::max(maxLon, p.Lon);
        ++count;
    }
    if (count == 0) return;
    // The middle is taken in the written form, then converted like any base.
    const GeoPoint middle = InDegrees({(minLat + maxLat) / 2, (minLon + maxLon) / 2});
    const MapPoint at = OnMap(Pbox[kSceneSurface], middle);

    AnnotationState.WindRoseIndex = AnnotationState.WindRoseIndex == 0 ? 1 : 0;
    Surface& rose = PWindrose[AnnotationState.WindRoseIndex];
    // The rose grows with the map it follows, as the marks and routes on it did.
    if (MapFrame.Scale > 1.05f) DrawScaledPictureAt(Display, rose, at, MapFrame.Scale);
    else DrawPictureAt(Display, rose, at, 1);

    auto clampToDisplay = [](double v, int size) {
        int32_t c = RoundHalfEven(v);
        if (c > size) c = size;
        if (c < 0) c = 1;
        return c;
    };
    centreX = clampToDisplay(at.X, Width(Display));
    centreY = clampToDisplay(at.Y, Height(Display));
    ForcedEffect = 99;
}

void DrawLogoAt(Surface& target, Surface& picture, float x, float y, int16_t rebuild) {
    if (rebuild == 1) BuildSpriteAndMask(kNoScaling, Pbox[kLoadSurface], picture, Pbox[kSpriteSurface], Pbox[kMaskSurface]);
    PutSpriteAt(target, x, y, Width(picture), Height(picture));
}

void PutSpriteAt(Surface& target, float x, float y, int w, int h) {
    const int left = RoundHalfEven(x - w / 2.0), top = RoundHalfEven(y - h / 2.0);
    Surface& scratch = Pbox[kFlightScratch];
    CreateSurface(scratch, w, h);
    BitBlt(scratch, 0, 0, w, h, target, left, top, SRCCOPY);
    BitBlt(scratch, 0, 0, w, h, Pbox[kMaskSurface], 0, 0, SRCPAINT);
    BitBlt(scratch, 0, 0, w, h, Pbox[kSpriteSurface], 0, 0, SRCAND);
    BitBlt(target, left, top, w, h, scratch, 0, 0, SRCCOPY);
    SpriteWidth = w;
    SpriteHeight = h;
}

void DrawIntroTitle(Surface& target, int32_t y) {
    Colour main = 0, shadow = 0;
    ChooseTitleColours(main, shadow);
    int16_t status = 0;
    ApplyFont(target, QStringLiteral("Arial"), true, status);
    if (status == 1) return;
    const double top = y + 3;
    const QString title = IntroLine(Settings.Language) + QStringLiteral(" Version ") + VersionText;

    ApplyFont(target, QStringLiteral("MS Sans Serif"), true, status);
    target.FontSize = TwipsPerPixelY < 15 ? 9.75 : 12;
    target.CurrentY = top;
    PrintCentred(target, title, main, shadow);

    ApplyFont(target, QStringLiteral("MS Sans Serif"), false, status);
    target.FontSize = TwipsPerPixelX < 15 ? 8.25 : 9.75;
    // The key help sits on a dark plate in gold: wherever the tiled logo screen puts a
    // tile's lettering or emblem under it, and whatever the tile's colour, it stays readable.
    const QString help = KeyHelpLine(Settings.Language);
    const int helpWidth = TextWidth(target, help), helpHeight = TextHeight(target, help);
    const int left = int((Width(target) - helpWidth) / 2.0), row = int(target.CurrentY);
    const int pad = std::max(3, helpHeight / 4);
    DrawBox(target, left - 2 * pad, row - 1, left + helpWidth + 2 * pad, row + helpHeight + 1, kHelpPlate, true);
    PrintCentred(target, help, kTitleGold, kTitleNavy);
}
