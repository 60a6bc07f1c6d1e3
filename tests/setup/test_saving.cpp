// SPDX-License-Identifier: MIT
// What the dialog does when the store cannot take the options or could not be read: it says
// so in its own language, naming the file, stays open, and writes nothing over the store.
#include "setup_fixture.h"

#include "platform/store.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <sys/stat.h>

namespace {

QByteArray StoreBytes() {
    QFile file(SettingsStoreFile(kSettingsApplication));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Chmod(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }

// The message over the dialog, once it is up.
QMessageBox* Message() {
    QMessageBox* box = nullptr;
    for (int i = 0; i < 50 && !box; ++i) {
        QApplication::processEvents();
        box = frmSetup->Window->findChild<QMessageBox*>("SetupMessage");
        if (!box) QTest::qWait(10);
    }
    return box;
}

}  // namespace

TEST_F(SetupDialogTest, OkOnAStoreThatCannotBeWrittenSaysSoAndStaysOpen) {
    struct Row { const char* what; bool folder; mode_t mode; const char* language; const char* word; };
    for (const Row& r : {Row{"file 0400", false, 0400, "D", "Grund"}, Row{"folder 0500", true, 0500, "F", "Raison"},
                         Row{"file 0400, English", false, 0400, "E", "Reason"}}) {
        SCOPED_TRACE(r.what);
        UseFreshSettingsFolder();
        SetupForm& f = Load({{"Speed", "20"}, {"Language", r.language}});
        const QString file = SettingsStoreFile(kSettingsApplication);
        const QString target = r.folder ? QFileInfo(file).path() : file;
        Chmod(target, r.mode);
        const QByteArray before = StoreBytes();
        Find<QScrollBar>("HSreduc")->setValue(3);
        Click(Find<QPushButton>("BTcontinue"));
        EXPECT_FALSE(f.Closed);
        EXPECT_TRUE(f.Window->isVisible());
        QMessageBox* box = Message();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains(file)) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains(r.word)) << box->text().toStdString();
        EXPECT_TRUE(box->text().contains("0400") || box->text().contains("0500")) << box->text().toStdString();
        EXPECT_EQ(StoreBytes(), before);
        // The options in force are those of before the attempt.
        EXPECT_EQ(Settings.Speed, 20);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, r.mode);
        box->accept();
        // Once the store can take them again, OK stores them and closes.
        Chmod(target, r.folder ? 0700 : 0600);
        Click(Find<QPushButton>("BTcontinue"));
        EXPECT_TRUE(f.Closed);
        EXPECT_TRUE(StoreBytes().contains("Speed=3"));
        FreeSetupForm();
    }
}

TEST_F(SetupDialogTest, AStoreThatCannotBeReadIsSaidAtOpenAndNeverWrittenOver) {
    SaveOption("Speed", "33");
    const QString file = SettingsStoreFile(kSettingsApplication);
    SetProductDefaults();
    LoadBuiltInLocations();
    Chmod(file, 0200);  // the user took the read right away
    LoadSettings();
    const QByteArray before = [&] {
        Chmod(file, 0600);
        QByteArray b = StoreBytes();
        Chmod(file, 0200);
        return b;
    }();
    SetupForm* f = LoadSetupForm(nullptr, false);
    f->Window->show();
    QMessageBox* box = Message();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(file)) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains("cannot be read")) << box->text().toStdString();
    box->accept();
    QTest::qWait(0);
    Click(Find<QPushButton>("BTcontinue"));
    EXPECT_FALSE(f->Closed);
    box = Message();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(file));
    box->accept();
    Click(Find<QPushButton>("BTCancel"));
    EXPECT_TRUE(f->Closed);
    Chmod(file, 0600);
    EXPECT_EQ(StoreBytes(), before);
}
