// SPDX-License-Identifier: MIT
#include "common/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>

QString WriteFixture(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return path;
}

void UseFreshSettingsFolder() {
    // One folder per test program, made at the first call and removed when the program ends:
    // tests change TMPDIR (to a folder that does not exist, or to nothing), so the system
    // temporary folder is not asked again for each settings folder.
    static QTemporaryDir root(QStringLiteral("/tmp/vo-settings-XXXXXX"));
    static int n = 0;
    const QString dir = root.path() + QStringLiteral("/%1").arg(++n);
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    qputenv("XDG_CONFIG_HOME", dir.toLocal8Bit());
}

QString BuiltProgram(const QString& name) {
    for (const QString& sub : {QString(), QStringLiteral("tools/")}) {
        QString p = QStringLiteral(VO_BINARY_DIR "/") + sub + name;
        if (QFileInfo(p).isExecutable()) return p;
    }
    return QStringLiteral(VO_BINARY_DIR "/") + name;
}

namespace {

// Copies every file and folder under `from` into `to` (made when missing), except the
// build's stamp. False when anything could not be copied.
bool CopyPack(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    for (const QFileInfo& e : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + e.fileName();
        if (e.isDir()) {
            if (!CopyPack(e.filePath(), target)) return false;
        } else if (e.fileName() != QLatin1String(".written")) {
            QFile::remove(target);
            if (!QFile::copy(e.filePath(), target)) return false;
        }
    }
    return true;
}

}  // namespace

QString BuiltSamplePack() {
    const QString tool = BuiltProgram(QStringLiteral("vo-make-samples"));
    const QFileInfo stamp(QStringLiteral(VO_BINARY_DIR "/samples/.written"));
    const QFileInfo built(tool);
    if (!built.isExecutable() || !stamp.exists() || stamp.lastModified() < built.lastModified()) return QString();
    return QStringLiteral(VO_BINARY_DIR "/samples");
}

QString RunSampleGenerator(const QString& folder) {
    const QString tool = BuiltProgram(QStringLiteral("vo-make-samples"));
    if (!QFileInfo(tool).isExecutable()) return QStringLiteral("not built");
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(tool, {folder});
    // Under the sanitizers and on a busy two-core machine one pack takes minutes.
    if (!run.waitForFinished(600000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
        return QStringLiteral("vo-make-samples failed: ") + QString::fromLocal8Bit(run.readAllStandardError());
    return QString();
}

QString MakeSamplePack(const QString& folder) {
    const QString built = BuiltSamplePack();
    if (!built.isEmpty() && CopyPack(built, folder)) return QString();
    return RunSampleGenerator(folder);
}

QByteArray PackedBlanks(uint32_t declared, int groups) {
    QByteArray b("SZDD\x88\xF0\x27\x33" "A", 9);
    b.append('\0');
    for (int i = 0; i < 4; ++i) b.append(char((declared >> (8 * i)) & 0xFF));
    QByteArray group(1, '\0');
    for (int i = 0; i < 8; ++i) group.append("\x00\x0F", 2);  // position 0, length 18
    b.reserve(b.size() + group.size() * groups);
    for (int i = 0; i < groups; ++i) b.append(group);
    return b;
}
