// The sample content pack: the generator runs and writes pictures that the catalogue lists
// and the loaders read, with the codes the show relies on in their names and trailers.
#include "media/catalogue.h"
#include "media/media_fixtures.h"
#include "media/packed.h"
#include "media/paths.h"
#include "platform/files.h"
#include "platform/show_surfaces.h"
#include "platform/surface.h"
#include "settings/settings.h"

#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

struct SamplePack : ::testing::Test {
    static inline TempFolder* root = nullptr;
    static inline bool written = false;
    static void SetUpTestSuite() {
        root = new TempFolder;
        const QString program = BuiltProgram("vo-make-samples");
        if (!QFileInfo(program).isExecutable()) return;
        QProcess p;
        p.start(program, {root->path()});
        written = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }
    MediaFolders f;
    QString back = root->file("backgrounds/"), air = root->file("aircraft/");
    void SetUp() override {
        if (!QFileInfo(BuiltProgram("vo-make-samples")).isExecutable()) GTEST_SKIP() << "generator not built";
        ASSERT_TRUE(written);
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

TEST_F(SamplePack, BackgroundsOfSeveralProportionsWithTitles) {
    ASSERT_TRUE(BuildMediaLists());
    ASSERT_GE(MediaLists.BackgroundCount, 8);
    QSet<QString> shapes;
    int titled = 0, untitledJpeg = 0, trailers = 0, packed = 0;
    for (int i = 1; i <= MediaLists.BackgroundCount; ++i) {
        const QString entry = MediaLists.BackgroundList[i];
        Surface s;
        QString path, code, title;
        ASSERT_TRUE(Load(1, entry, s, path)) << entry.toStdString();
        const double ratio = double(Width(s)) / Height(s);
        if (std::fabs(ratio - 4.0 / 3) < 0.01) shapes << "4:3";
        if (std::fabs(ratio - 16.0 / 9) < 0.01) shapes << "16:9";
        if (ratio < 1) shapes << "portrait";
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
    EXPECT_EQ(shapes, QSet<QString>({"4:3", "16:9", "portrait"}));
    EXPECT_GE(titled, 6);
    EXPECT_EQ(untitledJpeg, 1);
    EXPECT_GE(trailers, 2);
    EXPECT_GE(packed, 1);
}

TEST_F(SamplePack, AircraftOnAKeyColourWithEveryFlightPath) {
    ASSERT_TRUE(BuildMediaLists());
    ASSERT_GE(MediaLists.AircraftCount, 6);
    QSet<QChar> letters;
    int withoutPath = 0, packed = 0;
    for (int i = 1; i <= MediaLists.AircraftCount; ++i) {
        const QString entry = MediaLists.AircraftList[i];
        QString folder, base, extension;
        SplitPath(entry.chopped(1), folder, base, extension);
        if (base.size() > 7) letters << base.at(6);
        else ++withoutPath;
        EXPECT_TRUE(base.left(3) == base.left(3).toUpper() && base.size() >= 6) << entry.toStdString();
        if (extension.endsWith('_')) ++packed;

        Surface s;
        QString path;
        ASSERT_TRUE(Load(2, entry, s, path)) << entry.toStdString();
        // The key colour is the top-left pixel; it frames the aircraft and is exact.
        const Colour key = GetPixel(s, 0, 0);
        EXPECT_EQ(key, RGB(255, 0, 255)) << entry.toStdString();
        const int w = Width(s), h = Height(s);
        EXPECT_EQ(GetPixel(s, w - 1, 0), key);
        EXPECT_EQ(GetPixel(s, 0, h - 1), key);
        EXPECT_EQ(GetPixel(s, w - 1, h - 1), key);
        int body = 0;
        for (int y = 0; y < h; y += 2)
            for (int x = 0; x < w; x += 2) body += GetPixel(s, x, y) != key;
        EXPECT_GT(body, w * h / 4 / 12) << entry.toStdString();  // an aircraft, not an empty frame
    }
    EXPECT_EQ(letters, QSet<QChar>({'U', 'D', 'A', 'B', 'L', 'R', 'T', 'Z'}));
    EXPECT_GE(withoutPath, 1);
    EXPECT_GE(packed, 1);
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
    EXPECT_EQ(ListFolder(back, "*.LGO").size(), 2);
    CreateSurface(tile, 3, 3);
    PickRandomLogo();
    EXPECT_GT(Width(tile), 3);
}

}  // namespace
