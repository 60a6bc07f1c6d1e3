// SPDX-License-Identifier: MIT
// The program-wide records: every mutable record a header declares is on the list that
// ResetProgramState puts back, and putting back restores what a test changed.
#include "common/fixtures.h"
#include "host/program_state.h"
#include "platform/show_surfaces.h"
#include "scene/sprites.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QString Text(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// A record added to a header without a place on the list would survive from one test into
// the next; the list in program_state.cpp is the one place that says what a reset covers.
TEST(ProgramState, EveryMutableRecordOfTheHeadersIsOnTheResetList) {
    const QString source = QStringLiteral(VO_SOURCE_DIR "/src/");
    const QString list = Text(source + "host/program_state.cpp");
    ASSERT_FALSE(list.isEmpty());
    const QRegularExpression declaration(QStringLiteral(R"re(^extern\s+(?!const\b)[^;()"]*?([A-Za-z_]\w*)\s*(\[[^\]]*\])*\s*;)re"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpression pointerToFunction(QStringLiteral(R"re(^extern\s+[^;]*\(\s*\*\s*([A-Za-z_]\w*)\s*\)\s*\()re"),
                                               QRegularExpression::MultilineOption);
    QStringList missing;
    int seen = 0;
    for (const QString& folder : QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& header : QDir(source + folder).entryList({"*.h"}, QDir::Files)) {
            const QString text = Text(source + folder + '/' + header);
            for (const QRegularExpression* re : {&declaration, &pointerToFunction}) {
                for (auto it = re->globalMatch(text); it.hasNext();) {
                    const QString name = it.next().captured(1);
                    ++seen;
                    if (!list.contains(QStringLiteral("X(%1)").arg(name))) missing << folder + '/' + header + ": " + name;
                }
            }
        }
    }
    EXPECT_GT(seen, 50);  // the scan found the records at all
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

TEST(ProgramState, AResetPutsBackWhatATestChanged) {
    Settings.Speed = 7;
    Settings.BackImage = QStringLiteral("/somewhere/else.jpg");
    PathCode = QStringLiteral("R3");
    CreateSurface(Pbox[kSceneSurface], 8, 8);
    ResetProgramState();
    EXPECT_EQ(Settings.Speed, SettingsRecord().Speed);
    EXPECT_EQ(Settings.BackImage, SettingsRecord().BackImage);
    EXPECT_EQ(PathCode, QStringLiteral("XX"));
    EXPECT_TRUE(Pbox[kSceneSurface].Pixels.isNull());
}
