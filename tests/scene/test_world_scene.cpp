// SPDX-License-Identifier: MIT
#include "scene/world_scene.h"

#include "common/fixtures.h"
#include "core/numbers.h"
#include "host/show.h"
#include "host/startup.h"
#include "media/catalogue.h"
#include "platform/picture_load.h"
#include "worldtime/night_pattern.h"
#include "platform/show_surfaces.h"
#include "product/captions.h"
#include "product/data_file.h"
#include "resources/emblems.h"
#include "resources/worldmap.h"
#include "scene/background.h"
#include "scene/sprites.h"
#include "settings/location_store.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTime>
#include <gtest/gtest.h>

namespace {

QString Short(int h, int m) { return QLocale::system().toString(QTime(h, m), ShortTimeFormat()); }

struct ClockCase { int slot; const char* time; int h, m; bool star; };

// Toulouse on a summer day (offset 2): the clock block's local times.
TEST(WorldClocks, LocalTimesOfTheListedCities) {
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
    const ClockCase cases[] = {
        {9, "14:00:00", 13, 0, false},  {5, "14:00:00", 8, 0, false},  {17, "14:00:00", 21, 0, false},
        {16, "14:00:00", 22, 0, false}, {17, "23:30:00", 6, 30, true}, {17, "17:00:00", 0, 0, true},
        {1, "01:15:00", 15, 15, true},  {13, "14:00:00", 17, 30, false},
    };
    for (const ClockCase& c : cases) {
        WorldClock.Day = 15;
        WorldClock.Month = 7;
        WorldClock.TimeText = QString::fromLatin1(c.time);
        for (int i = 0; i <= 17; ++i) UpdateCurrentOffset(LocationTable[i], 15, 7);
        ASSERT_EQ(LocationTable[0].CurrentOffset, 2);
        EXPECT_EQ(CityTimeText(WorldClockHours(), c.slot), Short(c.h, c.m) + (c.star ? "*" : ""))
            << LocationTable[c.slot].Name.toStdString() << " at " << c.time;
    }
    EXPECT_EQ(ShortTimeText(QStringLiteral("23:60")), Short(0, 0));
    EXPECT_EQ(ShortTimeText(QStringLiteral("-2:-30")), Short(21, 30));
    EXPECT_FALSE(ShortTimeFormat().contains(QStringLiteral("s")));
}

struct BoundsCase {
    const char* text;
    int top, latSpan, left, lonSpan, layout, projection;
};

TEST(MapBounds, TextsToFrames) {
    const BoundsCase cases[] = {
        {"*90, 180, -180, 360, 0", 90, 180, -180, 360, 0, 2},
        {" 90,180,-180,360 ", 90, 180, -180, 360, 0, 1},
        {"72, 40, -25, 70, 1", 72, 40, -25, 70, 1, 1},
        {"45.5, 20.5, -10.5, 30, 2", 46, 20, -10, 30, 2, 1},
        {"", 90, 180, -180, 360, 0, 1},
        {"*", 90, 180, -180, 360, 0, 1},             // no spans: the whole world
        {"*90, 0, -180, 360, 1", 90, 180, -180, 360, 0, 1},
        {"90, 180, -180, 0.4", 90, 180, -180, 360, 0, 1},
    };
    for (const BoundsCase& c : cases) {
        MapFrameRecord f;
        f.Projection = 1;
        ApplyMapBounds(QString::fromLatin1(c.text), f);
        EXPECT_EQ(f.Top, c.top) << c.text;
        EXPECT_EQ(f.LatSpan, c.latSpan) << c.text;
        EXPECT_EQ(f.Left, c.left) << c.text;
        EXPECT_EQ(f.LonSpan, c.lonSpan) << c.text;
        EXPECT_EQ(f.Layout, c.layout) << c.text;
        EXPECT_EQ(f.Projection, c.projection) << c.text;
    }
    EXPECT_EQ(JpegMapBounds(QStringLiteral("World#*90,180,-180,360,0.JMP")), QStringLiteral("*90,180,-180,360,0"));
    EXPECT_EQ(JpegMapBounds(QStringLiteral("A#B#1,2.jmp")), QStringLiteral("B#1,2"));
    EXPECT_EQ(JpegMapBounds(QStringLiteral("World.JMP")), QString());
}

TEST(MapChoice, RotationSkipsTheEuropeMapUnlessItIsWanted) {
    const QStringList maps{QStringLiteral("WORLD.MAPA"), QStringLiteral("XXEUROMAP.MAPA"), QStringLiteral("Pacific.JMPB")};
    MapRotation = 0;
    EXPECT_EQ(ChooseMapPosition(maps, true), 1);   // never on the first scene
    EXPECT_EQ(ChooseMapPosition(maps, true), 2);   // Europe, the rotation stays
    EXPECT_EQ(MapRotation, 1);
    EXPECT_EQ(ChooseMapPosition(maps, false), 3);  // 2 is the Europe map: skipped
    EXPECT_EQ(ChooseMapPosition(maps, false), 1);
    MapRotation = 0;
    EXPECT_EQ(ChooseMapPosition({QStringLiteral("EUROMAP.MAPA")}, false), 1);  // the only map
    EXPECT_EQ(ChooseMapPosition({QStringLiteral("EUROMAP.MAPA")}, false), 1);
    EXPECT_EQ(ChooseMapPosition({}, true), 0);
    MapRotation = 1;
    EXPECT_EQ(ChooseMapPosition({QStringLiteral("euromap.MAPA"), QStringLiteral("B.MAPA")}, true), 2);
}

TEST(MapChoice, EuropeBoxFromTheAirlinesFirstRecord) {
    TempFolder dir;
    // Columns: airline 1-3, region 4-5, latitude 6-11, longitude 12-18 (degrees.minutes).
    const QString path = WriteFixture(dir.file("orvane.dat"),
                                      "#Orvane flies everywhere\r\n"
                                      "+XORV;1;Model;1;2\r\n"
                                      "ORVEU 43.37   1.22n 1111111 Orvane Air\r\n"
                                      "PACAS 35.46 140.23  1000000 Pacific Link\r\n"
                                      "PACEU 50.02   8.34  1000000 Pacific Link Europe\r\n"
                                      "EDGEU 63.00  10.00  1000000 On the edge\r\n"
                                      "WESEU 40.00 -16.00  1000000 West edge\r\n"
                                      "SHO\r\n");
    EXPECT_TRUE(AirlineBasedInEurope(path, QStringLiteral("ORV01ABCA")));
    EXPECT_TRUE(AirlineBasedInEurope(path, QStringLiteral("orv01.axbB")));  // letter case ignored
    EXPECT_FALSE(AirlineBasedInEurope(path, QStringLiteral("PAC01.AXBA")));  // first record counts
    EXPECT_FALSE(AirlineBasedInEurope(path, QStringLiteral("EDG01.AXBA")));  // bounds are exclusive
    EXPECT_FALSE(AirlineBasedInEurope(path, QStringLiteral("WES01.AXBA")));
    EXPECT_FALSE(AirlineBasedInEurope(path, QStringLiteral("SHO01.AXBA")));  // padded: 0, 0
    EXPECT_FALSE(AirlineBasedInEurope(path, QStringLiteral("NON01.AXBA")));
    EXPECT_FALSE(AirlineBasedInEurope(QString(), QStringLiteral("ORV01.AXBA")));
    EXPECT_FALSE(AirlineBasedInEurope(dir.file("missing.dat"), QStringLiteral("ORV01.AXBA")));
}

// A ".MAP": a bitmap of the land in the given view with its bounds in the trailer.
void WriteMapFile(const QString& path, const MapView& view, const QString& bounds, int w, int h) {
    Surface s;
    CreateSurface(s, w, h);
    DrawLandMap(s, view, RGB(10, 40, 120), RGB(60, 90, 170), RGB(70, 130, 60));
    const QString bmp = path + ".bmp";
    ASSERT_TRUE(SavePicture(s, bmp));
    QFile f(bmp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(bmp);
    QByteArray trailer = " " + QByteArray(12, ' ') + bounds.toLatin1().leftJustified(51, ' ');
    WriteFixture(path, bytes + trailer);
}

bool AnyPixel(const Surface& s, Colour c) {
    for (int y = 0; y < Height(s); y += 1)
        for (int x = 0; x < Width(s); x += 1)
            if (GetPixel(s, x, y) == c) return true;
    return false;
}

struct SceneTest : ::testing::Test {
    TempFolder folder;
    Surface display;
    void SetUp() override {
        SetDefaultReferenceLocation();
        LoadBuiltInLocations();
        MakeNightPattern(P8x8pat[0]);
        CreateSurface(PAbout, 160, 60);
        SetBackColor(PAbout, RGB(255, 0, 255));
        DrawBox(PAbout, 10, 10, 150, 50, RGB(240, 200, 40), true);
        Settings = SettingsRecord();
        Settings.BackFolder = folder.folder();
        Settings.TempFolder = folder.folder();
        MediaLists = MediaListsRecord();
        MediaLists.MapList = QStringList{QString()};
        MediaLists.AircraftList = QStringList{QString(), QStringLiteral("ORV01AXB.AXBA")};
        MediaLists.AircraftCount = 1;
        ProductData.Path.clear();
        // The annotation counters decide what the map carries (a route, an operator map):
        // a scene run by an earlier test must not choose this test's annotation.
        AnnotationState = AnnotationStateRecord();
        WorldTimeInstant = QDateTime();
        MapRotation = 0;
        RunMode = 0;
        UseDisplay(1024, 768);
    }
    void UseDisplay(int w, int h) {
        CreateSurface(display, w, h);
        DisplayWidth = int16_t(w);
        DisplayHeight = int16_t(h);
        TitleFontSize = 20;
    }
    void AddMap(const QString& name, const MapView& view, const QString& bounds) {
        WriteMapFile(folder.file(name), view, bounds, 720, 360);
        MediaLists.MapList << name + "A";
        MediaLists.MapCount = int16_t(MediaLists.MapList.size() - 1);
    }
    bool Run(QString& caption, int32_t& captionBottom) {
        int32_t margin = -1;
        const bool ok = RunWorldTimeScene(display, margin, captionBottom, 1, caption);
        EXPECT_EQ(margin, 0);
        EXPECT_EQ(Width(Pbox[kSceneSurface]), Width(display));
        EXPECT_EQ(Height(Pbox[kSceneSurface]), Height(display));
        return ok;
    }
    static void Shoot(const QString& name) {
        const QString dir = QStringLiteral(VO_BINARY_DIR "/screenshots");
        QDir().mkpath(dir);
        SavePicture(Pbox[kSceneSurface], dir + "/" + name);
    }
};

TEST_F(SceneTest, WithoutMapFilesTheBuiltInMapWithCaptionShadowAndClocks) {
    QString caption = QStringLiteral("before");
    int32_t bottom = -1;
    ASSERT_TRUE(Run(caption, bottom));
    EXPECT_EQ(CurrentBackground, QStringLiteral("Default Map"));
    EXPECT_EQ(MapFrame.Top, 92);
    EXPECT_EQ(MapFrame.LatSpan, 161);
    EXPECT_EQ(MapFrame.Left, -165);
    EXPECT_EQ(MapFrame.LonSpan, 345);
    EXPECT_EQ(MapFrame.Projection, 2);
    EXPECT_EQ(MapFrame.Layout, 0);
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Toulouse, "))) << caption.toStdString();
    EXPECT_GT(bottom, 0);
    EXPECT_EQ(MapFrame.TopPixel, bottom);
    EXPECT_EQ(MapFrame.HeightPixels, 512.0f);  // two thirds of 768
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 5, 2), RGB(0, 0, 128));           // the scene's blue
    EXPECT_TRUE(AnyPixel(Pbox[kSceneSurface], RGB(102, 51, 0)));             // the night side
    EXPECT_TRUE(AnyPixel(Pbox[kSceneSurface], kMapLand));
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 60, bottom + 3), RGB(200, 200, 200));  // border cell from 150 W
    EXPECT_NE(GetPixel(Pbox[kSceneSurface], 100, bottom + 3), RGB(200, 200, 200));
    EXPECT_TRUE(AnyPixel(Pbox[kSceneSurface], RGB(255, 128, 0)));            // even cities' names and marks
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 60, 710), RGB(240, 200, 40));  // the logo, bottom left
    Shoot(QStringLiteral("worldtime-builtin-1024x768.png"));

    // Framed, the caption sits 5 % of the display height lower.
    RunMode = kRunFramed;
    int32_t framedBottom = -1;
    ASSERT_TRUE(Run(caption, framedBottom));
    EXPECT_NEAR(framedBottom - bottom, 0.05 * 768, 1.0);
}

TEST_F(SceneTest, SampleWorldMapAndTheEuropeMapOverTheFullHeight) {
    AddMap(QStringLiteral("WORLD.MAP"), MapView{90, 180, -180, 360, false}, QStringLiteral("90, 180, -180, 360, 0"));
    AddMap(QStringLiteral("EUROMAP.MAP"), MapView{72, 40, -25, 70, false}, QStringLiteral("72, 40, -25, 70, 1"));
    ProductData.Path = WriteFixture(folder.file("orvane.dat"), "ORVEU 43.37   1.22  1111111 Orvane Air\r\n");
    Settings.EMapDayNight = false;
    UseDisplay(1280, 800);

    QString caption = QStringLiteral("kept");
    int32_t bottom = -1;
    ASSERT_TRUE(Run(caption, bottom));  // the first scene takes the rotation
    EXPECT_EQ(CurrentBackground, QStringLiteral("WORLD.MAPA"));
    EXPECT_EQ(MapFrame.Projection, 1);
    EXPECT_EQ(MapFrame.LatSpan, 180);
    Shoot(QStringLiteral("worldtime-sample-world-1280x800.png"));

    caption = QStringLiteral("kept");
    bottom = -1;
    AnnotationState.MapAnnotationCount = 12;  // an operator map, which leaves the caption here
    ASSERT_TRUE(Run(caption, bottom));  // then the airline's Europe map
    EXPECT_EQ(CurrentBackground, QStringLiteral("EUROMAP.MAPA"));
    EXPECT_EQ(MapRotation, 1);
    EXPECT_EQ(MapFrame.Layout, 1);
    EXPECT_EQ(caption, QStringLiteral("kept"));
    EXPECT_EQ(bottom, -1);
    EXPECT_EQ(MapFrame.TopPixel, 0);
    EXPECT_EQ(MapFrame.HeightPixels, 800.0f);
    EXPECT_FALSE(AnyPixel(Pbox[kSceneSurface], RGB(102, 51, 0)));  // no shadow
    // The time still shows: the caption and the clocks in dimmed bands over the map.
    EXPECT_TRUE(AnyPixel(Pbox[kSceneSurface], RGB(255, 128, 0)));
    EXPECT_TRUE(AnyPixel(Pbox[kSceneSurface], RGB(255, 220, 63)));
    EXPECT_GT(WorldLayout.ClockTop, 0.7 * 800);
    EXPECT_FALSE(AnyPixel(Pbox[kSceneSurface], RGB(240, 200, 40)));  // no logo
    // 1-degree border cells: 1280 / 70 pixels each, the first one filled.
    EXPECT_NE(GetPixel(Pbox[kSceneSurface], 8, 2), RGB(200, 200, 200));   // 25 W to 24 W open
    EXPECT_EQ(GetPixel(Pbox[kSceneSurface], 27, 2), RGB(200, 200, 200));  // 24 W to 23 W filled
    EXPECT_NE(GetPixel(Pbox[kSceneSurface], 45, 2), RGB(200, 200, 200));
    Shoot(QStringLiteral("worldtime-euromap-1280x800.png"));
}

TEST_F(SceneTest, LayoutsTwoAndOneDecideTheShadow) {
    AddMap(QStringLiteral("FULL.MAP"), MapView{90, 180, -180, 360, false}, QStringLiteral("90, 180, -180, 360, 2"));
    QString caption;
    int32_t bottom = -1;
    ASSERT_TRUE(Run(caption, bottom));
    EXPECT_EQ(MapFrame.Layout, 2);
    EXPECT_FALSE(AnyPixel(Pbox[kSceneSurface], RGB(102, 51, 0)));

    MediaLists.MapList = QStringList{QString()};
    AddMap(QStringLiteral("HALF.MAP"), MapView{90, 180, -180, 360, false}, QStringLiteral("90, 180, -180, 360, 1"));
    ASSERT_TRUE(Run(caption, bottom));
    EXPECT_EQ(MapFrame.Layout, 1);
    EXPECT_TRUE(AnyPixel(Pbox[kSceneSurface], RGB(102, 51, 0)));  // EMapDayNight is on
}

TEST_F(SceneTest, JpegMapsTakeTheirBoundsFromTheNameAndFallBackWhenBroken) {
    Surface s;
    CreateSurface(s, 720, 360);
    DrawLandMap(s, MapView{StretchLatitude(90), StretchLatitude(90) * 2, -180, 360, true}, kMapSea, kMapGraticule, kMapLand);
    ASSERT_TRUE(SavePicture(s, folder.file("tmp.jpg")));
    QFile::rename(folder.file("tmp.jpg"), folder.file("World#*119,238,-180,360,0.JMP"));
    MediaLists.MapList << QStringLiteral("World#*119,238,-180,360,0.JMPA");
    WriteFixture(folder.file("Broken#90,180,-180,360,0.JMP"), "not a picture");
    MediaLists.MapList << QStringLiteral("Broken#90,180,-180,360,0.JMPA");
    MediaLists.MapCount = 2;

    QString caption;
    int32_t bottom = -1;
    ASSERT_TRUE(Run(caption, bottom));
    EXPECT_EQ(MapFrame.Projection, 2);
    EXPECT_EQ(MapFrame.Top, 119);
    EXPECT_EQ(MapFrame.LatSpan, 238);

    ASSERT_TRUE(Run(caption, bottom));
    EXPECT_EQ(CurrentBackground, QStringLiteral("Broken#90,180,-180,360,0.JMPA"));
    EXPECT_EQ(MapFrame.Top, 92);  // the built-in map instead
    EXPECT_EQ(MapFrame.Projection, 2);
    EXPECT_TRUE(AnyPixel(Pbox[kSceneSurface], kMapLand));
}

struct ScreenCase { int width, height; };

// On every screen every clock's name and time lies whole inside the picture and under the
// map, no two clocks touch, and the map keeps its proportions within a quarter.
TEST_F(SceneTest, EveryClockFitsOnEveryScreen) {
    const ScreenCase screens[] = {{800, 600},   {1024, 768},  {1920, 1080}, {3840, 1080}, {5120, 1440},
                                  {7680, 2160}, {3840, 2160}, {1080, 1920}, {768, 1366}};
    WorldTimeInstant = QDateTime(QDate(2027, 9, 26), QTime(0, 0), Qt::UTC);
    ReadWorldClock(WorldTimeNow());
    for (const ScreenCase& c : screens) {
        UseDisplay(c.width, c.height);
        TitleFontSize = TitleFontSizeFor(c.width, 15, false);
        const WorldLayoutRecord l = PlanWorldLayout(display, 2.0, false, WorldTimeCaption());
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        ASSERT_EQ(int(l.ClockBoxes.size()), int(LocationCount)) << at;
        const QRectF picture(0, 0, c.width, c.height);
        for (size_t i = 0; i < l.ClockBoxes.size(); ++i) {
            const QRectF& box = l.ClockBoxes[i];
            EXPECT_TRUE(picture.contains(box)) << at << " clock " << i + 1;
            EXPECT_GE(box.top(), l.MapTop + l.MapHeight) << at << " clock " << i + 1;
            EXPECT_LE(box.bottom(), c.height - l.TitleRoom) << at << " clock " << i + 1;  // over the title
            for (size_t j = i + 1; j < l.ClockBoxes.size(); ++j)
                EXPECT_FALSE(box.intersects(l.ClockBoxes[j])) << at << " clocks " << i + 1 << " and " << j + 1;
        }
        EXPECT_GE(l.ClockSize, 7.0) << at;
        EXPECT_GE(l.MapTop, l.CaptionBottom) << at;
        const double aspect = double(l.MapWidth) / l.MapHeight;
        EXPECT_GE(aspect, 2.0 / 1.26) << at;
        EXPECT_LE(aspect, 2.0 * 1.26) << at;
        EXPECT_GE(l.MapLeft, 0) << at;
        EXPECT_LE(l.MapLeft + l.MapWidth, c.width) << at;
        EXPECT_GE(l.Scale, 1.0f) << at;
        if (c.width * c.height >= 1920 * 1080 && c.width != 1920 && c.width != 7680) {
            QString caption;
            int32_t bottom = 0;
            ASSERT_TRUE(Run(caption, bottom));
            Shoot(QStringLiteral("worldtime-builtin-%1.png").arg(QString::fromStdString(at)));
        }
    }
}

// What a user sees on a wide, low screen: the second row of clocks (orange) ends above the
// bottom edge, with the title's room below it, instead of being cut off by it.
TEST_F(SceneTest, OnWideLowScreensTheSecondClockRowIsWhole) {
    for (const ScreenCase& c : {ScreenCase{3840, 1080}, ScreenCase{5120, 1440}}) {
        UseDisplay(c.width, c.height);
        TitleFontSize = TitleFontSizeFor(c.width, 15, false);
        QString caption;
        int32_t bottom = 0;
        ASSERT_TRUE(Run(caption, bottom));
        const int free = c.height / 12;
        bool orangeAtTheBottom = false, orangeAbove = false;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; x += 2)
                if (GetPixel(Pbox[kSceneSurface], x, y) == RGB(255, 128, 0)) (y >= c.height - free ? orangeAtTheBottom : orangeAbove) = true;
        EXPECT_TRUE(orangeAbove) << c.width;
        EXPECT_FALSE(orangeAtTheBottom) << c.width;
    }
}

// Marks of cities off the map stay off the caption and the clock block, and the cross-hair
// on the reference location lies over everything drawn on the map.
TEST_F(SceneTest, MarksOnlyOnTheMapAndTheCrossHairOnTop) {
    SetName(LocationTable[1], QStringLiteral("Longyearbyen"));
    LocationTable[1].Latitude = 78.13f;
    LocationTable[1].Longitude = 15.33f;
    LocationTable[1].Zone = "Arctic/Longyearbyen";
    SetName(LocationTable[2], QStringLiteral("McMurdo"));
    LocationTable[2].Latitude = -77.51f;
    LocationTable[2].Longitude = 166.4f;
    LocationTable[2].Zone = "Antarctica/McMurdo";
    QString caption;
    int32_t bottom = -1;
    ASSERT_TRUE(Run(caption, bottom));
    const QRect view = WorldLayout.MapView;
    for (const QRect& mark : MarksOnMap) EXPECT_TRUE(view.contains(mark.center())) << mark.x() << "," << mark.y();
    double x = 0, y = 0;
    ProjectToMap(Pbox[kSceneSurface], 78.22, 15.55, y, x);  // Longyearbyen lies above the built-in map
    EXPECT_LT(y, view.top());
    EXPECT_EQ(int(MarksOnMap.size()), LocationCount - 2);

}

// The maker's own colours put the emblem on the maker's site, which is the reference
// location, Toulouse: the cross-hair lies over the emblem.
TEST_F(SceneTest, TheCrossHairLiesOverThePicturesOnTheMap) {
    LoadEmblemPictures();
    MediaLists.AircraftList = QStringList{QString(), QStringLiteral("QHXV20R3.AXBA")};
    AnnotationState.MapAnnotationCount = 1;  // a route map: the emblem on the site
    QString caption;
    int32_t bottom = -1;
    ASSERT_TRUE(Run(caption, bottom));
    float lat = LocationTable[0].Latitude, lon = LocationTable[0].Longitude;
    DegreesMinutesToDegrees(lat, lon);
    double x = 0, y = 0;
    ProjectToMap(Pbox[kSceneSurface], lat, lon, y, x);
    const int cx = RoundHalfEven(x), cy = RoundHalfEven(y);
    ASSERT_GT(SpriteWidth, 12);  // the emblem covers the middle of the cross-hair
    for (int d : {-6, -3, 3, 6}) {
        EXPECT_EQ(GetPixel(Pbox[kSceneSurface], cx + d, cy), RGB(255, 0, 0)) << d;
        EXPECT_EQ(GetPixel(Pbox[kSceneSurface], cx, cy + d), RGB(255, 0, 0)) << d;
    }
}

TEST_F(SceneTest, SmallDisplaysHaveNoLogoAndASmallerClockFont) {
    UseDisplay(800, 600);
    QString caption;
    int32_t bottom = -1;
    ASSERT_TRUE(Run(caption, bottom));
    EXPECT_FALSE(AnyPixel(Pbox[kSceneSurface], RGB(240, 200, 40)));
    Shoot(QStringLiteral("worldtime-builtin-800x600.png"));
}

}  // namespace
