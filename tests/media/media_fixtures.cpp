// SPDX-License-Identifier: MIT
#include "media/media_fixtures.h"

#include "media/packed.h"
#include "platform/events.h"
#include "settings/settings.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace {
QByteArray EncodedPicture(int w, int h, QColor colour, const char* format) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
}  // namespace

QByteArray BmpBytes(int w, int h, QColor colour) { return EncodedPicture(w, h, colour, "BMP"); }
QByteArray JpegBytes(int w, int h, QColor colour) { return EncodedPicture(w, h, colour, "JPG"); }

QByteArray Trailer(const QByteArray& code, const QByteArray& title) {
    // Each replace takes out as many bytes as it puts in, so the length stays 64 (1 + 12 + 51). A
    // 4-byte code fills bytes 1 to 4 and leaves 5 to 12 blank.
    QByteArray t(64, ' ');
    t.replace(1, std::min<qsizetype>(code.size(), 12), code.left(12));
    t.replace(13, std::min<qsizetype>(title.size(), 51), title.left(51));
    return t;
}

void Touch(const QString& folder, const QStringList& names) {
    for (const QString& n : names) WriteFixture(folder + n, QByteArray());
}

bool HaveMscompress() { return !QStandardPaths::findExecutable("mscompress").isEmpty(); }

bool Mscompress(const QString& file) {
    if (!HaveMscompress()) return false;
    QProcess p;
    p.start("mscompress", {file});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

MediaFolders::MediaFolders() {
    Settings = SettingsRecord();
    Settings.BackFolder = back.folder();
    Settings.BackImage = back.folder();
    Settings.SecondBgPath = back2.folder();
    Settings.AircraftFolder = air.folder();
    Settings.Aircraft = air.folder();
    Settings.SecondAcPath = air2.folder();
    Settings.TempFolder = temp.folder();
    TempFileName = QStringLiteral("ScrTmpQZ.tmp");
    QuitRequested = false;
    BeginCycle();
}

MediaFolders::~MediaFolders() {
    QuitRequested = false;
    BeginCycle();
}
