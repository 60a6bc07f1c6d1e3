// SPDX-License-Identifier: MIT
#include "support.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

struct FuzzWorld {
    QTemporaryDir config;
    QTemporaryDir scratch;
    QGuiApplication* app = nullptr;
};

FuzzWorld& World() {
    // Never deleted, so the application and both folder objects last until the process ends.
    static FuzzWorld* world = [] {
        // Qt picks its platform plugin while the application is constructed, so this must come
        // first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* w = new FuzzWorld;
        qputenv("XDG_CONFIG_HOME", w->config.path().toLocal8Bit());
        // QGuiApplication keeps references to argc and argv, which therefore have to outlive this
        // initialiser.
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        w->app = new QGuiApplication(argc, argv);
        return w;
    }();
    return *world;
}

}  // namespace

void FuzzSetUp() { (void)World(); }

QString FuzzFolder() { return World().scratch.path() + QLatin1Char('/'); }

QString FuzzWrite(const QString& name, const QByteArray& bytes) {
    const QString path = FuzzFolder() + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written in place: the scratch folder is the process's own, and nothing reads a half
    // written file there.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        FuzzCheck(false, "cannot write the scratch file");
    return path;
}

QString FuzzWrite(const QString& name, const uint8_t* data, size_t size) {
    return FuzzWrite(name, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

QStringList FuzzTexts(const uint8_t* data, size_t size, char separator) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList texts;
    // Empty pieces are kept: "a,,b" split at the comma gives three texts.
    for (const QByteArray& piece : bytes.split(separator)) texts << DecodeWindows1252(piece);
    return texts;
}

void FuzzCheck(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
