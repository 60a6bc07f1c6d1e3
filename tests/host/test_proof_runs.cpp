// SPDX-License-Identifier: MIT
// Short forms of the long whole-program runs, each on an Xvfb of its own: the show over the
// bad-media corpus for a minute (scripts/badmedia), and 60 scenes of the soak run at the
// fastest settings on a small screen (scripts/soak). The scripts do the checking; the
// long forms are the same scripts with their defaults (five minutes; 1000 scenes, full HD).
#include "common/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Empty when everything the runs need is there, else what is missing.
QString Missing() {
    for (const char* tool : {"bash", "Xvfb", "convert", "mscompress", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return QString::fromLatin1(tool);
    if (!QFileInfo(BuiltProgram(QStringLiteral("vesper-orvane"))).isExecutable()) return QStringLiteral("vesper-orvane");
    if (!QFileInfo(QStringLiteral(VO_BINARY_DIR "/samples/aircraft")).isDir()) return QStringLiteral("the sample pack");
    return QString();
}

// Runs the script with its arguments; the exit status, and the output in `output`.
int RunScript(const QString& script, const QStringList& arguments, const QStringList& environment,
              QString& output) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VO_PROGRAM"), BuiltProgram(QStringLiteral("vesper-orvane")));
    env.insert(QStringLiteral("VO_SAMPLES"), QStringLiteral(VO_BINARY_DIR "/samples"));
    for (const QString& kv : environment) env.insert(kv.section('=', 0, 0), kv.section('=', 1));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{QStringLiteral(VO_SOURCE_DIR "/scripts/") + script} + arguments);
    const bool finished = p.waitForFinished(540000);
    if (!finished) {
        // The script stops its display server and the program when it is asked to end.
        p.terminate();
        if (!p.waitForFinished(10000)) p.kill();
        p.waitForFinished(5000);
    }
    output = QString::fromLocal8Bit(p.readAll());
    return finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

TEST(ProofRuns, ShowOverTheBadMediaCorpusForAMinute) {
    if (const QString missing = Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString() << " is missing";
    QString output;
    EXPECT_EQ(RunScript(QStringLiteral("badmedia"), {QStringLiteral("60")}, {}, output), 0) << output.toStdString();
    std::printf("%s", output.toLocal8Bit().constData());
}

TEST(ProofRuns, SixtyScenesOfTheSoakRunStayFlat) {
    if (const QString missing = Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString() << " is missing";
    QStringList environment = {QStringLiteral("VO_SOAK_SIZE=640x480")};
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's quarantine of freed memory grows the resident size by design.
    environment << QStringLiteral("VO_SOAK_MEMORY_CHECK=0");
#endif
    QString output;
    EXPECT_EQ(RunScript(QStringLiteral("soak"), {QStringLiteral("60")}, environment, output), 0)
        << output.toStdString();
    std::printf("%s", output.toLocal8Bit().constData());
}
