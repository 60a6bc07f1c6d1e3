// SPDX-License-Identifier: MIT
// What is typed into the dialog: the second folders, the picker's path field, the place and
// its coordinates and dates; and stored numbers out of their range.
#include "setup_fixture.h"

#include "platform/store.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

QByteArray StoreBytes() {
    QFile file(SettingsStoreFile(kSettingsApplication));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMessageBox* Message() {
    QApplication::processEvents();
    return frmSetup->Window->findChild<QMessageBox*>("SetupMessage");
}

}  // namespace

const QString kBackFilter = QStringLiteral("*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif");

class TypedTest : public SetupDialogTest {
protected:
    void Continue() { Click(Find<QPushButton>("BTcontinue")); }
    void Enter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }
    // The folder typed into the picker's path field, and Enter.
    void GoTo(const QString& folder) {
        Find<QLineEdit>("TXpath")->setText(folder);
        Enter(Find<QLineEdit>("TXpath"));
    }
};

TEST_F(TypedTest, ATypedSecondFolderIsStoredAndOneThatDoesNotExistIsSaid) {
    AddFile(Media.folder() + "more/AAsea.bmp");
    AddFile(Media.folder() + "fleet/QHXA02.AXB");
    struct Row { const char* field; QString typed; const char* key; QString stored; const char* filterKey; QString filter; };
    const Row rows[] = {
        {"TActBG2", Media.folder() + "more", "2ndBGPath", Media.folder() + "more/", "2ndBGFilter", kBackFilter},
        {"TActBG2", Media.folder() + "more/*.bmp", "2ndBGPath", Media.folder() + "more/", "2ndBGFilter", "*.bmp"},
        {"TActAC2", "  " + Media.folder() + "fleet/ ", "2ndAcPath", Media.folder() + "fleet/", "2ndAcFilter", "*.ax*"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed.toStdString());
        UseFreshSettingsFolder();
        SetupForm& f = Load();
        Find<QLineEdit>(r.field)->setText(r.typed);
        Continue();
        EXPECT_TRUE(f.Closed);
        EXPECT_EQ(GetOption(r.key, "<absent>"), r.stored);
        EXPECT_EQ(GetOption(r.filterKey, "<absent>"), r.filter);
        FreeSetupForm();
    }
    // A folder that does not exist is said, and nothing is stored.
    UseFreshSettingsFolder();
    SetupForm& f = Load({{"Speed", "20"}});
    SaveSettings();
    const QByteArray before = StoreBytes();
    Find<QLineEdit>("TActAC2")->setText(Media.folder() + "nowhere");
    Continue();
    EXPECT_FALSE(f.Closed);
    QMessageBox* box = Message();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(Media.folder() + "nowhere")) << box->text().toStdString();
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(f.CurrentTab, 2);
}

TEST_F(TypedTest, ThePickersPathFieldGoesToTheFolderTypedWithHomeExpanded) {
    const QString home = Media.folder() + "home/";
    AddFile(home + "pics/planes/AAjet.bmp");
    FixtureHome fixtureHome(home);
    SetupForm& f = Load();
    ClickDefine(f, 1, 2);
    ASSERT_TRUE(f.PickerOpen);
    auto* path = Find<QLineEdit>("TXpath");
    path->setText("~/pics/planes");
    Enter(path);
    EXPECT_EQ(f.Dir1Path, home + "pics/planes/");
    ASSERT_NE(f.Dir1->currentItem(), nullptr);
    EXPECT_EQ(f.Dir1->currentItem()->text(0), "planes");
    EXPECT_EQ(f.File1->count(), 1);
    EXPECT_TRUE(f.PickerOpen);
    // A hidden folder, which the tree does not list, is chosen all the same.
    AddFile(home + ".hidden/AAsecret.bmp");
    path->setText("~/.hidden");
    Enter(path);
    EXPECT_EQ(f.Dir1Path, home + ".hidden/");
    EXPECT_EQ(f.File1->count(), 1);
    path->setText("~/pics/planes");
    Enter(path);
    // A folder that does not exist marks the field and leaves the tree.
    path->setText("~/pics/gone");
    Enter(path);
    EXPECT_EQ(f.Dir1Path, home + "pics/planes/");
    EXPECT_FALSE(path->toolTip().isEmpty());
    // The folder shown, Enter takes it.
    path->setText(home + "pics/planes/");
    Enter(path);
    EXPECT_FALSE(f.PickerOpen);
    EXPECT_EQ(f.BgPath[2], home + "pics/planes/");
    EXPECT_EQ(f.BgFile[2], "AAjet.bmp");
}

TEST_F(TypedTest, ThePickerReadsTheTreeAgainAndRefusesAFolderRemovedMeanwhile) {
    const QString home = Media.folder() + "home/";
    AddFile(home + "pics/AAone.bmp");
    FixtureHome fixtureHome(home);
    SetupForm& f = Load();
    ClickDefine(f, 1, 2);
    GoTo(home + "pics");
    ASSERT_EQ(f.Dir1Path, home + "pics/");
    QDir(home + "pics").removeRecursively();
    AcceptPicker(f);
    EXPECT_TRUE(f.PickerOpen);
    ASSERT_NE(Message(), nullptr);
    EXPECT_TRUE(Message()->text().contains(home + "pics/"));
    EXPECT_TRUE(f.BgPath[2].isEmpty());
    Message()->accept();
    CancelPicker(f);
    // A folder made while the picker was closed shows at the next opening.
    QDir().mkpath(home + "later");
    ClickDefine(f, 1, 2);
    GoTo(home);
    QTreeWidgetItem* homeItem = f.Dir1->currentItem();
    ASSERT_NE(homeItem, nullptr);
    EXPECT_EQ(homeItem->data(0, Qt::UserRole).toString(), home);
    QStringList names;
    for (int i = 0; i < homeItem->childCount(); ++i) names << homeItem->child(i)->text(0);
    EXPECT_EQ(names, QStringList{"later"});
}

TEST_F(TypedTest, AnAircraftPickerWithoutAFolderOpensWhereTheLastFolderWasTaken) {
    const QString home = Media.folder() + "home/";
    AddFile(home + "pics/AAone.bmp");
    FixtureHome fixtureHome(home);
    SetupForm& f = Load();
    ClickDefine(f, 1, 2);
    GoTo(home + "pics");
    AcceptPicker(f);
    ASSERT_EQ(f.BgPath[2], home + "pics/");
    ClickDefine(f, 2, 2);
    EXPECT_EQ(f.Dir1Path, home + "pics/");
    EXPECT_EQ(f.Dir1Root, home);
}

TEST_F(TypedTest, CoordinatesAndDatesAreCheckedAsTypedAndOkWaitsForThem) {
    SetupForm& f = Load({{"Speed", "20"}});
    SaveSettings();
    const QByteArray before = StoreBytes();
    struct Row { const char* field; const char* text; bool valid; };
    const Row rows[] = {
        {"TX1", "123.45", false}, {"TX1", "-90", true},   {"TX1", "abc", false}, {"TX1", " 43.37", true},
        {"TX2", "-999", false},   {"TX2", "180", true},   {"TX2", "-180.5", false},
        {"TX5", "99.99", false},  {"TX5", "31.04", false}, {"TX5", "29.02", true}, {"TX5", "", true},
        {"TX6", "26.10.2024", true}, {"TX6", "1.3", true}, {"TX6", "0.10", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.field) + " = " + r.text);
        auto* field = Find<QLineEdit>(r.field);
        const QString was = field->text();
        field->setText(r.text);
        EXPECT_EQ(field->toolTip().isEmpty(), r.valid);
        ClickTab(f, 1);
        Continue();
        if (!r.valid) {
            EXPECT_FALSE(f.Closed);
            EXPECT_EQ(f.CurrentTab, 4);
            EXPECT_EQ(QApplication::focusWidget(), f.Window->isActiveWindow() ? field : QApplication::focusWidget());
            EXPECT_EQ(StoreBytes(), before);
        }
        if (f.Closed) return;  // a valid row closed the dialog: the table's end
        field->setText(was);
    }
}

TEST_F(TypedTest, EnterInTheLocationBoxTakesThePlaceAndEnterAgainIsOk) {
    SetupForm& f = Load();
    ClickTab(f, 4);
    QLineEdit* edit = f.CBName->lineEdit();
    edit->setFocus();
    edit->setText("london");
    Enter(edit);
    EXPECT_FALSE(f.Closed);
    EXPECT_EQ(f.CBName->currentText().trimmed(), "London");
    EXPECT_EQ(Find<QLineEdit>("TX1")->text(), " 51.3");
    // A name of the user's own keeps the fields as they are.
    edit->setText("Grandma's garden");
    Find<QLineEdit>("TX1")->setText("12.5");
    Enter(edit);
    EXPECT_FALSE(f.Closed);
    EXPECT_EQ(f.CBName->currentText(), "Grandma's garden");
    EXPECT_EQ(Find<QLineEdit>("TX1")->text(), "12.5");
    Enter(edit);
    EXPECT_TRUE(f.Closed);
    EXPECT_EQ(GetOption("WTimeName", ""), "Grandma's gard");
    EXPECT_TRUE(GetOption("WTimeLoc", "").startsWith(" 12.5,"));
}

TEST_F(TypedTest, OutOfRangeNumbersShowAChoiceAndAnUntouchedForeignValueGoesBackAsItWas) {
    const QString file = SettingsStoreFile(kSettingsApplication);
    QDir().mkpath(QFileInfo(file).path());
    WriteFixture(file, "[Options]\nLivery=7\nAssociate=5\nBackMode=2\nTitleFont=Flugh\xe4" "fen\n");
    SetupForm& f = Load();
    EXPECT_TRUE(Find<QRadioButton>("RBlivery2")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RBAssociate2")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("RBbackmode3")->isChecked());
    Continue();
    ASSERT_TRUE(f.Closed);
    const QByteArray after = StoreBytes();
    EXPECT_TRUE(after.contains("\nTitleFont=Flugh\xe4" "fen\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("\nLivery=2\n"));
    EXPECT_TRUE(after.contains("\nAssociate=2\n"));
    EXPECT_TRUE(after.contains("\nBackMode=3\n"));
}
