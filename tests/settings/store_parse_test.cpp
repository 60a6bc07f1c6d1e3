// SPDX-License-Identifier: MIT
// Hand-edited stores that Qt's INI reader cannot take as they are, and the options store
// kept in memory.
#include "common/fixtures.h"
#include "platform/store.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A store the fuzzer of the settings made: a key that is not UTF-8 and a quoted value that
// runs on over two lines, one of which looks like another "Language".
const QByteArray kUnparsable = QByteArray::fromBase64(
    "W09wdGlvbnNdCkxhbmd1Ckxhbmd1YWdlPUYKV1RpbWWvTG9jPSIBJltPcHRpb25zXQpMYW5ndWFnZT279airlpKas29jPSIgNDMu"
    "MzcsIDEuMjIiClMgNDMuMzcsIDEuMjIiUnBlZWRSZWRlZHVjdWNl");

QString StoreWith(const QByteArray& bytes) {
    UseFreshSettingsFolder();
    const QString file = SettingsStoreFile(kSettingsApplication);
    QDir().mkpath(QFileInfo(file).path());
    WriteFixture(file, bytes);
    return file;
}

}  // namespace

// Qt parses a section when a key of it is first asked for and tells only the QSettings that
// asked; the others share its reading and hear nothing. A store that cannot be parsed was
// thus taken for a good one by the check made while the load's batch was open, and the save
// wrote what Qt had understood over it.
TEST(StoreParsing, AStoreThatCannotBeParsedIsNeverWrittenOver) {
    const QString file = StoreWith(kUnparsable);
    Settings = SettingsRecord{};
    LoadSettings();
    EXPECT_FALSE(Settings.FromStore);
    EXPECT_EQ(Settings.StoreProblem, "it could not be parsed");
    EXPECT_FALSE(SaveSettings());
    EXPECT_FALSE(SaveOption("Speed", "5"));
    EXPECT_EQ(SettingsStoreProblem(kSettingsApplication), "it could not be parsed");
    EXPECT_EQ(FileBytes(file), kUnparsable);
    // Another reading of the same file in the same run knows it as well.
    {
        QSettings other(file, QSettings::IniFormat);
        (void)other.allKeys();
    }
    EXPECT_FALSE(SaveOption("Speed", "6"));
    EXPECT_EQ(FileBytes(file), kUnparsable);
    // Mended by hand, it is used again.
    WriteFixture(file, "[Options]\nSpeed=7\n");
    EXPECT_TRUE(SettingsStoreReadable(kSettingsApplication));
    EXPECT_TRUE(SaveOption("Speed", "8"));
    EXPECT_EQ(GetOption("Speed", "?"), "8");
}

// A line in another encoding goes back into the file as it was only when it is the line the
// value came from: a key given twice counts by its last line.
TEST(StoreParsing, AForeignLineThatDidNotGiveTheValueIsNotPutBack) {
    const QString file = StoreWith("[Options]\nCockpit=Flugh\xe4" "fen\nCockpit=Plain\nTitleFont=Fl\xfc" "gel\n");
    Settings = SettingsRecord{};
    LoadSettings();
    ASSERT_EQ(Settings.Cockpit, "Plain");
    ASSERT_TRUE(SaveSettings());
    const QByteArray after = FileBytes(file);
    EXPECT_TRUE(after.contains("\nCockpit=Plain\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("\nTitleFont=Fl\xfc" "gel\n")) << after.toStdString();
    Settings = SettingsRecord{};
    LoadSettings();
    EXPECT_EQ(Settings.Cockpit, "Plain");
}

// In memory a record loads and saves as from a file, read by the same INI rules, and no
// file is made or changed.
TEST(MemoryStore, ReadsAStoreFileByItsRulesAndThenKeepsEverythingInMemory) {
    const QString file = StoreWith("[Options]\nSpeed=9\nWTimeLoc= 43.37, 1.22\nTitleFont=\"Serif, Bold\"\n");
    FillMemoryStore(kSettingsApplication, file);
    QFile::remove(file);
    Settings = SettingsRecord{};
    LoadSettings();
    EXPECT_TRUE(Settings.FromStore);
    EXPECT_EQ(Settings.Speed, 9);
    EXPECT_EQ(Settings.TitleFont, "Serif, Bold");
    EXPECT_EQ(GetOption("WTimeLoc", "?"), "43.37,1.22");  // an unquoted list, as from the file
    Settings.Speed = 4;
    ASSERT_TRUE(SaveSettings());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(MemoryStore.Texts[kSettingsApplication]["Options"]["Speed"], "4");
    Settings = SettingsRecord{};
    LoadSettings();
    EXPECT_EQ(Settings.Speed, 4);

    // A file that cannot be parsed: its record holds the defaults and is never saved.
    FillMemoryStore(kSettingsApplication, StoreWith(kUnparsable));
    EXPECT_EQ(MemoryStore.Problem, "it could not be parsed");
    const auto before = MemoryStore.Texts;
    Settings = SettingsRecord{};
    LoadSettings();
    EXPECT_FALSE(Settings.FromStore);
    EXPECT_FALSE(SaveSettings());
    EXPECT_FALSE(SaveOption("Speed", "5"));
    EXPECT_EQ(MemoryStore.Texts, before);
    MemoryStore = MemoryStoreRecord{};
}
