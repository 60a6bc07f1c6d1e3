// SPDX-License-Identifier: MIT
// The bad-media corpus (tools/badmedia/make-corpus) through the readers the show uses on
// it, without a display: every entry loads whole or leaves its surface as it was, nothing
// blocks (FIFOs, links to devices), the lists of its folders are built (the folder of
// 40,000 files is cut to what a list holds), and the data and location files read.
// The whole-program run over the same corpus is scripts/badmedia (test_badmedia_run.cpp).
#include "media/catalogue.h"
#include "media/packed.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/surface.h"
#include "product/data_file.h"
#include "settings/location_store.h"
#include "settings/settings.h"
#include "worldtime/locations.h"

#include "common/fixtures.h"

#include <QDir>
#include <filesystem>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The corpus holds a name that is no UTF-8, which Qt cannot remove: the folder goes by
// its bytes.
struct CorpusFolder {
    TempFolder tmp;
    ~CorpusFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(tmp.path().toStdString(), ignored);
    }
    QString file(const QString& name) const { return tmp.file(name); }
};

// Writes the corpus once per test program; empty when the tools it needs are missing.
QString Corpus() {
    static CorpusFolder dir;
    static QString made = [] {
        for (const char* tool : {"convert", "mscompress", "bash"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return QString();
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("bash"), {QStringLiteral(VO_SOURCE_DIR "/tools/badmedia/make-corpus"),
                                          dir.file(QStringLiteral("corpus"))});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
        return dir.file(QStringLiteral("corpus"));
    }();
    return made;
}

// Every name in the folder, whatever it is (links, FIFOs and folders included).
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

TEST(BadMediaCorpus, EveryEntryLoadsWholeOrLeavesTheSurfaceAlone) {
    const QString corpus = Corpus();
    if (corpus.isEmpty()) GTEST_SKIP() << "ImageMagick or mscompress not installed";
    TempFolder temp;
    Settings.TempFolder = temp.folder();
    TempFileName = QStringLiteral("ScrTmpBM.tmp");
    BeginCycle();
    // Kinds that must fail whatever the user: empty, cut, oversized, not pictures.
    const QStringList mustFail = {"ZERO.bmp", "ZERO.jpg", "ZERO.gif", "CUT-HALF.bmp", "CUT-HALF.jpg",
                                  "CUT-HALF.gif", "CUT-HEADER.bmp", "CUT-HEADER.jpg", "CUT-HEADER.gif",
                                  "CUT-SOI.jpg", "HUGE.BMP", "HUGE.jpg", "HUGE.GIF", "DATAPAST.BMP",
                                  "WORDS.BMP", "LONGLEN.BM_", "SHORTLEN.BM_", "CUTPACK.BM_",
                                  "ZEROPACK.BM_", "HEADONLY.BM_", "DANGLING.BMP", "LOOP.BMP",
                                  "DEVZERO.BMP", "FIFO.BMP", "FOLDER.BMP"};
    // Damaged where only the trailer is: the picture itself is whole.
    const QStringList mustLoad = {"NEGOOD.BMP", "NAGOOD.GIF", "SIZEPAST.BMP", "SIZEEND.BMP",
                                  "SIZEZERO.BMP", "NOTPACKED.BM_", "ISAGIF.jpg", "EUZürich Ærø Ñandú.jpg",
                                  "EU  two  spaces .jpg"};
    int loaded = 0, entries = 0;
    for (const char* sub : {"backgrounds", "backgrounds2", "aircraft"}) {
        const QString folder = corpus + '/' + QString::fromLatin1(sub) + '/';
        for (const QString& name : Entries(folder)) {
            ++entries;
            const std::string shown = name.toStdString();
            Surface s;
            ASSERT_TRUE(CreateSurface(s, 4, 3));
            SetPixel(s, 2, 1, RGB(5, 6, 7));
            const QImage before = s.Pixels;
            QString path;
            ASSERT_TRUE(LoadMediaPicture(folder, name, s, path)) << shown;
            const bool changed = s.Pixels != before;
            if (changed) {
                ++loaded;
                EXPECT_LE(int64_t(Width(s)) * Height(s), kMaxSurfacePixels) << shown;
            }
            if (mustFail.contains(name)) {
                EXPECT_FALSE(changed) << shown;
            }
            if (mustLoad.contains(name)) {
                EXPECT_TRUE(changed) << shown;
            }
            QString code, title;
            ReadMediaTitle(path, code, title);
            EXPECT_LE(title.size(), 51) << shown;
        }
    }
    EXPECT_GT(entries, 80);
    EXPECT_GT(loaded, 20);
    // Mode 000 keeps no one out who runs as root; anyone else gets the surface unchanged.
    Surface s;
    ASSERT_TRUE(CreateSurface(s, 4, 3));
    QString path;
    LoadMediaPicture(corpus + QStringLiteral("/backgrounds/"), QStringLiteral("MODE000.BMP"), s, path);
    EXPECT_EQ(Width(s) != 4, geteuid() == 0);
    DeleteFiles(Settings.TempFolder + QStringLiteral("ScrTmp*.*"));
}

TEST(BadMediaCorpus, ListsDataAndLocationFilesOfTheCorpusRead) {
    const QString corpus = Corpus();
    if (corpus.isEmpty()) GTEST_SKIP() << "ImageMagick or mscompress not installed";
    BeginCycle();
    Settings.BackFolder = corpus + QStringLiteral("/backgrounds/");
    Settings.BackImageFilter = QStringLiteral("*.bm*;*.jpg;*.gif");
    Settings.SecondBgPath = corpus + QStringLiteral("/backgrounds2/");
    Settings.SecondBgFilter = QStringLiteral("*");
    Settings.AircraftFolder = corpus + QStringLiteral("/aircraft/");
    Settings.AircraftFilter = QStringLiteral("*.ax*");
    Settings.SecondAcPath = corpus + QStringLiteral("/many/");
    Settings.SecondAcFilter = QStringLiteral("*.ax*");
    Settings.CPFrequency = 2;
    ASSERT_TRUE(BuildMediaLists());
    EXPECT_GT(MediaLists.BackgroundCount, 40);
    EXPECT_EQ(MediaLists.AircraftCount, kMaxListEntries);  // 40,000 and more are offered
    EXPECT_EQ(MediaLists.AircraftList.size(), kMaxListEntries + 1);
    EXPECT_GT(MediaLists.MapCount, 3);
    // The FIFO and the folder under picture names are no files and never listed.
    EXPECT_FALSE(MediaLists.BackgroundList.contains(QStringLiteral("FIFO.BMPA")));
    EXPECT_FALSE(MediaLists.BackgroundList.contains(QStringLiteral("FOLDER.BMPA")));

    LoadProductData();
    EXPECT_FALSE(ProductData.Path.isEmpty());
    EXPECT_FALSE(AirlineName(QStringLiteral("QHX")).isEmpty());
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
    LoadLocationFile();
    for (const LocationRecord& r : LocationTable) EXPECT_EQ(r.Name.size(), kNameWidth);
    SetDefaultReferenceLocation();
    LoadBuiltInLocations();
    Settings = SettingsRecord();
}
