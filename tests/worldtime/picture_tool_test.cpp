// SPDX-License-Identifier: MIT
// The picture tool as a desktop's wallpaper script runs it: the show's own options from a
// settings folder, an instant of its choice, and a file that is always a whole picture.
#include "common/fixtures.h"
#include "core/numbers.h"
#include "host/show.h"
#include "media/catalogue.h"
#include "platform/show_surfaces.h"
#include "scene/map_render.h"
#include "scene/world_scene.h"
#include "settings/settings.h"
#include "worldtime/locations.h"
#include "worldtime/solar.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

const QString kTool = QStringLiteral(VO_BINARY_DIR "/tools/vo-worldtime-picture");

struct ToolRun {
    int Status = -1;
    QByteArray Errors;
};

// Runs the tool as cron would: no desktop, no XDG_RUNTIME_DIR.
ToolRun RunTool(const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    tool.setProcessEnvironment(env);
    tool.start(kTool, arguments);
    tool.waitForFinished(60000);
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardError()};
}

// A settings folder as the show keeps it, naming a background folder with a "wtloc.txt"
// whose Auckland the user chose as the reference location.
struct PictureTool : ::testing::Test {
    TempFolder folder;
    QString settings, store, back;
    QByteArray savedConfigHome = qgetenv("XDG_CONFIG_HOME");

    void SetUp() override {
        settings = folder.file("config/vesper-orvane");
        back = folder.file("backgrounds");
        QDir().mkpath(settings);
        QDir().mkpath(back);
        WriteFixture(back + "/wtloc.txt", "# the cities of the office\r\n"
                                          "Honolulu, 21.19, -157.55, -10, , -10, Pacific/Honolulu\r\n"
                                          "Lima, -12.01, -77.07, -5, , -5, America/Lima\r\n"
                                          "Auckland, -37.01, 174.47, 12, 27.09, 13, 05.04 Pacific/Auckland\r\n"
                                          "*Hamburg, 53.38, 9.59, 1, 28.03, 2, 28.10 Europe/Berlin\r\n");
        store = WriteFixture(settings + "/VesperOrvane32.ini",
                             "[Options]\nBackImage=" + back.toUtf8() +
                                 "/\nWTimeName=Auckland\nWTimeLoc=-37.01, 174.47\nWTimeDat= 12,27.09, 13,05.04\n");
    }
    void TearDown() override {
        if (savedConfigHome.isNull()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", savedConfigHome);
        WorldTimeInstant = QDateTime();
    }

    // The scene the show draws with these options at `at`, on a screen of the given size.
    void DrawInProcess(const QDateTime& at, int width, int height) {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.file("config")));
        LoadWorldTimeOptions();
        MediaLists = MediaListsRecord();
        MediaLists.MapList = QStringList{QString()};
        CreateSurface(Display, width, height);
        DisplayWidth = int16_t(width);
        DisplayHeight = int16_t(height);
        TitleFontSize = TitleFontSizeFor(width, TwipsPerPixelX, true);
        WorldTimeInstant = at;
        MapRotation = 0;
        int32_t margin = 0, bottom = 0;
        QString caption;
        ASSERT_TRUE(RunWorldTimeScene(Display, margin, bottom, 0, caption));
    }
};

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Black pixels of the night pattern in a small square around a point of the map.
int NightPixels(const QImage& picture, const GeoPoint& p) {
    double x = 0, y = 0;
    ProjectToMap(Pbox[kSceneSurface], p.Lat, p.Lon, y, x);
    int count = 0;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            const QPoint at(RoundHalfEven(x) + dx, RoundHalfEven(y) + dy);
            if (picture.valid(at) && (picture.pixel(at) & 0xFFFFFF) == 0) ++count;
        }
    return count;
}

TEST_F(PictureTool, DrawsTheShowsReferenceCitiesAndTheInstantAsked) {
    const QByteArray storeBefore = Bytes(store);
    const QString out = folder.file("world.png");
    const ToolRun run = RunTool({"--settings", settings, "--at", "2027-09-26T13:00+13:00", "-geometry", "1280x720", out});
    ASSERT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.Errors, QByteArray());  // a good run says nothing, even without XDG_RUNTIME_DIR
    EXPECT_EQ(Bytes(store), storeBefore);  // the store is only read

    const QDateTime at(QDate(2027, 9, 26), QTime(0, 0), Qt::UTC);
    DrawInProcess(at, 1280, 720);
    EXPECT_EQ(LocationTable[0].Name.trimmed(), QStringLiteral("Auckland"));
    EXPECT_EQ(LocationTable[1].Name.trimmed(), QStringLiteral("Honolulu"));
    EXPECT_TRUE(WorldTimeCaption().endsWith(QStringLiteral("13:00"))) << WorldTimeCaption().toStdString();
    const QImage picture = QImage(out).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(1280, 720));
    EXPECT_TRUE(picture == Pbox[kSceneSurface].Pixels.convertToFormat(QImage::Format_RGB32));

    // The same options in a folder of another name (a copy the user keeps): the same picture,
    // and that folder, too, is only read.
    const QString other = folder.file("my options");
    QDir().mkpath(other);
    ASSERT_TRUE(QFile::copy(store, other + "/VesperOrvane32.ini"));
    const QString fromOther = folder.file("other.png");
    ASSERT_EQ(RunTool({"--settings", other, "--at", "2027-09-26T00:00Z", "-geometry", "1280x720", fromOther}).Status, 0);
    EXPECT_TRUE(QImage(fromOther).convertToFormat(QImage::Format_RGB32) == picture);
    EXPECT_EQ(Bytes(other + "/VesperOrvane32.ini"), storeBefore);
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);

    // Six hours later the sun stands 90 degrees further west; the picture shows it there.
    const QString later = folder.file("later.png");
    ASSERT_EQ(RunTool({"--settings", settings, "--at", "2027-09-26T06:00:00Z", "-geometry", "1280x720", later}).Status, 0);
    const QImage laterPicture(later);
    for (const auto& [picture, hours] : {std::pair{picture, 0.0}, std::pair{laterPicture, 6.0}}) {
        const GeoPoint sun = SubsolarPoint(2027, 9, 26, 0, hours);
        const double lon = sun.Lon + (12 - hours) * 15;
        const GeoPoint day{sun.Lat, float(std::remainder(lon, 360.0))};
        const GeoPoint night{-sun.Lat, float(std::remainder(lon + 180, 360.0))};
        EXPECT_EQ(NightPixels(picture, day), 0) << hours;
        EXPECT_GT(NightPixels(picture, night), 10) << hours;
    }
}

TEST_F(PictureTool, RefusesWhatItCannotWriteBeforeDrawing) {
    for (const char* name : {"world.gif", "world.tif", "world"}) {
        const QString out = folder.file(name);
        const ToolRun run = RunTool({"--settings", settings, out});
        EXPECT_EQ(run.Status, 2) << name;
        EXPECT_FALSE(QFile::exists(out)) << name;
    }
    EXPECT_EQ(RunTool({"-geometry", "8000x4400", folder.file("big.png")}).Status, 2);
    EXPECT_EQ(RunTool({"--at", "2027-09-26 13:00", folder.file("local.png")}).Status, 2);  // no zone
    EXPECT_EQ(RunTool({"--settings", folder.file("nowhere"), folder.file("x.png")}).Status, 1);
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.Status, 0);
}

// A reader polling the file while it is drawn again and again never gets a part of one.
TEST_F(PictureTool, AReaderNeverSeesAPartPicture) {
    const QString out = folder.file("wallpaper.jpg");
    ASSERT_EQ(RunTool({"--settings", settings, "-geometry", "1600x900", out}).Status, 0);
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, broken{0};
    std::thread reader([&] {
        while (!done) {
            QImage picture;
            if (!picture.loadFromData(Bytes(out)) || picture.size() != QSize(1600, 900)) ++broken;
            ++reads;
        }
    });
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(RunTool({"--settings", settings, "-geometry", "1600x900", out}).Status, 0);
    done = true;
    reader.join();
    EXPECT_GT(reads.load(), 12);
    EXPECT_EQ(broken.load(), 0) << "of " << reads.load() << " reads";
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(folder.folder()).entryList({"wallpaper*"}, QDir::Files).size(), 1);
}

// A wallpaper kept current: the picture is drawn again every second until the tool is told
// to stop; it then ends cleanly after the write in progress, leaving no temporary file.
TEST_F(PictureTool, EveryRedrawsUntilStopped) {
    const QString out = folder.file("current.png");
    QProcess tool;
    tool.start(kTool, {"--settings", settings, "--every", "1", "-geometry", "320x240", out});
    ASSERT_TRUE(tool.waitForStarted());
    // Each write renames a new file over the old one: a new inode each time.
    std::vector<ino_t> seen;
    QDeadlineTimer deadline(20000);
    while (seen.size() < 3 && !deadline.hasExpired()) {
        struct stat st {};
        if (::stat(QFile::encodeName(out).constData(), &st) == 0 && (seen.empty() || seen.back() != st.st_ino))
            seen.push_back(st.st_ino);
        tool.waitForFinished(50);
    }
    EXPECT_GE(seen.size(), 3u);
    ::kill(pid_t(tool.processId()), SIGTERM);
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(QImage(out).size(), QSize(320, 240));
    EXPECT_EQ(QDir(folder.folder()).entryList({"current*"}, QDir::Files).size(), 1);
}

}  // namespace
