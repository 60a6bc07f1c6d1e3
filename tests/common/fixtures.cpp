// SPDX-License-Identifier: MIT
#include "common/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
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

QString MakeSamplePack(const QString& folder) {
    const QString tool = BuiltProgram(QStringLiteral("vo-make-samples"));
    if (!QFileInfo(tool).isExecutable()) return QStringLiteral("not built");
    QProcess run;
    run.start(tool, {folder});
    if (!run.waitForFinished(120000) || run.exitCode() != 0)
        return QStringLiteral("vo-make-samples failed: ") + QString::fromLocal8Bit(run.readAllStandardError());
    return QString();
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
