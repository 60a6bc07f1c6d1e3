// SPDX-License-Identifier: MIT
// The saver with a password over folders holding files that no reader may take in whole or
// wait on: a background larger than memory, a named pipe named like a plain or a packed
// picture, a product data file and a location file larger than memory. The show skips
// them, keeps the screen, asks for the password at a key, and still ends at SIGTERM.
#include "common/fixtures.h"
#include "common/outside_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include "common/whole_program.h"

#include <X11/Xlib.h>

namespace {

const QString kShow = QStringLiteral("VesperOrvane");
const QString kPrompt = QStringLiteral("Vesper Orvane password");

// A script that runs the program with its stderr kept in `log`; exec keeps the process id.
QString LoggingWrapper(const QString& folder, const QString& log) {
    const QString script = folder + QStringLiteral("/run-logged");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(QStringLiteral("#!/bin/sh\nexec '%1' \"$@\" 2>'%2'\n").arg(ProgramCopy(), log).toLocal8Bit());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

QByteArray LogText(const QString& log) {
    QFile f(log);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True once every text of `wanted` stands in the file `log`, polled for up to ms.
bool LogSays(const QString& log, const QStringList& wanted, int ms) {
    QElapsedTimer t;
    t.start();
    do {
        const QByteArray said = LogText(log);
        if (std::all_of(wanted.begin(), wanted.end(), [&](const QString& w) { return said.contains(w.toLocal8Bit()); }))
            return true;
        Pause(100);
    } while (t.elapsed() < Patiently(ms));
    return false;
}

class OutsideFilesProgram : public ::testing::Test {
protected:
    void SetUp() override {
        if (ProgramCopy().isEmpty()) GTEST_SKIP() << "vesper-orvane is not built";
        if (!x.Start()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    XSession x;
};

TEST_F(OutsideFilesProgram, ALockedSaverSkipsFilesItCannotReadAndStillEndsAtSigterm) {
    // The last row has no huge data files, so that nothing but the pipe stands in the way.
    struct Case { const char* background; OutsideKind kind; bool hugeDataFiles; };
    const Case cases[] = {
        {"NEHUGE.JPG", OutsideKind::Terabyte, true},
        {"NEPIPE.JPG", OutsideKind::Fifo, true},
        {"NEPIPE.BM_", OutsideKind::LinkToFifo, true},
        {"NEPIPE.BM_", OutsideKind::LinkToFifo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.background) + ", " + OutsideKindName(c.kind) +
                     (c.hugeDataFiles ? ", with huge data files" : ""));
        TempFolder media;
        QDir().mkpath(media.file("bg"));
        QDir().mkpath(media.file("air"));
        const QString background = media.file(QStringLiteral("bg/") + c.background);
        ASSERT_TRUE(MakeOutsideFile(c.kind, background, "\xFF\xD8\xFF\xE0"));
        if (c.hugeDataFiles) {
            ASSERT_TRUE(MakeOutsideFile(OutsideKind::Terabyte, media.file("bg/wtloc.txt"), "Reykjavik, 64.09, -21.56\r\n"));
            ASSERT_TRUE(MakeOutsideFile(OutsideKind::Terabyte, media.file("air/orvane.dat"), "#Orvane fact\r\n"));
        }

        ProgramRun run(x);
        const QString set = StoreSaverPasswordFor(run, "heron-7");
        ASSERT_TRUE(set.isEmpty()) << set.toStdString();
        {
            QSettings store(run.StoreFile(), QSettings::IniFormat);
            const std::pair<const char*, QString> options[] = {
                {"BackMode", "1"}, {"BackImage", background}, {"Aircraft", media.file("air/")},
                {"WTFrequency", "11"}, {"CPFrequency", "21"}, {"ShowBackName", "0"}};
            for (const auto& [key, value] : options) store.setValue(QStringLiteral("Options/") + key, value);
        }
        const QString log = media.file("stderr.txt");
        run.Start({"/s"}, LoggingWrapper(media.path(), log));
        ASSERT_NE(WaitForWindow(x, kShow), 0u);
        // The show has come to each file and passed it over. A pipe, or a link to one, is
        // not even listed among the pictures (the listing keeps regular files only); a huge
        // file is, and is skipped when it comes.
        QStringList skipped;
        if (c.hugeDataFiles) skipped << "orvane.dat is skipped" << "wtloc.txt is skipped";
        if (c.kind == OutsideKind::Terabyte) skipped << background + " is skipped";
        EXPECT_TRUE(LogSays(log, skipped, 15000)) << LogText(log).toStdString();
        EXPECT_TRUE(run.Running());
        EXPECT_TRUE(KeyboardGrabbedElsewhere(x.X(), 3000));

        Xdotool(x, {"key", "a"});
        EXPECT_NE(WaitForWindow(x, kPrompt, 5000), 0u);
        EXPECT_TRUE(run.Running());

        run.Signal(SIGTERM);
        EXPECT_TRUE(run.EndsCleanly(1000));
    }
}

}  // namespace
