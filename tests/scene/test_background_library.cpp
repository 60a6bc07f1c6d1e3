// SPDX-License-Identifier: MIT
// Backgrounds from a user's own library: proportions kept or filled, calm bands, small
// pictures at most four times their size, transparency over the dark neutral, smooth
// resampling, damaged files skipped within the scene, and titles from plain names.
#include "scene/background_fixture.h"

#include "platform/picture_scale.h"
#include "scene/test_sprites_helpers.h"
#include "scene/titles.h"
#include "settings/run_mode.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr Colour kKey = RGB(255, 0, 255);

class LibraryBackgroundTest : public BackgroundFolderTest {
protected:
    void SetUp() override {
        BackgroundFolderTest::SetUp();
        Settings.BackMode = 1;
        UseDisplay(320, 180);
    }
    QString Add(const QString& name, const QImage& picture) {
        EXPECT_TRUE(picture.save(folder.file(name)));
        return List(name);
    }
};

QImage Gradient(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) img.setPixel(xx, yy, qRgb(40 + 150 * xx / w, 50 + 150 * yy / h, 90));
    return img;
}

TEST_F(LibraryBackgroundTest, KeptProportionsGiveBandsOrACropNeverADistortion) {
    // On a 16:9 display of 320 x 180; mode 1 the whole picture, mode 2 the display filled.
    struct Case { int pw, ph, mode, left, top, w, h; };
    const Case cases[] = {
        {800, 600, 1, 40, 0, 240, 180},       // 4:3: bands left and right
        {800, 600, 2, 0, -30, 320, 240},      // 4:3: cut at top and bottom
        {600, 800, 1, 92, 0, 135, 180},       // portrait
        {600, 800, 2, 0, -124, 320, 427},
        {4000, 1000, 1, 0, 50, 320, 80},      // panorama: bands above and below
        {4000, 1000, 2, -200, 0, 720, 180},   // panorama: its middle
        {40, 30, 1, 80, 30, 160, 120},        // an icon: four times its size at most
        {40, 30, 2, 80, 30, 160, 120},
        {90, 40, 1, 0, 19, 320, 142},         // wider than a quarter: fitted as any other
    };
    Settings.SmoothPictures = false;  // exact pixels, so the placement shows exactly
    int n = 0;
    for (const Case& c : cases) {
        Settings.KeepProportions = int16_t(c.mode);
        const QImage picture = Gradient(c.pw, c.ph);
        QString entry = Add(QString("shot %1.png").arg(n++), picture);
        const std::string label = std::to_string(c.pw) + "x" + std::to_string(c.ph) + " mode " + std::to_string(c.mode);
        ASSERT_TRUE(Compose(entry)) << label;
        ASSERT_NE(entry, "Logo") << label;
        Surface source;
        source.Pixels = picture;
        Surface expected = Filled(320, 180, GetPixel(Pbox[kSceneSurface], c.left > 0 ? 0 : 319, c.top > 0 ? 0 : 179));
        StretchBlt(expected, c.left, c.top, c.w, c.h, source, 0, 0, c.pw, c.ph, SRCCOPY);
        EXPECT_EQ(FirstDifference(Pbox[kSceneSurface], expected), "") << label;
        EXPECT_EQ(y, std::max(c.top, 0)) << label;
        // Bands are calm and dark, never the tile pattern nor a key colour.
        const QRect shown = QRect(c.left, c.top, c.w, c.h) & QRect(0, 0, 320, 180);
        if (shown != QRect(0, 0, 320, 180)) {
            const Colour band = GetPixel(Pbox[kSceneSurface], c.left > 0 ? 0 : 319, c.top > 0 ? 0 : 179);
            EXPECT_LT(RedOf(band) + GreenOf(band) + BlueOf(band), 3 * 120) << label;
        }
    }
}

TEST_F(LibraryBackgroundTest, TransparencyLiesOverTheDarkNeutralAfterAnAircraftLoad) {
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int yy = 0; yy < 48; ++yy)
        for (int xx = 0; xx < 32; ++xx) picture.setPixel(xx, yy, qRgba(200, 180, 20, 255));
    for (int mode : {0, 1, 2}) {
        for (bool smooth : {false, true}) {
            Settings.KeepProportions = int16_t(mode);
            Settings.SmoothPictures = smooth;
            Pbox[kLoadSurface].BackColor = kKey;  // as the sprite builder leaves the load surface
            QString entry = Add(QString("glass %1 %2.png").arg(mode).arg(smooth), picture);
            ASSERT_TRUE(Compose(entry));
            int keyed = 0, neutral = 0;
            for (int yy = 0; yy < 180; ++yy)
                for (int xx = 0; xx < 320; ++xx) {
                    const Colour c = GetPixel(Pbox[kSceneSurface], xx, yy);
                    keyed += RedOf(c) > 200 && GreenOf(c) < 60 && BlueOf(c) > 200;
                    neutral += c == kDarkNeutral;
                }
            EXPECT_EQ(keyed, 0) << "mode " << mode << " smooth " << smooth;
            EXPECT_GT(neutral, 1000) << "mode " << mode << " smooth " << smooth;
        }
    }
}

TEST_F(LibraryBackgroundTest, SmoothPicturesAverageWhenShrinkingAndBlendWhenEnlarging) {
    Settings.KeepProportions = 0;
    Settings.StretchToFit = true;
    QImage checks(640, 480, QImage::Format_RGB32);
    for (int yy = 0; yy < 480; ++yy)
        for (int xx = 0; xx < 640; ++xx) checks.setPixel(xx, yy, (xx + yy) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QImage halves(4, 3, QImage::Format_RGB32);
    for (int yy = 0; yy < 3; ++yy)
        for (int xx = 0; xx < 4; ++xx) halves.setPixel(xx, yy, xx < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    UseDisplay(320, 240);
    struct Case { const char* name; const QImage* picture; bool smooth; int greys; };
    const Case cases[] = {
        {"checks.bmp", &checks, false, 0},
        {"checks2.bmp", &checks, true, 320 * 240},
        {"halves.bmp", &halves, false, 0},
        {"halves2.bmp", &halves, true, -1},  // some columns between black and white
    };
    for (const Case& c : cases) {
        Settings.SmoothPictures = c.smooth;
        QString entry = Add(c.name, *c.picture);
        ASSERT_TRUE(Compose(entry));
        int greys = 0;
        for (int yy = 0; yy < 240; ++yy)
            for (int xx = 0; xx < 320; ++xx) {
                const int r = RedOf(GetPixel(Pbox[kSceneSurface], xx, yy));
                greys += r > 40 && r < 215;
            }
        if (c.greys >= 0) {
            EXPECT_EQ(greys, c.greys) << c.name;
        } else {
            EXPECT_GT(greys, 240 * 8) << c.name;
        }
    }
}

TEST_F(LibraryBackgroundTest, ADamagedFileGivesWayToTheNextPictureWithinTheScene) {
    Settings.BackMode = 3;
    Settings.KeepProportions = 1;
    struct Case { QStringList files; QString shown; };
    const Case cases[] = {
        {{"empty.jpg", "cut.png", "good.png"}, "good.pngA"},
        {{"good.png", "empty.jpg"}, "good.pngA"},
        {{"empty.jpg", "cut.png"}, "Logo"},
    };
    QImage good = Gradient(64, 48);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        good.save(&buffer, "PNG");
    }
    WriteFixture(folder.file("empty.jpg"), QByteArray());
    WriteFixture(folder.file("cut.png"), png.left(png.size() / 2));
    good.save(folder.file("good.png"));
    for (const Case& c : cases) {
        MediaLists = MediaListsRecord();
        SceneCounters = SceneCountersRecord();
        for (const QString& file : c.files) List(file);
        QString entry;
        ASSERT_TRUE(Compose(entry));
        EXPECT_EQ(entry, c.shown) << c.files.join(",").toStdString();
    }
}

TEST_F(LibraryBackgroundTest, PlainNamesAreWholeTitlesAndRegionCodesComeFromTheData) {
    ProductData.PairCodes = "QHXNEZNREU";
    struct Case { const char* name; const char* title; const char* code; };
    const Case cases[] = {
        {"Beach.jpg", "Beach", "  "},
        {"IMG_20230701.jpg", "IMG_20230701", "  "},
        {"X\U0001F389 split.jpg", "X\U0001F389 split", "  "},
        {"NEHarbour.jpg", "Harbour", "NE"},
        {"EU Bay.jpg", "", "EU"},  // a blank after the code: the slogan stands in
        {"Trip/Lake side.png", "Lake side", "  "},
        {"NESunset.webp.png", "Sunset.webp", "NE"},
        {"Caf\u00e9 du Port.jpeg", "Caf\u00e9 du Port", "  "},
    };
    Settings.KeepProportions = 1;
    QDir(folder.path()).mkpath("Trip");
    for (const Case& c : cases) {
        QString entry = Add(QString::fromUtf8(c.name), Gradient(32, 24));
        ASSERT_TRUE(Compose(entry)) << c.name;
        ASSERT_NE(entry, "Logo") << c.name;
        if (*c.title) {
            EXPECT_EQ(BackTitle, QString::fromUtf8(c.title)) << c.name;
        }
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.name;
    }
}

TEST_F(LibraryBackgroundTest, NamesThatAreNotUtf8AreListedShownAndTitled) {
    // Latin-1 and cut UTF-8 bytes, as old cameras and copies from other systems leave them.
    const QByteArray names[] = {"caf\xe9 terrace.jpg", "Tr\xc3ip.png", "\xff\xfe.jpg"};
    const QImage picture = Gradient(40, 30);
    QByteArray jpeg, png;
    for (auto [bytes, format] : {std::pair{&jpeg, "JPEG"}, std::pair{&png, "PNG"}}) {
        QBuffer buffer(bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
    }
    for (const QByteArray& name : names) {
        const QByteArray path = QFile::encodeName(folder.path()) + "/" + name;
        QFile file;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray& bytes = name.endsWith(".png") ? png : jpeg;
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    Settings.BackMode = 3;
    ASSERT_TRUE(BuildMediaLists());
    ASSERT_EQ(MediaLists.BackgroundCount, 3);
    QStringList titles;
    for (int i = 0; i < 3; ++i) {
        QString entry;
        ASSERT_TRUE(Compose(entry));
        EXPECT_NE(entry, "Logo");
        titles << BackTitle;
    }
    titles.sort();
    QStringList expected;
    for (const QByteArray& name : names) expected << QFileInfo(QFile::decodeName(name)).completeBaseName();
    expected.sort();
    EXPECT_EQ(titles, expected);
}

TEST(BackgroundRegion, IsReadFromTheFileNameNotItsFolders) {
    struct Case { const char* entry; const char* region; };
    const Case cases[] = {{"NEFJORD.BMPA", "NE"}, {"Camera/2023/NEHarbour.jpgA", "NE"}, {"Trips/x.pngA", "x."},
                          {"Logo", "Lo"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(BackgroundRegion(c.entry), QString(c.region)) << c.entry;
}

TEST(DrawTitle, TheNoteMarkCountsCharactersNotCodeUnits) {
    const int16_t mode = RunMode;
    RunMode = kRunFramed;
    struct Case { const char* text; const char* shown; };
    const Case cases[] = {
        {"\U0001F389#1 party#note", "\U0001F389#1 party"},  // an emoji is one character
        {"e\u0301#x#y", "e\u0301#x"},                        // so is a letter and its accent
        {"ab#c", "ab"},
        {"#1 Place#2", "#1 Place"},
    };
    for (const Case& c : cases) {
        Surface s;
        int32_t rule = 0;
        int16_t status = 0;
        DrawTitle(s, rule, QString::fromUtf8(c.text), kTitleGold, kTitleNavy, status);
        EXPECT_EQ(FramedCaption, QString::fromUtf8(c.shown) + "  ") << c.text;
    }
    RunMode = mode;
}

}  // namespace
