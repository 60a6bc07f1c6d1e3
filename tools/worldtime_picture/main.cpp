// SPDX-License-Identifier: MIT
// vo-worldtime-picture: the world-time scene of the show, drawn into a picture file, for a
// desktop background or a quick look at the map.
//
//   vo-worldtime-picture [-geometry WxH] [-map FILE] [--settings DIR] [--at TIME]
//                        [--every SECONDS] OUTPUT
//
// The scene is the show's: its stored options give the reference location, the background
// folder with its "wtloc.txt" and its maps (the first world map by name; FILE instead when
// given). The store is only read. OUTPUT is written to a temporary file beside it and
// renamed over it, so a program that shows it (a desktop background) reads the old picture
// or the new one, never a part, and a failed write leaves the old one.
//
// Qt's X11 interface names a type Display; ours is the visible picture. The type is only
// named in a declaration there, so it can go by another name in this file.
#define Display X11Display
#include <QGuiApplication>
#undef Display

#include "host/show.h"
#include "media/catalogue.h"
#include "platform/events.h"
#include "platform/show_surfaces.h"
#include "platform/store.h"
#include "scene/world_scene.h"
#include "settings/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// The limits the manual page states.
constexpr int kMinWidth = 64, kMinHeight = 48, kMaxSide = 16384;
constexpr int64_t kMaxPixels = 7680LL * 4320;  // an 8K screen
constexpr int kMaxEvery = 86400;

const char* const kUsage =
    "usage: vo-worldtime-picture [-geometry WxH] [-map FILE] [--settings DIR] [--at TIME]\n"
    "                            [--every SECONDS] OUTPUT\n";

const char* const kHelp =
    "Draws the world-time scene of the show into OUTPUT, for a desktop background.\n"
    "\n"
    "  -geometry WxH     the picture's size (default 1920x1080); each side 64x48 up to\n"
    "                    16384, at most 33177600 pixels in all (7680x4320)\n"
    "  -map FILE         this map picture instead of the show's maps\n"
    "  --settings DIR    the show's settings from DIR (the folder holding VesperOrvane32.ini)\n"
    "                    instead of ~/.config/vesper-orvane; they are only read\n"
    "  --at TIME         the instant to draw, ISO 8601 in UTC or with an offset\n"
    "                    (2027-09-26T00:00Z, 2027-09-26T13:00+13:00); default now\n"
    "  --every SECONDS   draw again every SECONDS (1 to 86400) until stopped\n"
    "  --help            this text\n"
    "\n"
    "The format follows OUTPUT's extension: .png, .jpg or .jpeg, .bmp, .ppm, and .webp\n"
    "where Qt's WebP plugin is installed. The file is replaced whole: a reader sees the old\n"
    "picture or the new one, never a part.\n";

int Usage(const char* message) {
    if (message) std::fprintf(stderr, "vo-worldtime-picture: %s\n", message);
    std::fputs(kUsage, stderr);
    return 2;
}

// The format Qt writes for OUTPUT's extension; empty when the name has none it can write.
QByteArray FormatFor(const QString& output) {
    const QString suffix = QFileInfo(output).suffix().toLower();
    QByteArray format;
    if (suffix == QLatin1String("png")) format = "png";
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) format = "jpeg";
    else if (suffix == QLatin1String("bmp")) format = "bmp";
    else if (suffix == QLatin1String("ppm")) format = "ppm";
    else if (suffix == QLatin1String("webp")) format = "webp";
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) return QByteArray();
    return format;
}

// An instant with its zone: "Z" or an offset. A time without one would be read in this
// machine's zone, which a wallpaper script on another machine does not expect.
bool ReadInstant(QString text, QDateTime& at) {
    text = text.trimmed();
    if (text.size() > 10 && text[10] == QLatin1Char(' ')) text[10] = QLatin1Char('T');
    static const QRegularExpression zoned(QStringLiteral("(Z|[+-]\\d\\d(:?\\d\\d)?)$"), QRegularExpression::CaseInsensitiveOption);
    if (!text.contains(QLatin1Char('T')) || !zoned.match(text).hasMatch()) return false;
    at = QDateTime::fromString(text, Qt::ISODate);
    return at.isValid();
}

// The store is the one in `dir`, or in `dir`/vesper-orvane when `dir` is a configuration
// folder such as ~/.config.
bool UseSettingsFolder(const QString& dir) {
    const QString store = QStringLiteral("/%1.ini").arg(QString::fromLatin1(kSettingsApplication));
    const QString folder = QFileInfo(dir).absoluteFilePath();
    for (const QString& candidate : {folder, folder + QStringLiteral("/vesper-orvane")}) {
        if (QFileInfo::exists(candidate + store)) {
            UseStoreFolder(candidate);
            return true;
        }
    }
    return false;
}

// The show's start-up steps for the options, the location table and the pictures; then the
// map list of the background folders, in name order so that every run shows the same map.
void LoadShowOptions(const QString& map) {
    LoadWorldTimeOptions();
    MediaLists = MediaListsRecord();
    MediaLists.MapList = QStringList{QString()};
    if (!map.isEmpty()) {
        // A map list entry: the name in the main background folder ("A").
        const QFileInfo file(map);
        Settings.BackFolder = file.absolutePath() + QLatin1Char('/');
        MediaLists.MapList << file.fileName() + QLatin1Char('A');
        MediaLists.MapCount = 1;
        return;
    }
    QString main = Settings.BackFolder, second = Settings.SecondBgPath;
    std::vector<int16_t> scratch;
    QStringList maps;
    const int16_t count = BuildFileList(main, kMapPattern, second, kMapPattern, maps, scratch);
    maps = maps.mid(1, count);
    maps.sort(Qt::CaseInsensitive);
    MediaLists.MapList << maps;
    MediaLists.MapCount = int16_t(maps.size());
}

bool WritePicture(const QString& output, const QByteArray& format) {
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, format);
    if (format == "jpeg" || format == "webp") writer.setQuality(90);
    if (!writer.write(Pbox[kSceneSurface].Pixels)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool DrawAndWrite(const QString& output, const QByteArray& format, const QDateTime& at) {
    WorldTimeInstant = at;
    MapRotation = 0;
    BeginCycle();
    int32_t margin = 0, bottom = 0;
    QString caption;
    if (!RunWorldTimeScene(Display, margin, bottom, 0, caption)) {
        std::fprintf(stderr, "vo-worldtime-picture: the scene could not be drawn\n");
        return false;
    }
    if (!WritePicture(output, format)) {
        std::fprintf(stderr, "vo-worldtime-picture: could not write %s\n", qPrintable(output));
        return false;
    }
    return true;
}

volatile std::sig_atomic_t Stopped = 0;
void Stop(int) { Stopped = 1; }

// Sleeps until `seconds` have passed or a signal asks to stop.
void Wait(int seconds) {
    timespec left{seconds, 0};
    while (!Stopped && nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Qt says where it keeps per-session files when XDG_RUNTIME_DIR is unset (under cron);
// nothing here uses that folder, and a good run prints nothing.
QtMessageHandler QtDefaultHandler = nullptr;
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg && message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
    if (QtDefaultHandler) QtDefaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    // Nothing is shown: the picture is drawn off screen, with or without a desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QtDefaultHandler = qInstallMessageHandler(QuietHandler);
    QGuiApplication app(argc, argv);
    int width = 1920, height = 1080, every = 0;
    QString map, output, settings;
    QDateTime at;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            std::fputs(kHelp, stdout);
            return 0;
        } else if ((a == QLatin1String("-geometry") || a == QLatin1String("--geometry")) && hasValue) {
            const auto m = QRegularExpression(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$")).match(args[++i]);
            if (!m.hasMatch()) return Usage("the geometry is WIDTHxHEIGHT, for example 1920x1080");
            width = m.captured(1).toInt();
            height = m.captured(2).toInt();
            if (width < kMinWidth || height < kMinHeight || width > kMaxSide || height > kMaxSide ||
                int64_t(width) * height > kMaxPixels)
                return Usage("the picture must be between 64x48 and 16384 pixels a side, "
                             "at most 33177600 pixels in all (7680x4320)");
        } else if ((a == QLatin1String("-map") || a == QLatin1String("--map")) && hasValue) {
            map = args[++i];
        } else if (a == QLatin1String("--settings") && hasValue) {
            settings = args[++i];
        } else if (a == QLatin1String("--at") && hasValue) {
            if (!ReadInstant(args[++i], at))
                return Usage("the time is ISO 8601 in UTC or with an offset, for example 2027-09-26T00:00Z");
        } else if (a == QLatin1String("--every") && hasValue) {
            bool ok = false;
            every = args[++i].toInt(&ok);
            if (!ok || every < 1 || every > kMaxEvery) return Usage("--every takes 1 to 86400 seconds");
        } else if (a.startsWith(QLatin1Char('-')) || !output.isEmpty()) {
            return Usage(nullptr);
        } else {
            output = a;
        }
    }
    if (output.isEmpty()) return Usage("no output file named");
    if (every > 0 && at.isValid()) return Usage("--every draws the present time; it does not go with --at");
    const QByteArray format = FormatFor(output);
    if (format.isEmpty())
        return Usage("the output's extension names no format this tool writes (.png, .jpg, .bmp, .ppm, .webp)");
    if (!map.isEmpty() && !QFileInfo(map).isFile()) {
        std::fprintf(stderr, "vo-worldtime-picture: no map picture at %s\n", qPrintable(map));
        return 1;
    }
    if (!settings.isEmpty() && !UseSettingsFolder(settings)) {
        std::fprintf(stderr, "vo-worldtime-picture: no settings of the show (%s.ini) in %s\n",
                     kSettingsApplication, qPrintable(settings));
        return 1;
    }

    LoadShowOptions(map);
    if (!CreateSurface(Display, width, height)) {
        std::fprintf(stderr, "vo-worldtime-picture: not enough memory for %dx%d\n", width, height);
        return 1;
    }
    DisplayWidth = int16_t(width);
    DisplayHeight = int16_t(height);
    TitleFontSize = TitleFontSizeFor(width, TwipsPerPixelX, true);

    if (every == 0) return DrawAndWrite(output, format, at) ? 0 : 1;
    struct sigaction stop {};
    stop.sa_handler = Stop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGHUP, &stop, nullptr);
    // A write that fails (a full disk) leaves the old picture; the next one may succeed. The
    // options are read again each time, so a change made in the setup dialog shows up.
    for (bool first = true; !Stopped; first = false) {
        if (!first) LoadShowOptions(map);
        DrawAndWrite(output, format, QDateTime());
        Wait(every);
    }
    return 0;
}
