// SPDX-License-Identifier: MIT
// The files that describe the program to the system: the manual page renders cleanly and
// documents every environment variable the program reads; the software-centre entry
// validates, its screenshots are the shipped pictures, and the manual page, the entry and
// the Debian changelog all carry the project's version.
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "host/run_switches.h"

namespace {

const QString kSource = QStringLiteral(VO_SOURCE_DIR);
const QString kManualPage = kSource + "/data/vesper-orvane.1";
const QString kMetainfo = kSource + "/data/org.example.VesperOrvane.metainfo.xml";

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct ToolRun {
    int exitCode = -1;
    QString output;  // standard output and standard error together
};

ToolRun RunTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    ToolRun run;
    if (!p.waitForFinished(60000)) return run;
    run.output = QString::fromLocal8Bit(p.readAll());
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

// The text of one section of the manual page, from its .SH line to the next one.
QString ManualSection(const QString& page, const QString& name) {
    const qsizetype start = page.indexOf("\n.SH " + name + "\n");
    if (start < 0) return QString();
    const qsizetype end = page.indexOf("\n.SH ", start + 1);
    return page.mid(start, end < 0 ? -1 : end - start).remove(QStringLiteral("\\"));
}

// Every variable the program's sources read from the environment by a literal name.
QSet<QString> VariablesTheProgramReads() {
    static const QRegularExpression read(QStringLiteral(
        R"re((?:EnvironmentText|qEnvironmentVariable(?:IsSet|IsEmpty|IntValue)?|qgetenv|getenv)\(\s*"([A-Za-z_][A-Za-z0-9_]*)")re"));
    QSet<QString> names;
    QDirIterator it(kSource + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = ReadText(it.next());
        for (auto m = read.globalMatch(text); m.hasNext();) names.insert(m.next().captured(1));
    }
    return names;
}

QString ProjectVersion() {
    static const QRegularExpression version(QStringLiteral(R"(project\(\w+\s+VERSION\s+([0-9.]+))"));
    return version.match(ReadText(kSource + "/CMakeLists.txt")).captured(1);
}

}  // namespace

TEST(ManualPage, RendersWithoutWarningsAndDocumentsEveryVariableTheProgramReads) {
    const QString page = ReadText(kManualPage);
    ASSERT_FALSE(page.isEmpty());
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    if (!groff.isEmpty()) {
        const ToolRun run = RunTool(groff, {"-man", "-ww", "-z", kManualPage});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, QString());
    }
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "FILES", "ENVIRONMENT", "SEE ALSO"})
        EXPECT_FALSE(ManualSection(page, section).isEmpty()) << section;

    const QSet<QString> names = VariablesTheProgramReads();
    EXPECT_TRUE(names.contains("XSCREENSAVER_WINDOW"));  // the scan finds what is there
    const QString environment = ManualSection(page, "ENVIRONMENT");
    for (const QString& name : names) {
        const QRegularExpression word("\\b" + QRegularExpression::escape(name) + "\\b");
        EXPECT_TRUE(environment.contains(word)) << "the manual page does not name " << name.toStdString();
    }
}

TEST(ManualPage, NamesEveryRunOptionTheProgramTakes) {
    const QString options = ManualSection(ReadText(kManualPage), "RUN OPTIONS");
    ASSERT_FALSE(options.isEmpty());
    const QString usage = UsageText();
    for (const OptionSwitchInfo& s : OptionSwitchList()) {
        const QRegularExpression named(QRegularExpression::escape(s.Switch) + "\\b(?!-)");
        EXPECT_TRUE(options.contains(named)) << "the manual page does not name " << s.Switch.toStdString();
        EXPECT_TRUE(usage.contains(named)) << "the usage does not name " << s.Switch.toStdString();
    }
    EXPECT_TRUE(options.contains("--fps"));
}

TEST(ManualPage, TheWorldTimePictureToolHasOneThatRendersWithoutWarnings) {
    const QString path = kSource + "/data/vo-worldtime-picture.1";
    const QString page = ReadText(path);
    ASSERT_FALSE(page.isEmpty());
    for (const char* option : {"-geometry", "-map", "--settings", "--at", "--every", "--help"})
        EXPECT_TRUE(ManualSection(page, "OPTIONS").contains(QLatin1String(option))) << option;
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    if (groff.isEmpty()) GTEST_SKIP() << "groff is not installed";
    const ToolRun run = RunTool(groff, {"-man", "-ww", "-z", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, QString());
}

TEST(SoftwareCentreEntry, ValidatesAndShowsTheShippedScreenshots) {
    const QString appstreamcli = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (!appstreamcli.isEmpty()) {
        // The screenshots are addresses on the project's site, not fetched here.
        const ToolRun run = RunTool(appstreamcli, {"validate", "--no-net", kMetainfo});
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    }

    // Each screenshot is a picture of data/screenshots/ under its name, of the size stated.
    QFile file(kMetainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    int screenshots = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("image")) continue;
        const int width = xml.attributes().value("width").toInt();
        const int height = xml.attributes().value("height").toInt();
        const QString url = xml.readElementText().trimmed();
        const QString shipped = kSource + "/data/screenshots/" + url.section(u'/', -1);
        const QSize size = QImageReader(shipped).size();
        EXPECT_EQ(size.width(), width) << url.toStdString();
        EXPECT_EQ(size.height(), height) << url.toStdString();
        ++screenshots;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_GT(screenshots, 0);
}

TEST(SoftwareCentreEntry, ManualPageEntryAndPackageCarryTheProjectVersion) {
    const QString version = ProjectVersion();
    ASSERT_FALSE(version.isEmpty());
    EXPECT_TRUE(ReadText(kManualPage).section(u'\n', 0, 0).contains("\"Vesper Orvane " + version + "\""));

    QFile file(kMetainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString newest;
    while (!xml.atEnd() && newest.isEmpty())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("release"))
            newest = xml.attributes().value("version").toString();
    EXPECT_EQ(newest, version);

    EXPECT_TRUE(ReadText(kSource + "/debian/changelog").startsWith("vesper-orvane (" + version + ")"));
}
