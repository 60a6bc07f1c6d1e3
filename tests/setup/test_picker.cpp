// SPDX-License-Identifier: MIT
// The folder and file picker, the picture counters, the map boxes and the cockpit list.
#include "setup_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <unistd.h>

namespace {

// Copies the row texts from top to bottom, so comparing the result with a QStringList checks order
// and number as well as names. A list without rows gives an empty QStringList.
QStringList Listed(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

}  // namespace

// The tests here share one course: put files into folders, Load the dialog with options, open the
// picker with ClickDefine(form, kind, number), change something, then accept or cancel and read
// the form's fields. Kind 1 ends up in BgPath, BgFilter and BgFile, kind 2 in AcPath and AcFile,
// and the number is the index: ClickDefine(f, 2, 1) followed by accepting fills AcFile[1].
class PickerTest : public SetupDialogTest {
protected:
    // setText replaces the whole text but does not emit returnPressed, so the Return key is sent
    // afterwards to apply the filter as a user would.
    void SetFilter(const QString& text) {
        auto* field = Find<QLineEdit>("TXfile");
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

TEST_F(PickerTest, ListsTheFilesOfTheChosenFolderThatMatchTheFilter) {
    AddFile(Backgrounds() + "AAone.bmp");
    AddFile(Backgrounds() + "BBTWO.JPG");
    AddFile(Backgrounds() + "CCthree.gif");
    QDir().mkpath(Backgrounds() + "sub.bmp");
    SetupForm& f = Load({{"Language", "D"}});
    Click(Find<QPushButton>("BTimage1"));
    EXPECT_EQ(Find<QLabel>("LFold")->text(), "Auswahl 1. Hintergrund Verzeichnis/Bild");
    EXPECT_EQ(f.Dir1Path, Backgrounds());
    EXPECT_EQ(Find<QLineEdit>("TXfile")->text(), "*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif");
    EXPECT_EQ(Listed(f.File1), (QStringList{"AAone.bmp", "BBTWO.JPG"}));
    EXPECT_EQ(Find<QLabel>("LNrFiles")->text(), " 2 Dateien");
    SetFilter("*.gif");
    EXPECT_EQ(Listed(f.File1), QStringList{"CCthree.gif"});
    // Every later count speaks the dialog's language too.
    EXPECT_EQ(Find<QLabel>("LNrFiles")->text(), " 1 Dateien");
    // The tree shows the folder chosen, on the drive it lies on.
    ASSERT_NE(f.Dir1->currentItem(), nullptr);
    EXPECT_EQ(f.Dir1->currentItem()->data(0, Qt::UserRole).toString(), Backgrounds());
    EXPECT_TRUE(Backgrounds().startsWith(f.DriveRoots[f.Drive1->currentIndex()]));
}

TEST_F(PickerTest, BlankOrStarFilterBecomesTheDefaultOfItsKind) {
    SetupForm& f = Load();
    struct Case {
        int kind;
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{1, "*", "*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif"}, Case{1, "   ", "*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif"}, Case{2, " * ", "*.ax*"},
                          Case{2, "", "*.ax*"}, Case{1, "*.x", "*.x"}}) {
        ClickDefine(f, int16_t(c.kind), 1);
        SetFilter(c.typed);
        EXPECT_EQ(Find<QLineEdit>("TXfile")->text(), c.shown) << c.typed;
        EXPECT_EQ(f.File1Pattern, c.shown) << c.typed;
        CancelPicker(f);
    }
}

TEST_F(PickerTest, AcceptTakesFolderWithClosingSlashFilterAndFile) {
    AddFile(Media.folder() + "bg2/ZZa.bmp");
    AddFile(Media.folder() + "bg2/ZZb.bmp");
    SetupForm& f = Load();
    ClickDefine(f, 1, 2);
    // The folder is given without its closing slash here; the path stored on accepting must have
    // one, since filter and file names are appended to it directly.
    ChangeFolder(f, Media.folder() + "bg2");
    SetFilter("*.bmp");
    // The second row, because accepting without a choice would give the first and could not be
    // told from a choice that was lost.
    f.File1->setCurrentRow(1);
    Click(Find<QPushButton>("BtComm0"));
    EXPECT_FALSE(f.PickerOpen);
    EXPECT_FALSE(f.PCard[5]->isVisible());
    EXPECT_EQ(f.BgPath[2], Media.folder() + "bg2/");
    EXPECT_EQ(f.BgFilter[2], "*.bmp");
    EXPECT_EQ(f.BgFile[2], "ZZb.bmp");
    EXPECT_EQ(Find<QLineEdit>("TActBG2")->text(), Media.folder() + "bg2/*.bmp");
    // The new folder has not been counted yet, so the label shows question marks in place of the
    // old number.
    EXPECT_EQ(Find<QLabel>("LNrImages1")->text(), " ??? Files");
    EXPECT_TRUE(Find<QPushButton>("BTcontinue")->isEnabled());
}

TEST_F(PickerTest, AcceptWithoutChoiceTakesTheFirstFileOrNone) {
    AddFile(Aircraft() + "QHXB02.AXB");
    AddFile(Aircraft() + "QHXA01.AXA");
    QDir().mkpath(Media.folder() + "empty");
    SetupForm& f = Load({{"Aircraft", Aircraft()}});
    ClickDefine(f, 2, 1);
    AcceptPicker(f);
    // QHXA01.AXA was created second but comes first, so the list goes by name and not by the order
    // of creation.
    EXPECT_EQ(f.AcFile[1], "QHXA01.AXA");
    ClickDefine(f, 2, 2);
    ChangeFolder(f, Media.folder() + "empty/");
    EXPECT_EQ(f.File1->count(), 0);
    AcceptPicker(f);
    EXPECT_EQ(f.AcPath[2], Media.folder() + "empty/");
    // A folder without matching files is still accepted; the file name is then simply empty.
    EXPECT_EQ(f.AcFile[2], "");
}

TEST_F(PickerTest, FileInUseIsChosenWhenThePickerOpens) {
    AddFile(Aircraft() + "QHXA01.AXB");
    AddFile(Aircraft() + "QHXB02.AXB");
    // The option holds folder and file in one text. Accepting without touching the list must
    // return QHXB02.AXB, where a picker that ignored the file in use would return the first row,
    // QHXA01.AXB.
    SetupForm& f = Load({{"Aircraft", Aircraft() + "QHXB02.AXB"}});
    ClickDefine(f, 2, 1);
    AcceptPicker(f);
    EXPECT_EQ(f.AcFile[1], "QHXB02.AXB");
}

TEST_F(PickerTest, DoubleClickAcceptsTheFile) {
    AddFile(Aircraft() + "QHXA01.AXB");
    AddFile(Aircraft() + "QHXB02.AXB");
    SetupForm& f = Load();
    ClickDefine(f, 2, 1);
    QListWidgetItem* item = f.File1->item(1);
    // visualItemRect answers in the viewport's coordinates, so the mouse events below go to the
    // viewport and not to the list widget itself.
    const QPoint at = f.File1->visualItemRect(item).center();
    QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(f.File1->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(f.PickerOpen);
    EXPECT_EQ(f.AcFile[1], "QHXB02.AXB");
}

TEST_F(PickerTest, CancelKeepsTheValues) {
    SetupForm& f = Load();
    ClickDefine(f, 1, 1);
    ChangeFolder(f, QDir::tempPath());
    SetFilter("*.q");
    Click(Find<QPushButton>("BtComm1"));
    EXPECT_EQ(f.BgPath[1], Backgrounds());
    EXPECT_EQ(f.BgFilter[1], "*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif");
    EXPECT_FALSE(f.PCard[5]->isVisible());
}

TEST_F(PickerTest, MapBoxesAreGreyedWithoutAEuropeMap) {
    AddFile(Backgrounds() + "EUROMAP1.MAP");
    AddFile(Media.folder() + "plain/WORLD.MAP");
    AddFile(Media.folder() + "plain/EUROMAP.JMP");  // a JMP map does not count here
    // The stored "-1" means checked and "0" unchecked; both boxes show their values because
    // EUROMAP1.MAP lies in the first background folder.
    SetupForm& f = Load({{"ShowEMap", "-1"}, {"EMapDayNight", "0"}});
    EXPECT_EQ(Find<QCheckBox>("CHEMap0")->checkState(), Qt::Checked);
    EXPECT_EQ(Find<QCheckBox>("CHEMap1")->checkState(), Qt::Unchecked);
    ClickDefine(f, 1, 1);
    ChangeFolder(f, Media.folder() + "plain/");
    AcceptPicker(f);
    // The partly checked state stands for greyed. It applies to both boxes, whatever their values
    // were, once the new folder offers only WORLD.MAP and a JMP file.
    EXPECT_EQ(Find<QCheckBox>("CHEMap0")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(Find<QCheckBox>("CHEMap1")->checkState(), Qt::PartiallyChecked);
    // The dialog keeps the folder texts it was given.
    EXPECT_EQ(f.BgPath[1], Media.folder() + "plain/");
}

TEST_F(PickerTest, CockpitListFollowsTheBackgroundFolders) {
    AddFile(Backgrounds() + "ABCD#One.cpa");
    AddFile(Media.folder() + "bg2/EFGH#Two.jcp");
    SetupForm& f = Load({{"Cockpit", "ABCD#ONE.CPAA"}});
    auto* cockpits = Find<QComboBox>("CBCockpit");
    EXPECT_TRUE(cockpits->isEnabled());
    ASSERT_EQ(cockpits->count(), 2);
    // Shown without the letter that marks the folder; the entry itself is what is stored.
    EXPECT_EQ(cockpits->currentText(), "ABCD#ONE.CPA");
    EXPECT_EQ(cockpits->currentData().toString(), "ABCD#ONE.CPAA");
    ClickDefine(f, 1, 2);
    ChangeFolder(f, Media.folder() + "bg2/");
    AcceptPicker(f);
    EXPECT_EQ(cockpits->count(), 3);
    EXPECT_EQ(cockpits->itemText(0), " Random");
    EXPECT_NE(cockpits->findText("EFGH#Two.jcp"), -1);
    EXPECT_EQ(cockpits->currentData().toString(), "ABCD#ONE.CPAA");
    // Without cockpit pictures the list is greyed.
    AddFile(Aircraft() + "QHXA01.AXB");
    ClickDefine(f, 1, 1);
    ChangeFolder(f, Aircraft());
    AcceptPicker(f);
    ClickDefine(f, 1, 2);
    ChangeFolder(f, Aircraft());
    AcceptPicker(f);
    EXPECT_EQ(cockpits->count(), 1);
    EXPECT_FALSE(cockpits->isEnabled());
}

TEST_F(PickerTest, CancelPutsTheShowsCockpitListBack) {
    // The list has two entries but the count is 1: the first entry is not counted.
    MediaLists.CockpitList = QStringList{"", "WXYZ#SHOW.CPAA"};
    MediaLists.CockpitCount = 1;
    AddFile(Backgrounds() + "ABCD#One.cpa");
    // Loading the dialog replaces the shared list and setting with what its own folders hold,
    // which is why Cancel has something to put back.
    Load({{"Cockpit", "WXYZ#SHOW.CPAA"}});
    EXPECT_EQ(Settings.Cockpit, "Random");  // not in the dialog's folders
    Click(Find<QPushButton>("BTCancel"));
    EXPECT_EQ(MediaLists.CockpitList, (QStringList{"", "WXYZ#SHOW.CPAA"}));
    EXPECT_EQ(MediaLists.CockpitCount, 1);
    EXPECT_EQ(Settings.Cockpit, "WXYZ#SHOW.CPAA");
}

TEST_F(PickerTest, ClickOnACountRecountsThePictures) {
    AddFile(Backgrounds() + "AAone.bmp");
    AddFile(Backgrounds() + "AAtwo.jpg");
    AddFile(Media.folder() + "bg2/AAone.bmp");  // listed once, from the main folder
    AddFile(Media.folder() + "bg2/BBthree.BMP");
    AddFile(Aircraft() + "QHXA01.AXB");
    SetupForm& f = Load({{"2ndBGPath", Media.folder() + "bg2/"}, {"2ndAcPath", "/nowhere/"}});
    Click(Find<QLabel>("LNrImages1"));
    // Four files match in the two folders, but AAone.bmp occurs in both and counts once: 4 - 1 =
    // 3.
    EXPECT_EQ(f.BgFileCount, 3);
    EXPECT_EQ(Find<QLabel>("LNrImages1")->text(), " 3 Files");
    Click(Find<QLabel>("LNrImages2"));
    EXPECT_EQ(Find<QLabel>("LNrImages2")->text(), " 1 Files");
    // The recount works on copies: a folder that does not exist stays in the dialog.
    EXPECT_EQ(f.AcPath[2], "/nowhere/");
    EXPECT_EQ(f.Busy, 0);
}

TEST_F(PickerTest, DriveListHoldsTheRootAndTheHomeFolder) {
    const QList<DriveEntry> drives = ListDrives();
    ASSERT_GE(drives.size(), 1);
    EXPECT_EQ(drives[0].Root, "/");
    bool home = false;
    for (const DriveEntry& d : drives) {
        EXPECT_TRUE(d.Root.endsWith('/')) << d.Root.toStdString();
        home = home || d.Root == QDir::homePath() + "/";
    }
    // With "/" as home folder the comparison above would look for "//", which is no root, so that
    // case is let through.
    EXPECT_TRUE(home || QDir::homePath() == "/");
    const QList<DriveEntry> sample = {{"/", "System"}, {"/home/pat/", "Home"}, {"/media/pat/STICK/", "STICK"}};
    // The folder lies under "/" as well; the more specific root wins over the one that fits
    // everything.
    EXPECT_EQ(DriveOfFolder(sample, "/media/pat/STICK/pictures/"), 2);
    EXPECT_EQ(DriveOfFolder(sample, "/home/pat"), 1);
    // Whole folder names are compared: "patrick" merely begins with "pat", so the folder falls
    // back to the root at index 0.
    EXPECT_EQ(DriveOfFolder(sample, "/home/patrick/"), 0);
    EXPECT_EQ(DriveOfFolder(sample, "/usr/share/"), 0);
}

TEST_F(PickerTest, ChoosingADriveShowsItsRoot) {
    SetupForm& f = Load();
    ClickDefine(f, 1, 1);
    ChangeDrive(f, 0);
    EXPECT_EQ(f.Dir1Path, "/");
    ASSERT_EQ(f.Dir1->topLevelItemCount(), 1);
    EXPECT_EQ(f.Dir1->topLevelItem(0)->text(0), "/");
    EXPECT_GT(f.Dir1->topLevelItem(0)->childCount(), 0);
}

namespace {

// Looks at direct children only and compares names exactly. A folder's children can be found only
// after it has been filled, and item must not be null.
QTreeWidgetItem* ChildNamed(QTreeWidgetItem* item, const QString& name) {
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == name) return item->child(i);
    return nullptr;
}

}  // namespace

class FolderTreeTest : public PickerTest {
protected:
    // home/pics/planes/jets with pictures in planes and jets, an empty folder and a file.
    void SetUp() override {
        PickerTest::SetUp();
        home_ = Media.folder() + "home/";
        AddFile(home_ + "pics/planes/AAjet.bmp");
        AddFile(home_ + "pics/planes/BBprop.JPG");
        AddFile(home_ + "pics/planes/notes.txt");
        AddFile(home_ + "pics/planes/jets/CCfast.bmp");
        QDir().mkpath(home_ + "pics/empty");
        AddFile(home_ + "readme.txt");
    }
    // Opens the background picker on the fixture home's drive.
    QTreeWidgetItem* OpenOnHome(SetupForm& f) {
        ClickDefine(f, 1, 1);
        // The index depends on the machine's drives, so it is looked up by path; home_ needs its
        // closing slash to match a root.
        const int drive = int(f.DriveRoots.indexOf(home_));
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        EXPECT_GE(drive, 0);
        ChangeDrive(f, drive);
        return f.Dir1->topLevelItem(0);
    }
    QString home_;
};

TEST_F(FolderTreeTest, OpeningFoldersFillsThemAndChoosingOneListsItsFiles) {
    FixtureHome home(home_);
    SetupForm& f = Load();
    QTreeWidgetItem* top = OpenOnHome(f);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->data(0, Qt::UserRole).toString(), home_);
    QTreeWidgetItem* pics = ChildNamed(top, "pics");
    ASSERT_NE(pics, nullptr);
    ASSERT_EQ(top->childCount(), 1);  // folders only
    // A folder shows whether it has sub-folders before it is opened.
    EXPECT_EQ(pics->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // Expanding fills the folder, so planes can be looked up only after this step.
    f.Dir1->expandItem(pics);
    QTreeWidgetItem* planes = ChildNamed(pics, "planes");
    ASSERT_NE(planes, nullptr);
    ASSERT_NE(ChildNamed(pics, "empty"), nullptr);
    EXPECT_EQ(ChildNamed(pics, "empty")->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    f.Dir1->expandItem(planes);
    ASSERT_EQ(planes->childCount(), 1);
    EXPECT_EQ(planes->child(0)->text(0), "jets");
    EXPECT_EQ(planes->child(0)->data(0, Qt::UserRole).toString(), home_ + "pics/planes/jets/");
    f.Dir1->setCurrentItem(planes);
    EXPECT_EQ(f.Dir1Path, home_ + "pics/planes/");
    EXPECT_EQ(Listed(f.File1), (QStringList{"AAjet.bmp", "BBprop.JPG"}));
    EXPECT_EQ(Find<QLabel>("LNrFiles")->text(), " 2 Files");
    f.Dir1->setCurrentItem(planes->child(0));
    EXPECT_EQ(Listed(f.File1), QStringList{"CCfast.bmp"});
    AcceptPicker(f);
    EXPECT_EQ(f.BgPath[1], home_ + "pics/planes/jets/");
    EXPECT_EQ(f.BgFile[1], "CCfast.bmp");
}

TEST_F(FolderTreeTest, NoRowWithoutAFolderCanBeChosenOrAccepted) {
    FixtureHome home(home_);
    SetupForm& f = Load();
    QTreeWidgetItem* top = OpenOnHome(f);
    ASSERT_NE(top, nullptr);
    // Every row of a folder just opened, before and after, names a folder of its own.
    QTreeWidgetItem* pics = ChildNamed(top, "pics");
    ASSERT_NE(pics, nullptr);
    for (QTreeWidgetItem* item : {top, pics}) {
        f.Dir1->expandItem(item);
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* row = item->child(i);
            EXPECT_FALSE(row->text(0).isEmpty());
            EXPECT_TRUE(row->data(0, Qt::UserRole).toString().startsWith(home_ + "pics"));
        }
    }
    // Row 0 is "empty", which sorts before "planes".
    f.Dir1->setCurrentItem(pics->child(0));
    AcceptPicker(f);
    EXPECT_EQ(f.BgPath[1], home_ + "pics/empty/");
    // Without a folder chosen, OK is greyed and accepting does nothing: "/" is never
    // taken for a folder the user did not choose.
    ClickDefine(f, 1, 1);
    ChangeFolder(f, QString());
    EXPECT_FALSE(Find<QPushButton>("BtComm0")->isEnabled());
    AcceptPicker(f);
    EXPECT_TRUE(f.PickerOpen);
    EXPECT_EQ(f.BgPath[1], home_ + "pics/empty/");
    // The root is taken when it is the user's choice.
    ChangeDrive(f, 0);
    AcceptPicker(f);
    EXPECT_EQ(f.BgPath[1], "/");
}

TEST_F(FolderTreeTest, AFolderThatCannotBeReadIsGreyedAndTheBrowseGoesOn) {
    // Permission bits do not stop root, so the locked folder would be readable and the test would
    // prove nothing.
    if (geteuid() == 0) GTEST_SKIP() << "every folder is readable for root";
    FixtureHome home(home_);
    // The inner folder exists, yet no indicator may appear for it, because the locked folder
    // cannot be listed.
    QDir().mkpath(home_ + "locked/inner");
    QFile::setPermissions(home_ + "locked", QFileDevice::WriteOwner);
    SetupForm& f = Load();
    QTreeWidgetItem* top = OpenOnHome(f);
    QTreeWidgetItem* locked = ChildNamed(top, "locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->flags() & Qt::ItemIsEnabled);
    EXPECT_FALSE(locked->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(locked->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    f.Dir1->expandItem(locked);
    EXPECT_EQ(locked->childCount(), 0);
    f.Dir1->expandItem(ChildNamed(top, "pics"));
    EXPECT_NE(ChildNamed(ChildNamed(top, "pics"), "planes"), nullptr);
    // Read and search rights are needed again before the folder and its inner one can be removed.
    QFile::setPermissions(home_ + "locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
