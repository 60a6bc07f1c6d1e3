// SPDX-License-Identifier: MIT
// The sample content pack: the generator runs and writes pictures that the catalogue lists
// and the loaders read, with the codes the show relies on in their names and trailers.
#include "core/paths.h"
#include "media/catalogue.h"
#include "media/media_fixtures.h"
#include "media/packed.h"
#include "platform/files.h"
#include "platform/picture_load.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "product/content.h"
#include "settings/settings.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <cmath>
#include <vector>
#include <gtest/gtest.h>

namespace {

struct SamplePack : ::testing::Test {
    static inline TempFolder* root = nullptr;
    static inline QString made;  // what making the pack said: empty when it was made
    static void SetUpTestSuite() {
        root = new TempFolder;
        made = MakeSamplePack(root->path());
    }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }
    MediaFolders f;
    QString back = root->file("backgrounds/"), air = root->file("aircraft/");
    void SetUp() override {
        if (made == "not built") GTEST_SKIP() << "generator not built";
        ASSERT_TRUE(made.isEmpty()) << made.toStdString();
        Settings.BackFolder = back;
        Settings.AircraftFolder = air;
        Settings.SecondBgPath.clear();
        Settings.SecondAcPath.clear();
    }
    // Loads an entry of the background (kind 1) or aircraft (kind 2) folder.
    bool Load(int kind, const QString& entry, Surface& s, QString& path) {
        QString folder, file;
        ResolveListEntry(kind, entry, folder, file);
        CreateSurface(s, 1, 1);
        LoadMediaPicture(folder, file, s, path);
        return Width(s) > 1 && Height(s) > 1;
    }
};

// Every background is drawn at a 4K screen's size in 16:9, so the show only ever shrinks
// it on screens up to 4K (a 4:3 screen shows it whole between bands, or cropped).
TEST_F(SamplePack, BackgroundsAre4KAndCarryTitles) {
    ASSERT_TRUE(BuildMediaLists());
    ASSERT_GE(MediaLists.BackgroundCount, 12);
    int titled = 0, untitledJpeg = 0, trailers = 0, packed = 0;
    for (int i = 1; i <= MediaLists.BackgroundCount; ++i) {
        const QString entry = MediaLists.BackgroundList[i];
        Surface s;
        QString path, code, title;
        ASSERT_TRUE(Load(1, entry, s, path)) << entry.toStdString();
        EXPECT_EQ(QSize(Width(s), Height(s)), QSize(3840, 2160)) << entry.toStdString();
        ReadMediaTitle(path, code, title);
        EXPECT_TRUE(entry.at(0).isUpper() && entry.at(1).isUpper()) << entry.toStdString();  // region code
        const bool jpeg = entry.toUpper().contains(".JPG");
        if (jpeg) {
            EXPECT_EQ(code, entry.left(2));
            if (title.isEmpty()) ++untitledJpeg;
        } else {
            EXPECT_FALSE(title.isEmpty()) << entry.toStdString();  // every sample bitmap has a trailer
            ++trailers;
        }
        if (!title.isEmpty()) ++titled;
        if (entry.chopped(1).endsWith('_')) ++packed;
    }
    EXPECT_GE(titled, 10);
    EXPECT_EQ(untitledJpeg, 1);
    EXPECT_GE(trailers, 2);
    EXPECT_GE(packed, 1);
}

// Rows or columns of the key colour from the picture's edge inward, on the given side.
int KeyMargin(const Surface& s, int side) {
    const int w = Width(s), h = Height(s), lines = side < 2 ? h : w, length = side < 2 ? w : h;
    const Colour key = GetPixel(s, 0, 0);
    for (int k = 0; k < lines; ++k)
        for (int i = 0; i < length; ++i) {
            const int x = side == 0 ? i : side == 1 ? i : side == 2 ? k : w - 1 - k;
            const int y = side == 0 ? k : side == 1 ? h - 1 - k : i;
            if (GetPixel(s, x, y) != key) return k;
        }
    return lines;
}

TEST_F(SamplePack, AircraftOnAKeyColourWithEveryWindowPath) {
    ASSERT_TRUE(BuildMediaLists());
    ASSERT_GE(MediaLists.AircraftCount, 12);
    QSet<QChar> letters;
    QSet<QString> airlines;
    int packed = 0;
    for (int i = 1; i <= MediaLists.AircraftCount; ++i) {
        const QString entry = MediaLists.AircraftList[i];
        QString folder, base, extension;
        SplitPath(entry.chopped(1), folder, base, extension);
        if (base.size() > 7) letters << base.at(6);
        airlines << base.left(3);
        EXPECT_TRUE(base.left(3) == base.left(3).toUpper() && base.size() >= 6) << entry.toStdString();
        if (extension.endsWith('_')) ++packed;

        Surface s;
        QString path;
        ASSERT_TRUE(Load(2, entry, s, path)) << entry.toStdString();
        // The key colour is the top-left pixel; it frames the aircraft with at least three
        // rows and columns on every side, and no pixel of the aircraft is a blend into it.
        const Colour key = GetPixel(s, 0, 0);
        EXPECT_EQ(key, RGB(255, 0, 255)) << entry.toStdString();
        for (int side = 0; side < 4; ++side) EXPECT_GE(KeyMargin(s, side), 3) << entry.toStdString() << " side " << side;
        const int w = Width(s), h = Height(s);
        int body = 0, pinkish = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Colour c = GetPixel(s, x, y);
                if (c == key) continue;
                ++body;
                pinkish += RedOf(c) > 200 && BlueOf(c) > 200 && GreenOf(c) < 120;
            }
        EXPECT_GT(body, w * h / 12) << entry.toStdString();  // an aircraft, not an empty frame
        EXPECT_EQ(pinkish, 0) << entry.toStdString();
    }
    EXPECT_EQ(letters, QSet<QChar>({'A', 'B', 'L', 'R'}));
    EXPECT_GE(airlines.size(), 6);
    EXPECT_GE(packed, 1);
}

// With the default settings any aircraft of the pack may fly in a cockpit scene, whose frame
// hides the panel: every aircraft carries a path code that crosses the windows. A ground run
// (T, Z) passes below them, and without a code the path is drawn at random, ground runs
// included; either would leave some cockpit scene without an aircraft.
TEST_F(SamplePack, EveryAircraftFliesAPathAcrossTheWindows) {
    QSet<QString> familyModels;
    for (const CockpitFamilyRow& row : CockpitFamilyTable)
        for (int k = 0; row.ModelCodes[k] != 0; k += 3) familyModels << QString::fromLatin1(row.ModelCodes + k, 3);
    int families = 0;
    const QStringList names = ListFolder(air, "*.ax*");
    ASSERT_GE(names.size(), 12);
    for (const QString& name : names) {
        const QString base = name.section('.', 0, 0);
        ASSERT_EQ(base.size(), 8) << name.toStdString() << " has no path code";
        EXPECT_TRUE(QStringLiteral("UDABLR").contains(base.at(6))) << name.toStdString();
        EXPECT_TRUE(base.at(7).isDigit()) << name.toStdString();
        families += familyModels.contains(base.mid(3, 3));
    }
    EXPECT_GE(families, 10);  // the cockpits' own families fly, for the associating setting
}

// An aircraft seen from above spreads its wings about as wide as it is long, so its picture
// is nearly as high as wide whichever way it points; a side view, even pitched up, is long
// and low. Those seen from above fly sloped paths across the scene (L, R, A, B) like the
// others: straight up or down they would rise past the runway and the skyline.
TEST_F(SamplePack, AircraftSeenFromAboveFlySlopedPaths) {
    const QStringList names = ListFolder(air, "*.axb");
    ASSERT_GE(names.size(), 12);
    int fromAbove = 0;
    for (const QString& name : names) {
        Surface s;
        ASSERT_TRUE(LoadPicture(s, air + name)) << name.toStdString();
        const QString base = name.section('.', 0, 0);
        if (Height(s) * 10 < Width(s) * 6) continue;
        ++fromAbove;
        ASSERT_EQ(base.size(), 8) << name.toStdString();
        EXPECT_TRUE(QStringLiteral("LRAB").contains(base.at(6))) << name.toStdString() << " is seen from above";
    }
    EXPECT_GE(fromAbove, 2);
}

// The pack's bitmaps hold their rows both ways a bitmap may: the large 8-bit ones run-length
// coded (smaller than their plain rows would be), packed copy included, the logos and
// aircraft as plain 24-bit rows; a show of the pack reads both.
TEST_F(SamplePack, BitmapsComeRunLengthCodedAndPlain) {
    int coded = 0, plain = 0;
    for (const QString& folder : {back, air}) {
        for (const QString& name : ListFolder(folder, "*")) {
            QByteArray bytes;
            ASSERT_TRUE(ReadWholeFile(folder + name, bytes));
            if (name.endsWith('_')) {
                QByteArray expanded;
                ASSERT_TRUE(ExpandPacked(bytes, expanded)) << name.toStdString();
                bytes = expanded;
            }
            if (!bytes.startsWith("BM") || bytes.size() < 54) continue;
            auto le = [&](int at, int n) {
                uint32_t v = 0;
                for (int k = n - 1; k >= 0; --k) v = (v << 8) | uint8_t(bytes[at + k]);
                return v;
            };
            const uint32_t width = le(18, 4), height = le(22, 4), bits = le(28, 2), coding = le(30, 4);
            if (coding == 1) {
                EXPECT_EQ(bits, 8u) << name.toStdString();
                EXPECT_LT(le(34, 4), width * height) << name.toStdString();
                ++coded;
            } else {
                EXPECT_EQ(coding, 0u) << name.toStdString();
                if (bits == 24) ++plain;
            }
        }
    }
    EXPECT_GE(coded, 6);  // the fjord, the canyon, two skies, the Lark deck, the packed glacier
    EXPECT_GE(plain, 3);
}

TEST_F(SamplePack, PackedCopiesAreSzddAndLogosReplaceTheTile) {
    for (const QString& folder : {back, air}) {
        const QStringList packed = ListFolder(folder, "*_");
        ASSERT_FALSE(packed.isEmpty());
        for (const QString& name : packed) {
            QByteArray bytes, plain;
            ASSERT_TRUE(ReadWholeFile(folder + name, bytes));
            EXPECT_TRUE(bytes.startsWith("SZDD\x88\xF0\x27\x33")) << name.toStdString();
            ASSERT_TRUE(ExpandPacked(bytes, plain)) << name.toStdString();
            EXPECT_TRUE(plain.startsWith("BM")) << name.toStdString();
        }
    }
    const QStringList logos = ListFolder(back, "*.LGO");
    EXPECT_EQ(logos.size(), 2);
    // Tiles for today's screens: at most five of them across a 1920-pixel screen.
    for (const QString& name : logos) {
        Surface s;
        ASSERT_TRUE(LoadPicture(s, back + name)) << name.toStdString();
        EXPECT_GE(Width(s), 1920 / 5) << name.toStdString();
    }
    CreateSurface(tile, 3, 3);
    PickRandomLogo();
    EXPECT_GT(Width(tile), 3);
}

// The Europe map fills a whole screen in the show: it keeps the bounds the world-time scene
// projects with, shows land and sea where they are, and is a drawn map, not three flat
// colours, while it stays mid-dark with hardly a bright spot, so the night pattern and the
// gold clocks read over it.
TEST_F(SamplePack, EuropeMapIsAShadedMapThatClocksReadOver) {
    Surface map;
    QString path, code, title;
    ASSERT_TRUE(Load(1, "EUROMAP.MAPA", map, path));
    ReadMediaTitle(path, code, title);
    EXPECT_EQ(title, "72, 40, -25, 70, 1");
    ASSERT_EQ(Width(map), 1400);
    ASSERT_EQ(Height(map), 800);
    const auto at = [&](double lat, double lon) {
        return GetPixel(map, int((lon + 25) / 70 * 1400), int((72 - lat) / 40 * 800));
    };
    for (const auto& [lat, lon] : {std::pair(45.0, -20.0), std::pair(36.0, 18.0), std::pair(43.0, 34.0)})
        EXPECT_GT(BlueOf(at(lat, lon)), RedOf(at(lat, lon)) + 20) << lat << " " << lon << " is sea";
    for (const auto& [lat, lon] : {std::pair(52.0, 20.0), std::pair(48.0, 2.0), std::pair(62.0, 28.0)})
        EXPECT_GT(GreenOf(at(lat, lon)), BlueOf(at(lat, lon))) << lat << " " << lon << " is land";
    QSet<Colour> tones;
    double sum = 0;
    int bright = 0;
    for (int y = 0; y < 800; y += 2)
        for (int x = 0; x < 1400; x += 2) {
            const Colour c = GetPixel(map, x, y);
            const double luma = 0.3 * RedOf(c) + 0.59 * GreenOf(c) + 0.11 * BlueOf(c);
            sum += luma;
            bright += luma > 190;
            tones << c;
        }
    const int samples = 700 * 400;
    EXPECT_GT(tones.size(), 5000);
    EXPECT_GT(sum / samples, 40);
    EXPECT_LT(sum / samples, 130);
    EXPECT_LT(bright, samples / 200);
    // At night the show's dot pattern blacks out part of the map: the land between the dots
    // must be bright enough to read (the lowland of central and northern Europe).
    double land = 0;
    int landSamples = 0;
    for (double lat = 46; lat <= 62; lat += 0.5)
        for (double lon = 5; lon <= 35; lon += 0.5) {
            const Colour c = at(lat, lon);
            if (GreenOf(c) <= BlueOf(c)) continue;  // sea and lakes
            land += 0.3 * RedOf(c) + 0.59 * GreenOf(c) + 0.11 * BlueOf(c);
            ++landSamples;
        }
    ASSERT_GT(landSamples, 1000);
    EXPECT_GT(land / landSamples, 105);
}

// The whole-world maps are three looks, not one picture in three formats: brought to one
// size, any two differ clearly in more than a third of their pixels.
TEST_F(SamplePack, WholeWorldMapsDifferFromEachOther) {
    std::vector<QImage> maps;
    QStringList names;
    for (const char* name : {"WORLD.MAPA", "WORLDPK.MA_A", "Stretched world#*90,180,-180,360,0.JMPA"}) {
        Surface map;
        QString path;
        ASSERT_TRUE(Load(1, name, map, path)) << name;
        maps.push_back(map.Pixels.convertToFormat(QImage::Format_RGB32).scaled(480, 240, Qt::IgnoreAspectRatio,
                                                                                Qt::SmoothTransformation));
        names << name;
    }
    for (size_t a = 0; a < maps.size(); ++a)
        for (size_t b = a + 1; b < maps.size(); ++b) {
            int differ = 0;
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 480; ++x) {
                    const QRgb p = maps[a].pixel(x, y), q = maps[b].pixel(x, y);
                    differ += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60;
                }
            EXPECT_GT(differ, 480 * 240 / 3) << names[int(a)].toStdString() << " and " << names[int(b)].toStdString();
        }
}

// The build tree's pack (what the run script shows and the install copies) holds what the
// generator writes now, and nothing that an earlier generator wrote under another name.
// The other tests take copies of the build tree's pack (fixtures.h): the generator
// writes the same bytes every run, or those copies would not stand for it.
TEST_F(SamplePack, TheBuildTreePackHoldsExactlyWhatTheGeneratorWrites) {
    const QString built = BuiltSamplePack();
    if (built.isEmpty()) GTEST_SKIP() << "the build tree's pack is not written";
    TempFolder fresh;
    ASSERT_EQ(RunSampleGenerator(fresh.path()).toStdString(), "");
    for (const char* folder : {"backgrounds/", "aircraft/"}) {
        const QStringList names = ListFolder(built + "/" + folder, "*");
        EXPECT_EQ(names.join(' ').toStdString(), ListFolder(fresh.file(folder), "*").join(' ').toStdString())
            << folder;
        for (const QString& name : names) {
            QFile a(built + "/" + folder + name), b(fresh.file(folder) + name);
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_TRUE(a.readAll() == b.readAll()) << folder << name.toStdString() << " differs between two runs";
        }
    }
}

// The contact sheet lies beside the pack's folders, where no media list sees it.
TEST_F(SamplePack, ContactSheetShowsThePackOutsideItsFolders) {
    Surface sheet;
    ASSERT_TRUE(LoadPicture(sheet, root->file("contact-sheet.jpg")));
    EXPECT_GE(Width(sheet), 1920);
    EXPECT_GE(Height(sheet), 1500);
    EXPECT_TRUE(ListFolder(back, "contact*").isEmpty());
    EXPECT_TRUE(ListFolder(air, "contact*").isEmpty());
}

}  // namespace
