// SPDX-License-Identifier: MIT
// The route map annotations, the region compass, the picture drawer they share and the
// intro title.
#include "core/numbers.h"
#include "core/paths.h"
#include "effects/effects.h"
#include "effects/pacing.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "product/content.h"
#include "product/product_fixtures.h"
#include "resources/builtin_pictures.h"
#include "resources/emblems.h"
#include "scene/annotations.h"
#include "scene/map_render.h"
#include "scene/sprites.h"
#include "worldtime/solar.h"

#include <gtest/gtest.h>

namespace {

constexpr Colour kSea = RGB(0, 0, 160);
constexpr Colour kMarkRed = RGB(192, 0, 0);

// A whole-world map in the linear projection on a 1024 x 512 map under a 128-row band.
const MapFrameRecord kWorldFrame{90, 180, -180, 360, 1, 0, 0, 512.0f};

const char* const kSupport = kSupportCaption;
const char* const kTraining = kTrainingSparesCaption;

QStringList SampleData() {
    return {
        "#Orvane Aircraft for the airlines of the world",
        "#Lark The first Lark line",
        "#Tern The Tern line",
        "#Lark The last Lark line",
        "+1V20;OV-20;Lark 200;73500;79000;150;180;5700;6300;A card, not a base",
        Record("QHX", "ME", "43.37", "1.22", 'n', 'Y', "0000000", "Orvane Toulouse"),
        Record("QHX", "  ", "25.47", "-80.17", 'n', 'Y', "0000000", "Orvane Support Miami"),
        Record("QHX", "  ", "38.56", "-77.27", 'n', 'S', "0000000", "Orvane Spares Washington"),
        Record("QHX", "  ", "40.04", "116.35", 'n', 'T', "0000000", "Orvane Training Beijing"),
        "          ",
        Record("AAA", "EA", "10.00", "40.00", ' ', ' ', "1000000", "East Air"),
        Record("BBB", "WE", "10.00", "-40.00", ' ', ' ', "0000011", "West Air"),
        Record("CCC", "WE", "20.00", "-60.00", 'n', ' ', "1110000", "Charter West"),
        Record("DDD", "SO", "-30.00", "20.00", ' ', ' ', "0000000", "Dormant South"),
        Record("EEE", "LO", "50.30", "5.30", ' ', ' ', "0000100", "Lone Air"),
        Record("FFF", "FA", "60.00", "170.00", ' ', ' ', "1000000", "Far East Air"),
    };
}

// Where the map of the current frame puts a base written in degrees.minutes.
QPointF BaseOnMap(const Surface& s, float lat, float lon) {
    DegreesMinutesToDegrees(lat, lon);
    double x = 0, y = 0;
    ProjectToMap(s, lat, lon, y, x);
    return {x, y};
}

QRect PictureBox(const Surface& picture, QPointF centre) {
    const int w = Width(picture), h = Height(picture);
    return QRect(RoundHalfEven(centre.x() - w / 2.0), RoundHalfEven(centre.y() - h / 2.0), w, h);
}

// Whether `after` shows picture centred on `centre` over `before`: the picture's own colours
// where it is drawn, the old pixels under its key colour (not checked without `before`).
bool ShowsPicture(const Surface* before, const Surface& after, const Surface& picture, QPointF centre) {
    const QRect box = PictureBox(picture, centre);
    const Colour key = GetPixel(picture, 0, 0);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const int tx = box.left() + x, ty = box.top() + y;
            if (tx < 0 || ty < 0 || tx >= Width(after) || ty >= Height(after)) continue;
            const Colour p = GetPixel(picture, x, y);
            if (p == key && !before) continue;
            const Colour want = p == key ? GetPixel(*before, tx, ty) : p;
            if (GetPixel(after, tx, ty) != want) return false;
        }
    return true;
}

QRect ChangedArea(const Surface& before, const Surface& after) {
    QRect area;
    for (int y = 0; y < Height(after); ++y)
        for (int x = 0; x < Width(after); ++x)
            if (GetPixel(before, x, y) != GetPixel(after, x, y)) area |= QRect(x, y, 1, 1);
    return area;
}

bool SameImage(const Surface& a, const Surface& b) { return a.Pixels == b.Pixels; }

class Annotations : public ::testing::Test {
protected:
    TempFolder data;

    void SetUp() override {
        ResetProductState();
        Settings = SettingsRecord{};
        SeedRandom(11);
        LoadEmblemPictures();
        FirstScene = false;
        ForcedEffect = 0;
        MapFrame = kWorldFrame;
        MarksOnMap.clear();
        CreateSurface(Pbox[kSceneSurface], 1024, 640);
        SetBackColor(Pbox[kSceneSurface], kSea);
        CreateSurface(Display, 1024, 640);
        SetBackColor(Display, RGB(90, 90, 90));
        DisplayWidth = 1024;
        DisplayHeight = 640;
    }

    void UseData(const QStringList& lines = SampleData()) {
        WriteDataFile(data.folder(), lines);
        LoadFrom(data.folder());
        ASSERT_FALSE(ProductData.Path.isEmpty());
    }

    static Surface Copy(const Surface& s) {
        Surface c;
        CopySurface(c, s);
        return c;
    }
};

// ---- The choice of annotation ----

char KindOfMap(const QString& entry) {
    ForcedEffect = 0;
    QString caption = "world-time caption";
    AnnotateMap(Pbox[kSceneSurface], entry, caption);
    if (ForcedEffect == 1 || ForcedEffect == 2) return 'R';
    if (ForcedEffect == 14) return 'N';
    if (caption == kSupport || caption == kTraining) return 'S';
    return 'O';
}

TEST_F(Annotations, EighteenMapsFromTheStart) {
    UseData();
    std::string kinds;
    for (int i = 0; i < 18; ++i) kinds += KindOfMap("AAAV20UR.BMP");
    EXPECT_EQ(kinds, "ORRSRRORRNRRSRRNRR");
    // And so on, every 18 maps: twelve routes, two of each other kind.
    std::string next;
    for (int i = 0; i < 18; ++i) next += KindOfMap("AAAV20UR.BMP");
    EXPECT_EQ(next, kinds);
    EXPECT_EQ(AnnotationState.MapAnnotationCount, 42.0f);
}

TEST_F(Annotations, RouteMapsAlternateModelCaptionAndSlogan) {
    UseData();
    AnnotationState.MapAnnotationCount = 7;  // a route map
    QString first = "x", second = "x";
    AnnotateMap(Pbox[kSceneSurface], "AAAV20UR.BMP", first);
    EXPECT_EQ(AnnotationState.CaptionAlternate, 1);
    AnnotateMap(Pbox[kSceneSurface], "AAAV20UR.BMP", second);
    EXPECT_EQ(AnnotationState.CaptionAlternate, 0);
    // The first is a slogan: the slogan rotation opens with the first fact line's text.
    EXPECT_EQ(first, "Aircraft for the airlines of the world");
    EXPECT_TRUE(second.startsWith("Lark 200")) << second.toStdString();
}

// ---- Operator maps ----

TEST_F(Annotations, FirstMapOfARunShowsAllOperators) {
    UseData();
    FirstScene = true;
    AnnotationState.OperatorMapCount = 5;  // left over from an earlier show
    const Surface before = Copy(Pbox[kSceneSurface]);
    QString caption = "x";
    AnnotateMap(Pbox[kSceneSurface], "AAAV20UR.BMP", caption);  // a Lark 200: operator group 1
    EXPECT_EQ(AnnotationState.OperatorMapCount, 1.0f);
    EXPECT_EQ(ForcedEffect, 0);
    EXPECT_NE(caption, "Lark The last Lark line");

    auto drawnAt = [&](float lat, float lon) {
        const QPointF at = BaseOnMap(Pbox[kSceneSurface], lat, lon);
        return GetPixel(Pbox[kSceneSurface], int(at.x()), int(at.y())) != GetPixel(before, int(at.x()), int(at.y()));
    };
    EXPECT_TRUE(drawnAt(10, 40));       // group 1 flags
    EXPECT_TRUE(drawnAt(10, -40));      // only group 3 flags: drawn on the all-operators map
    EXPECT_TRUE(drawnAt(50.30f, 5.30f));
    EXPECT_FALSE(drawnAt(-30, 20));     // no family at all
    EXPECT_FALSE(drawnAt(0, 0));        // the data card and the blank line have no base
}

TEST_F(Annotations, LaterOperatorMapsShowTheModelsGroup) {
    UseData();
    AnnotationState.OperatorMapCount = 1;
    const Surface before = Copy(Pbox[kSceneSurface]);
    QString model = "V20", caption;
    DrawOperatorMap(Pbox[kSceneSurface], model, caption);
    EXPECT_EQ(caption, "Lark The last Lark line");
    EXPECT_EQ(model, "V20");
    EXPECT_EQ(AnnotationState.OperatorMapCount, 2.0f);
    // Group 1 reads columns 21-23 and draws the small aircraft on each of its bases.
    EXPECT_TRUE(ShowsPicture(&before, Pbox[kSceneSurface], SmallLogo[7], BaseOnMap(Pbox[kSceneSurface], 10, 40)));
    EXPECT_TRUE(ShowsPicture(&before, Pbox[kSceneSurface], SmallLogo[7], BaseOnMap(Pbox[kSceneSurface], 20, -60)));
    const QPointF west = BaseOnMap(Pbox[kSceneSurface], 10, -40);
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], int(west.x()), int(west.y())), kSea);
    EXPECT_EQ(SpriteWidth, 40);
    EXPECT_EQ(SpriteHeight, 37);
}

// Two operators a little apart would put their pictures over each other: the later one is
// left out, and so is one that would cover a city's mark; one that only half its size keeps
// clear of the others is drawn at that size.
TEST_F(Annotations, CrowdedOperatorPicturesAreLeftOut) {
    QStringList lines = SampleData();
    UseData(lines);
    AnnotationState.OperatorMapCount = 1;
    QString model = "V20", caption;
    DrawOperatorMap(Pbox[kSceneSurface], model, caption);
    const Surface alone = Copy(Pbox[kSceneSurface]);

    lines << Record("GGG", "EA", "11.00", "41.00", ' ', ' ', "1000000", "Near East Air");
    UseData(lines);
    SetBackColor(Pbox[kSceneSurface], kSea);
    AnnotationState.OperatorMapCount = 1;
    DrawOperatorMap(Pbox[kSceneSurface], model, caption);
    EXPECT_TRUE(SameImage(alone, Pbox[kSceneSurface]));

    // A city's mark on the base at 20 N 60 W keeps that base's picture off it.
    SetBackColor(Pbox[kSceneSurface], kSea);
    const QPointF west = BaseOnMap(Pbox[kSceneSurface], 20, -60);
    DrawLocationMark(Pbox[kSceneSurface], west.x(), west.y(), RGB(255, 0, 0));
    const Surface marked = Copy(Pbox[kSceneSurface]);
    AnnotationState.OperatorMapCount = 1;
    DrawOperatorMap(Pbox[kSceneSurface], model, caption);
    EXPECT_FALSE(ShowsPicture(&marked, Pbox[kSceneSurface], SmallLogo[7], west));
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], int(west.x()), int(west.y())), RGB(255, 0, 0));
    EXPECT_TRUE(ShowsPicture(&marked, Pbox[kSceneSurface], SmallLogo[7], BaseOnMap(Pbox[kSceneSurface], 10, 40)));

    // 12 degrees east of the picture at 10 N 40 E: 34 pixels, less than its width of 40.
    MarksOnMap.clear();
    lines << Record("HHH", "EA", "10.00", "52.00", ' ', ' ', "1000000", "Further East Air");
    UseData(lines);
    SetBackColor(Pbox[kSceneSurface], kSea);
    AnnotationState.OperatorMapCount = 1;
    DrawOperatorMap(Pbox[kSceneSurface], model, caption);
    const QPointF east = BaseOnMap(Pbox[kSceneSurface], 10, 52);
    const QRect half(RoundHalfEven(east.x() - 10 - 3), RoundHalfEven(east.y() - 10 - 3), 27, 27);
    bool drawn = false;
    for (int y = 0; y < Height(alone); ++y)
        for (int x = RoundHalfEven(BaseOnMap(Pbox[kSceneSurface], 10, 40).x()) + 21; x < Width(alone); ++x)
            if (GetPixel(Pbox[kSceneSurface], x, y) != GetPixel(alone, x, y)) {
                EXPECT_TRUE(half.contains(x, y)) << x << "," << y;
                drawn = true;
            }
    EXPECT_TRUE(drawn);
}

TEST_F(Annotations, EveryFourthOperatorMapShowsAllOperatorsAgain) {
    UseData();
    for (float count : {0.0f, 4.0f, 8.0f}) {
        AnnotationState.OperatorMapCount = count;
        QString model = "V40", caption;
        DrawOperatorMap(Pbox[kSceneSurface], model, caption);
        EXPECT_EQ(model, "") << count;
    }
    AnnotationState.OperatorMapCount = 5;
    QString model = "V40", caption;
    DrawOperatorMap(Pbox[kSceneSurface], model, caption);
    EXPECT_EQ(model, "V40");
    EXPECT_EQ(caption, "Tern The Tern line");
}

TEST_F(Annotations, OperatorMapNeedsTheMakersModelAndADataFile) {
    const Surface before = Copy(Pbox[kSceneSurface]);
    QString model = "V20", caption = "kept";
    DrawOperatorMap(Pbox[kSceneSurface], model, caption);  // no data file
    EXPECT_EQ(caption, "kept");
    UseData();
    model = "X20";
    DrawOperatorMap(Pbox[kSceneSurface], model, caption);  // not an Orvane model
    EXPECT_EQ(caption, "kept");
    EXPECT_TRUE(SameImage(before, Pbox[kSceneSurface]));
    EXPECT_EQ(AnnotationState.OperatorMapCount, 0.0f);
}

// ---- Routes to a base ----

TEST_F(Annotations, MakersOwnColoursDrawOnlyTheEmblemAtTheSite) {
    struct Case {
        const char* Entry;
        float Lat, Lon;
        bool WithData;
    };
    const Case cases[] = {
        {"QHXV20UR.BMP", kFirstSiteLatitude, kFirstSiteLongitude, true},
        {"QHXV12UR.BMP", kSecondSiteLatitude, kSecondSiteLongitude, true},  // second-site model
        {"QHXV20UR.BMP", kFirstSiteLatitude, kFirstSiteLongitude, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Entry);
        ResetProductState();
        if (c.WithData) UseData();
        SetBackColor(Pbox[kSceneSurface], kSea);
        const Surface before = Copy(Pbox[kSceneSurface]);
        ForcedEffect = 0;
        DrawRouteToBase(Pbox[kSceneSurface], "QHX", c.Entry);
        EXPECT_EQ(ForcedEffect, 1);  // wipes in from the right
        const QPointF site = BaseOnMap(Pbox[kSceneSurface], c.Lat, c.Lon);
        EXPECT_TRUE(PictureBox(SmallLogo[0], site).contains(ChangedArea(before, Pbox[kSceneSurface])));
        EXPECT_TRUE(ShowsPicture(&before, Pbox[kSceneSurface], SmallLogo[0], site) ||
                    ShowsPicture(&before, Pbox[kSceneSurface], SmallLogo[1], site));
    }
}

TEST_F(Annotations, MissingAirlineDrawsNothingAndStillWipesFromTheRight) {
    UseData();
    const Surface before = Copy(Pbox[kSceneSurface]);
    DrawRouteToBase(Pbox[kSceneSurface], "ZZZ", "ZZZV20UR.BMP");
    EXPECT_EQ(ForcedEffect, 1);
    EXPECT_TRUE(SameImage(before, Pbox[kSceneSurface]));
    ResetProductState();  // and without a data file
    ForcedEffect = 0;
    DrawRouteToBase(Pbox[kSceneSurface], "AAA", "AAAV20UR.BMP");
    EXPECT_EQ(ForcedEffect, 1);
    EXPECT_TRUE(SameImage(before, Pbox[kSceneSurface]));
}

TEST_F(Annotations, RouteToABaseWipesFromTheSideOfTheBase) {
    UseData();
    struct Case {
        const char* Airline;
        float Lat, Lon;
        int16_t Effect;
    };
    for (const Case& c : {Case{"AAA", 10, 40, 2}, Case{"BBB", 10, -40, 1}}) {
        SCOPED_TRACE(c.Airline);
        SetBackColor(Pbox[kSceneSurface], kSea);
        const Surface before = Copy(Pbox[kSceneSurface]);
        DrawRouteToBase(Pbox[kSceneSurface], c.Airline, QString(c.Airline) + "V20UR.BMP");
        EXPECT_EQ(ForcedEffect, c.Effect);
        const QPointF base = BaseOnMap(Pbox[kSceneSurface], c.Lat, c.Lon);
        EXPECT_TRUE(ShowsPicture(nullptr, Pbox[kSceneSurface], SmallLogo[0], base) ||
                    ShowsPicture(nullptr, Pbox[kSceneSurface], SmallLogo[1], base));
        // The location mark sits on the site, where the route begins.
        const QPointF site = BaseOnMap(Pbox[kSceneSurface], kFirstSiteLatitude, kFirstSiteLongitude);
        EXPECT_EQ(GetPixel(Pbox[kSceneSurface], int(site.x()) - 3, int(site.y()) + 3), kMarkRed);
        // The line runs between them.
        const QPointF middle = (site + base) / 2;
        bool line = false;
        for (int dy = -40; dy <= 40 && !line; ++dy) line = GetPixel(Pbox[kSceneSurface], int(middle.x()), int(middle.y()) + dy) != kSea;
        EXPECT_TRUE(line);
    }
}

// ---- Route networks ----

TEST_F(Annotations, FamilyZeroNetworkShowsOnlyTheEmblem) {
    UseData();
    const Surface before = Copy(Pbox[kSceneSurface]);
    QString model = "VS5", caption;
    DrawRouteNetwork(Pbox[kSceneSurface], model, caption);
    EXPECT_EQ(ForcedEffect, 14);  // wipes in from the top
    EXPECT_FALSE(caption.isEmpty());
    const QPointF site = BaseOnMap(Pbox[kSceneSurface], kFirstSiteLatitude, kFirstSiteLongitude);
    EXPECT_TRUE(PictureBox(SmallLogo[0], site).contains(ChangedArea(before, Pbox[kSceneSurface])));
    EXPECT_TRUE(ShowsPicture(&before, Pbox[kSceneSurface], SmallLogo[0], site));
}

TEST_F(Annotations, NetworkRoutesToTheFamilysBasesWithMarksOnThem) {
    UseData();
    const Surface before = Copy(Pbox[kSceneSurface]);
    QString model = "V11", caption;  // family 1: column 21; a second-site model
    DrawRouteNetwork(Pbox[kSceneSurface], model, caption);
    EXPECT_EQ(ForcedEffect, 14);
    EXPECT_TRUE(caption.startsWith("Lark 110")) << caption.toStdString();
    auto markAt = [&](float lat, float lon) {
        const QPointF at = BaseOnMap(Pbox[kSceneSurface], lat, lon);
        return GetPixel(Pbox[kSceneSurface], int(at.x()) - 3, int(at.y()) + 3) == kMarkRed;
    };
    EXPECT_TRUE(markAt(10, 40));
    EXPECT_TRUE(markAt(60, 170));
    EXPECT_FALSE(markAt(20, -60));  // "n": not in route networks
    EXPECT_FALSE(markAt(10, -40));  // another family
    // The emblem on the second site, over the routes.
    const QPointF site = BaseOnMap(Pbox[kSceneSurface], kSecondSiteLatitude, kSecondSiteLongitude);
    EXPECT_TRUE(ShowsPicture(nullptr, Pbox[kSceneSurface], SmallLogo[0], site));
}

TEST_F(Annotations, NetworkLeavesOutBasesBeyondTheMapsMargin) {
    UseData();
    // A map up to 126 degrees east (120 plus the margin of 6): the base at 170 east is left out,
    // so the map looks as if the file had no such record.
    MapFrame.LonSpan = 300;
    QString model = "V11", caption;
    DrawRouteNetwork(Pbox[kSceneSurface], model, caption);
    const Surface withFar = Copy(Pbox[kSceneSurface]);

    QStringList lines = SampleData();
    lines.removeLast();
    ResetProductState();
    UseData(lines);
    SetBackColor(Pbox[kSceneSurface], kSea);
    DrawRouteNetwork(Pbox[kSceneSurface], model, caption);
    EXPECT_TRUE(SameImage(withFar, Pbox[kSceneSurface]));

    // Within the margin it is drawn: the map reaches 120 east, the base lies at 125.
    lines.append(Record("GGG", "FA", "10.00", "125.00", ' ', ' ', "1000000", "Margin Air"));
    ResetProductState();
    UseData(lines);
    SetBackColor(Pbox[kSceneSurface], kSea);
    DrawRouteNetwork(Pbox[kSceneSurface], model, caption);
    EXPECT_FALSE(SameImage(withFar, Pbox[kSceneSurface]));
}

TEST_F(Annotations, NetworkMarginOfAStretchedMapIsInStretchedUnits) {
    // The built-in map's frame: 92 stretched units at the top (75 north). A base at 77 north
    // stretches to 95.3, beyond the margin of 3 (95), though 77 itself is below 95.
    MapFrame = {92, 161, -165, 345, 2, 0, 0, 440.0f};
    QStringList lines = SampleData().mid(0, 6);
    lines.append(Record("NNN", "AR", "77.00", "40.00", ' ', ' ', "1000000", "Polar Air"));
    UseData(lines);
    QString model = "V12", caption;
    DrawRouteNetwork(Pbox[kSceneSurface], model, caption);
    const Surface polar = Copy(Pbox[kSceneSurface]);
    SetBackColor(Pbox[kSceneSurface], kSea);
    lines.removeLast();
    ResetProductState();
    UseData(lines);
    DrawRouteNetwork(Pbox[kSceneSurface], model, caption);
    EXPECT_TRUE(SameImage(polar, Pbox[kSceneSurface]));
}

// ---- Support sites ----

TEST_F(Annotations, SupportSitesOrTrainingAndSpares) {
    UseData();
    bool seen[3] = {};
    for (int round = 0; round < 40 && !(seen[1] && seen[2]); ++round) {
        SetBackColor(Pbox[kSceneSurface], kSea);
        const Surface before = Copy(Pbox[kSceneSurface]);
        QString caption;
        DrawSupportSites(Pbox[kSceneSurface], caption);
        EXPECT_EQ(ForcedEffect, 0);
        const QPointF toulouse = BaseOnMap(Pbox[kSceneSurface], 43.37f, 1.22f), miami = BaseOnMap(Pbox[kSceneSurface], 25.47f, -80.17f);
        const QPointF washington = BaseOnMap(Pbox[kSceneSurface], 38.56f, -77.27f), beijing = BaseOnMap(Pbox[kSceneSurface], 40.04f, 116.35f);
        if (caption == kSupport) {
            seen[1] = true;
            for (QPointF at : {toulouse, miami})
                EXPECT_TRUE(ShowsPicture(&before, Pbox[kSceneSurface], SmallLogo[4], at) ||
                            ShowsPicture(&before, Pbox[kSceneSurface], SmallLogo[5], at));
            EXPECT_EQ(GetPixel(Pbox[kSceneSurface], int(beijing.x()), int(beijing.y())), kSea);
        } else {
            ASSERT_EQ(caption, kTraining);
            seen[2] = true;
            EXPECT_TRUE(ShowsPicture(&before, Pbox[kSceneSurface], SmallLogo[1], washington));  // spares
            EXPECT_TRUE(ShowsPicture(&before, Pbox[kSceneSurface], SmallLogo[0], beijing));     // training
            EXPECT_EQ(GetPixel(Pbox[kSceneSurface], int(miami.x()), int(miami.y())), kSea);
        }
    }
    EXPECT_TRUE(seen[1] && seen[2]);
}

// ---- Without a data file ----

TEST_F(Annotations, WithoutADataFileNothingIsDrawnAndTheSupportCaptionIsSet) {
    const Surface before = Copy(Pbox[kSceneSurface]);
    std::vector<QString> captions;
    std::vector<int16_t> effects;
    for (int i = 0; i < 18; ++i) {
        ForcedEffect = 0;
        QString caption = "world-time caption";
        AnnotateMap(Pbox[kSceneSurface], "AAAV20UR.BMP", caption);
        captions.push_back(caption);
        effects.push_back(ForcedEffect);
    }
    EXPECT_TRUE(SameImage(before, Pbox[kSceneSurface]));
    EXPECT_EQ(captions[3], kSupport);
    EXPECT_EQ(captions[12], kSupport);
    EXPECT_EQ(captions[0], "world-time caption");  // the operator map leaves it
    EXPECT_EQ(captions[9], "world-time caption");  // so does the route network
    EXPECT_EQ(effects[1], 1);                      // the route still wipes from the right
    EXPECT_EQ(effects[9], 0);

    const Surface shown = Copy(Display);
    ForcedEffect = 0;
    int32_t cx = 5, cy = 5;
    DrawRegionCompass("LO", cx, cy);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    EXPECT_EQ(ForcedEffect, 0);
    EXPECT_TRUE(SameImage(shown, Display));
}

// ---- The region compass ----

TEST_F(Annotations, CompassOfASingleRecordSitsOnItsBase) {
    UseData();
    const Surface before = Copy(Display);
    int32_t cx = 0, cy = 0;
    DrawRegionCompass("LO", cx, cy);
    const QPointF base = BaseOnMap(Pbox[kSceneSurface], 50.30f, 5.30f);
    EXPECT_EQ(cx, RoundHalfEven(base.x()));
    EXPECT_EQ(cy, RoundHalfEven(base.y()));
    EXPECT_EQ(ForcedEffect, 99);
    EXPECT_TRUE(ShowsPicture(&before, Display, PWindrose[1], base));
    EXPECT_TRUE(PictureBox(PWindrose[1], base).contains(ChangedArea(before, Display)));
}

// After a map on a large screen the rose is as much larger as the map's marks were.
TEST_F(Annotations, CompassGrowsWithTheMapsScale) {
    UseData();
    MapFrame.Scale = 3;
    int32_t cx = 0, cy = 0;
    DrawRegionCompass("LO", cx, cy);
    const Surface& rose = PWindrose[AnnotationState.WindRoseIndex];
    EXPECT_NEAR(SpriteWidth, 3 * Width(rose) + 6, 3);
    EXPECT_NEAR(SpriteHeight, 3 * Height(rose) + 6, 3);
    const QPointF base = BaseOnMap(Pbox[kSceneSurface], 50.30f, 5.30f);
    EXPECT_EQ(cx, RoundHalfEven(base.x()));
    EXPECT_NE(GetPixel(Display, cx, cy), RGB(90, 90, 90));
}

TEST_F(Annotations, CompassMarksTheMiddleOfTheRegionsBases) {
    UseData();
    int32_t cx = 0, cy = 0;
    DrawRegionCompass("WE", cx, cy);  // bases at 10 N 40 W and 20 N 60 W
    const QPointF middle = BaseOnMap(Pbox[kSceneSurface], 15, -50);
    EXPECT_EQ(cx, RoundHalfEven(middle.x()));
    EXPECT_EQ(cy, RoundHalfEven(middle.y()));
}

TEST_F(Annotations, TwoCompassesInARowUseRoseOneThenRoseZero) {
    UseData();
    const QPointF base = BaseOnMap(Pbox[kSceneSurface], 50.30f, 5.30f);
    int32_t cx = 0, cy = 0;
    for (int rose : {1, 0, 1}) {
        SetBackColor(Display, RGB(90, 90, 90));
        const Surface before = Copy(Display);
        DrawRegionCompass("LO", cx, cy);
        EXPECT_EQ(AnnotationState.WindRoseIndex, rose);
        EXPECT_TRUE(ShowsPicture(&before, Display, PWindrose[rose], base)) << rose;
    }
}

TEST_F(Annotations, CompassWithoutARegionOrRecordsDrawsNothing) {
    UseData();
    const Surface before = Copy(Display);
    for (const char* region : {"  ", "ZZ", ""}) {
        int32_t cx = 7, cy = 7;
        DrawRegionCompass(region, cx, cy);
        EXPECT_EQ(cx, 0) << region;
        EXPECT_EQ(cy, 0) << region;
    }
    EXPECT_EQ(ForcedEffect, 0);
    EXPECT_EQ(AnnotationState.WindRoseIndex, 0);
    EXPECT_TRUE(SameImage(before, Display));
}

TEST_F(Annotations, CompassPointIsKeptOnTheDisplay) {
    UseData();
    struct Case {
        MapFrameRecord Frame;
        const char* Region;
        int32_t X, Y;  // -1: as projected
    };
    // 170 east on a map that ends at 120 east lies beyond the right edge; 60 north on a map
    // whose top is 40 north lies above the top edge; 5.30 east on a map that begins at 10 east
    // lies left of the left edge; 30 south on a map down to 20 south lies below the bottom.
    const Case cases[] = {
        {{90, 180, -180, 300, 1, 0, 0, 512.0f}, "FA", 1024, -1},
        {{40, 180, -180, 360, 1, 0, 0, 512.0f}, "FA", -1, 1},
        {{90, 180, 10, 300, 1, 0, 0, 512.0f}, "LO", 1, -1},
        {{0, 20, -180, 360, 1, 0, 0, 512.0f}, "SO", -1, 640},
    };
    for (const Case& c : cases) {
        MapFrame = c.Frame;
        int32_t cx = 0, cy = 0;
        DrawRegionCompass(c.Region, cx, cy);
        if (c.X >= 0) EXPECT_EQ(cx, c.X) << c.Region;
        else EXPECT_TRUE(cx > 0 && cx < 1024) << c.Region;
        if (c.Y >= 0) EXPECT_EQ(cy, c.Y) << c.Region;
        else EXPECT_TRUE(cy > 0 && cy < 640) << c.Region;
    }
}

// The clock wipe that follows pivots on the compass, also when the compass stands on the
// right edge.
TEST_F(Annotations, ClockWipePivotsOnACompassBeyondTheRightEdge) {
    UseData();
    MapFrame = {90, 180, -180, 300, 1, 0, 0, 512.0f};
    int32_t cx = 0, cy = 0;
    DrawRegionCompass("FA", cx, cy);
    ASSERT_EQ(cx, 1024);
    const int32_t pivotY = cy;
    SetBackColor(Pbox[kSceneSurface], RGB(20, 160, 60));
    PaceNoDelay = true;
    BeginCycle();
    // The first sweep (upper right) has nothing to copy right of the edge; the second (lower
    // right) neither; the picture comes in by the lower and upper left quadrants, whose
    // pieces all meet at the pivot.
    ASSERT_TRUE(RunTransition(cx, cy));
    PaceNoDelay = false;
    EXPECT_EQ(cx, 1024);
    EXPECT_EQ(cy, pivotY);
    EXPECT_TRUE(SameImage(Pbox[kSceneSurface], Display));
}

// ---- The picture drawer ----

TEST_F(Annotations, DrawLogoAtCentresThePictureWithItsKeyTransparent) {
    Surface& target = Pbox[kSceneSurface];
    for (int y = 0; y < Height(target); ++y)
        for (int x = 0; x < Width(target); ++x) SetPixel(target, x, y, RGB(x & 255, y & 255, 77));
    const Surface before = Copy(target);
    // 40 x 37 centred on (20.5, 10.5): left round(0.5) = 0, top round(-8) = -8, cut at the top.
    DrawLogoAt(target, SmallLogo[7], 20.5f, 10.5f, 1);
    EXPECT_EQ(SpriteWidth, 40);
    EXPECT_EQ(SpriteHeight, 37);
    EXPECT_EQ(PictureBox(SmallLogo[7], {20.5, 10.5}), QRect(0, -8, 40, 37));
    EXPECT_TRUE(ShowsPicture(&before, target, SmallLogo[7], {20.5, 10.5}));
    EXPECT_TRUE(QRect(0, 0, 40, 29).contains(ChangedArea(before, target)));

    // Rebuild 0 reuses the sprite and mask made last, whatever picture is passed.
    const Surface second = Copy(target);
    DrawLogoAt(target, SmallLogo[7], 500.0f, 300.0f, 0);
    EXPECT_TRUE(ShowsPicture(&second, target, SmallLogo[7], {500, 300}));
    // A picture over the right and bottom edges is cut there.
    const Surface third = Copy(target);
    DrawLogoAt(target, SmallLogo[9], 1020.0f, 636.0f, 1);
    EXPECT_TRUE(ShowsPicture(&third, target, SmallLogo[9], {1020, 636}));
}

// ---- The intro title ----

class IntroTitle : public Annotations {
protected:
    void SetUp() override {
        Annotations::SetUp();
        LoadBuiltInPictures();
        TwipsPerPixelX = TwipsPerPixelY = 15;
    }
    QRect Draw(int16_t language, int32_t y = 300) {
        Settings.Language = language;
        SetBackColor(Display, RGB(30, 40, 90));
        const Surface before = Copy(Display);
        DrawIntroTitle(Display, y);
        return ChangedArea(before, Display);
    }
};

TEST_F(IntroTitle, TwoCentredLinesUnderTheLogo) {
    const QRect english = Draw(1);
    ASSERT_FALSE(english.isEmpty());
    EXPECT_GE(english.top(), 303);
    EXPECT_LE(std::abs(english.left() + english.right() - 1023), 3);
    // Two lines: a gap of unchanged rows between them.
    SetBackColor(Display, RGB(30, 40, 90));
    const Surface before = Copy(Display);
    DrawIntroTitle(Display, 300);
    int bands = 0;
    bool inside = false;
    for (int y = english.top(); y <= english.bottom() + 1; ++y) {
        bool row = false;
        for (int x = 0; x < 1024 && !row; ++x) row = GetPixel(Display, x, y) != GetPixel(before, x, y);
        if (row && !inside) ++bands;
        inside = row;
    }
    EXPECT_EQ(bands, 2);
    // The built-in tile is dark: gold text over a navy shadow.
    bool gold = false, navy = false;
    for (int y = english.top(); y <= english.bottom(); ++y)
        for (int x = english.left(); x <= english.right(); ++x) {
            const Colour c = GetPixel(Display, x, y);
            gold = gold || c == RGB(255, 220, 63);
            navy = navy || c == RGB(0, 0, 128);
        }
    EXPECT_TRUE(gold);
    EXPECT_TRUE(navy);
}

TEST_F(IntroTitle, ThreeLanguages) {
    const QRect english = Draw(1), german = Draw(2), french = Draw(3);
    // Each language has its own two lines, and so its own widest line.
    EXPECT_NE(german.width(), english.width());
    EXPECT_NE(french.width(), english.width());
    EXPECT_NE(german.width(), french.width());
    EXPECT_EQ(Draw(7).width(), english.width());  // an unknown language reads as English
}

// A point is more pixels on a finer screen; the title takes smaller point sizes there (9.75
// and 8.25 in place of 12 and 9.75), so it grows by less than the screen's 1.5.
TEST_F(IntroTitle, SmallerPointSizesOnFinerScreens) {
    const QRect normal = Draw(1);
    TwipsPerPixelX = TwipsPerPixelY = 10;  // 144 dots per inch
    const QRect fine = Draw(1);
    EXPECT_LT(fine.height(), normal.height() * 1.4);
    EXPECT_LT(fine.width(), normal.width() * 1.4);
    EXPECT_GT(fine.width(), normal.width());
}

}  // namespace
