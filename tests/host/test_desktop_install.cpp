// SPDX-License-Identifier: MIT
// The installation: `cmake --install` into a prefix of the test's own puts the program, its
// desktop entries and icon, its description for XScreenSaver and the sample pack in their
// places, and the installed program shows the installed samples with no settings at all.
#include "common/fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <csignal>

#include "common/whole_program.h"

#include <X11/Xlib.h>

namespace {

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The value of `key` in the [Desktop Entry] group of a desktop entry.
QString DesktopEntryValue(const QString& path, const QString& key) {
    for (const QString& line : ReadText(path).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    return QString();
}

bool FolderHoldsFiles(const QString& folder) {
    return !QDir(folder).entryList(QDir::Files).isEmpty();
}

class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        cmake_ = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        if (cmake_.isEmpty()) GTEST_SKIP() << "cmake is not installed";
        if (!QFileInfo(BuiltProgram(QStringLiteral("vesper-orvane"))).isExecutable())
            GTEST_SKIP() << "vesper-orvane is not built";
    }
    bool Install() {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(cmake_, {"--install", VO_BINARY_DIR, "--prefix", prefix_.path()});
        if (!p.waitForFinished(60000)) return false;
        output_ = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString Installed(const QString& relative) const { return prefix_.path() + QLatin1Char('/') + relative; }

    QString cmake_;
    QTemporaryDir prefix_;
    QString output_;
};

TEST_F(Installation, PutsEveryFileInItsPlaceAndTheInstalledProgramShowsTheSamples) {
    ASSERT_TRUE(Install()) << output_.toStdString();

    EXPECT_TRUE(QFileInfo(Installed("bin/vesper-orvane")).isExecutable());
    const QString show = Installed("share/applications/vesper-orvane.desktop");
    const QString setup = Installed("share/applications/vesper-orvane-setup.desktop");
    EXPECT_EQ(DesktopEntryValue(show, "Exec"), "vesper-orvane /f");
    EXPECT_EQ(DesktopEntryValue(setup, "Exec"), "vesper-orvane /c");
    for (const QString& entry : {show, setup}) {
        EXPECT_EQ(DesktopEntryValue(entry, "Type"), "Application");
        EXPECT_EQ(DesktopEntryValue(entry, "Icon"), "vesper-orvane");
        const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (!validate.isEmpty()) {
            EXPECT_EQ(QProcess::execute(validate, {entry}), 0) << entry.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(Installed("share/icons/hicolor/scalable/apps/vesper-orvane.svg")).isFile());
    EXPECT_TRUE(QFileInfo(Installed("share/man/man1/vesper-orvane.1")).isFile());
    EXPECT_TRUE(QFileInfo(Installed("share/man/man1/vo-worldtime-picture.1")).isFile());
    EXPECT_TRUE(QFileInfo(Installed("share/metainfo/org.example.VesperOrvane.metainfo.xml")).isFile());

    // XScreenSaver's description of the hack: its name is the program's, its command draws
    // into the daemon's window.
    QFile config(Installed("share/xscreensaver/config/vesper-orvane.xml"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&config);
    QString name, label, command, description;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("screensaver")) {
            name = xml.attributes().value("name").toString();
            label = xml.attributes().value("_label").toString();
        } else if (xml.name() == QLatin1String("command")) {
            command = xml.attributes().value("arg").toString();
        } else if (xml.name() == QLatin1String("_description")) {
            description = xml.readElementText().simplified();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(name, "vesper-orvane");
    EXPECT_EQ(label, "Vesper Orvane");
    EXPECT_EQ(command, "--root");  // the form the daemon's own hacks take
    EXPECT_FALSE(description.isEmpty());

    const QString samples = Installed("share/vesper-orvane/samples/");
    EXPECT_TRUE(FolderHoldsFiles(samples + "backgrounds"));
    EXPECT_TRUE(FolderHoldsFiles(samples + "aircraft"));

    // The installed program, for a user without any settings, shows the installed pack:
    // the options it stores at the end (the speed changed) name no folder, so the pack is
    // found again at every start wherever it is installed.
    XSession x;
    if (!x.Start()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ProgramRun run(x);
    run.SetEnvironment("VO_SAMPLES", QString());
    run.Start({"/f"}, Installed("bin/vesper-orvane"));
    ASSERT_NE(PressInWindow(x, QStringLiteral(" Vesper Orvane"), "Right"), 0u);
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.EndsCleanly(5000));
    const QString stored = ReadText(run.StoreFile());
    EXPECT_TRUE(stored.contains("Speed=19")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("BackImage=\n")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("Aircraft=\n")) << stored.toStdString();
}

}  // namespace
