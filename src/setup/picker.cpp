// SPDX-License-Identifier: MIT
// The folder and file picker card PCard(5): a drive list (the root file system, the home
// folder and mounted removable media), the folder tree of the chosen drive, read folder by
// folder as the user opens them, and the files of the chosen folder that match the
// ";"-separated filter. Also the picture counters, the check for the detailed Europe map and
// the cockpit list, which follow the folders.
#include "setup/picker.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "media/catalogue.h"
#include "platform/files.h"
#include "platform/list_names.h"
#include "settings/settings.h"
#include "setup/card_kit.h"
#include "setup/dialog_tools.h"
#include "setup/language.h"
#include "setup/setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <vector>

namespace {

const QString kDefaultBackgroundFilter = QStringLiteral("*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif");
const QString kDefaultAircraftFilter = QStringLiteral("*.ax*");
const QString kMapFilePattern = QStringLiteral("*.MAP;*.MA_");

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// Tints the path field while it names no folder that can be shown.
void MarkPathField(SetupForm& f, bool valid) {
    QPalette p = f.TXpath->parentWidget()->palette();
    if (!valid) p.setColor(QPalette::Base, QColor(255, 210, 210));
    f.TXpath->setPalette(p);
    f.TXpath->setToolTip(valid ? QString() : NoSuchFolderText(Settings.Language, TypedPath(f.TXpath->text())));
    f.TXpath->setAccessibleDescription(f.TXpath->toolTip());
}

void SetButtonsEnabled(SetupForm& f, bool on) {
    f.BTCancel->setEnabled(on);
    f.BTcontinue->setEnabled(on);
}

// The picker goes and the card it covered comes back, with the focus on the button that
// opened the picker.
void ClosePicker(SetupForm& f) {
    SetButtonsEnabled(f, true);
    f.PickerOpen = false;
    f.PCard[5]->hide();
    f.PCard[f.CurrentTab]->show();
    QPushButton* opener = f.PickerKind == 1 ? f.BTimage[f.PickerIndex] : f.BTpaircraft[f.PickerIndex];
    if (opener && opener->isVisible()) opener->setFocus(Qt::OtherFocusReason);
}

QString FilesCountText(const SetupForm& f, const QString& word) {
    return BlankSignedText(int16_t(std::min(f.File1->count(), 32767))) + word;
}

// Tree items carry their folder, with its closing "/", and whether they were looked into.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFilledRole = Qt::UserRole + 1;

// True when the folder holds at least one folder that is not hidden. Stops at the first.
bool HasSubFolder(const QString& path) {
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot);
    return it.hasNext();
}

bool CanBrowse(const QString& path) {
    const QFileInfo info(path);
    return info.isReadable() && info.isExecutable();
}

// A folder of the tree. It shows an expander exactly when it has sub-folders; their items
// are made only when it is opened, so a large tree opens at once. A folder that cannot be
// read is shown greyed, with a word why, and can be neither opened nor chosen.
QTreeWidgetItem* MakeFolderItem(const QString& name, const QString& path) {
    auto* item = new QTreeWidgetItem(QStringList{name});
    item->setData(0, kPathRole, path);
    if (!CanBrowse(path)) {
        item->setFlags(Qt::NoItemFlags);
        item->setToolTip(0, NoAccessWord(Settings.Language));
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
        return item;
    }
    item->setChildIndicatorPolicy(HasSubFolder(path) ? QTreeWidgetItem::ShowIndicator
                                                     : QTreeWidgetItem::DontShowIndicator);
    return item;
}

// Makes the items of a folder's sub-folders, once.
void FillFolderItem(QTreeWidgetItem* item) {
    if (item->data(0, kFilledRole).toBool() || !(item->flags() & Qt::ItemIsEnabled)) return;
    item->setData(0, kFilledRole, true);
    const QString path = item->data(0, kPathRole).toString();
    for (const QString& name : ListFolder(path, QStringLiteral("*"), true))
        if (IsFolder(path + name)) item->addChild(MakeFolderItem(name, path + name + QLatin1Char('/')));
    // The folder may have changed since the expander was shown.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// Dir1 shows the tree of the drive whose root is `root`; nothing is chosen in it yet.
void ShowDriveTree(SetupForm& f, const QString& root) {
    const QSignalBlocker quiet(f.Dir1);
    f.Dir1->clear();
    f.Dir1Root = root;
    QTreeWidgetItem* top = MakeFolderItem(root, root);
    f.Dir1->addTopLevelItem(top);
    FillFolderItem(top);
    top->setExpanded(true);
}

// Opens the tree down to `folder` (below the drive root) and chooses it. False when the
// folder is not on the drive shown or does not exist.
bool ShowFolderInTree(SetupForm& f, const QString& folder) {
    if (folder.isEmpty()) return false;
    QString target = WithSlash(ResolvePath(folder));
    if (!IsFolder(target) || !target.startsWith(f.Dir1Root) || f.Dir1->topLevelItemCount() == 0) return false;
    QTreeWidgetItem* item = f.Dir1->topLevelItem(0);
    const QStringList parts = target.mid(f.Dir1Root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        FillFolderItem(item);
        item->setExpanded(true);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == part) next = item->child(i);
        if (!next) return false;
        item = next;
    }
    f.Dir1->setCurrentItem(item);
    f.Dir1->scrollToItem(item);
    if (f.Dir1Path != target) ChangeFolder(f, target);
    return true;
}

// Drive1 shows the drive; when it is another one, Dir1 moves to its root.
void SelectDrive(SetupForm& f, int index) {
    if (index < 0 || index >= f.DriveRoots.size()) return;
    {
        const QSignalBlocker quiet(f.Drive1);
        f.Drive1->setCurrentIndex(index);
    }
    if (f.Dir1Root != f.DriveRoots[index]) ChangeDrive(f, index);
}

// The entry of Drive1 that folder lies on.
int DriveIndexOf(const SetupForm& f, const QString& folder) {
    QList<DriveEntry> drives;
    for (const QString& root : f.DriveRoots) drives.append({root, {}});
    return DriveOfFolder(drives, folder);
}

void FillDriveList(SetupForm& f) {
    const QSignalBlocker quiet(f.Drive1);
    f.Drive1->clear();
    f.DriveRoots.clear();
    for (const DriveEntry& d : ListDrives(Settings.Language)) {
        f.Drive1->addItem(d.Label.isEmpty() ? d.Root : d.Label + QStringLiteral("   ") + d.Root);
        f.DriveRoots << d.Root;
    }
    if (!f.Dir1Root.isEmpty()) f.Drive1->setCurrentIndex(DriveIndexOf(f, f.Dir1Root));
}

// The pictures of both folders of a pair under their filters, on copies of the folders;
// backgrounds as the show lists them, with their sub-folders when it takes them.
int16_t CountPictures(const QString& path1, const QString& filter1, const QString& path2, const QString& filter2,
                      bool backgrounds) {
    QString folder1 = !path1.isEmpty() && FolderExists(path1) ? path1 : QString();
    QString folder2 = !path2.isEmpty() && FolderExists(path2) ? path2 : QString();
    QStringList entries;
    std::vector<int16_t> counters;
    if (backgrounds) return BuildBackgroundList(folder1, filter1, folder2, filter2, entries, counters);
    return BuildFileList(folder1, filter1, folder2, filter2, entries, counters);
}

}  // namespace

void BuildPickerCard(SetupForm& f, QWidget* card) {
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    f.LFold = MakeLabel(card, QStringLiteral("LFold"));
    QFont bold = f.LFold->font();
    bold.setBold(true);
    f.LFold->setFont(bold);
    v->addWidget(f.LFold);
    f.Drive1 = Make<QComboBox>(card, QStringLiteral("Drive1"));
    f.Drive1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    f.Drive1->setMinimumContentsLength(20);
    f.LDrive = MakeLabel(card, QStringLiteral("LDrive"));
    f.LDrive->setBuddy(f.Drive1);
    auto* drive = Row({f.LDrive}, 0, false);
    drive->addWidget(f.Drive1, 1);
    v->addLayout(drive);
    f.LPath = MakeLabel(card, QStringLiteral("LPath"));
    f.TXpath = MakeField(card, QStringLiteral("TXpath"));
    f.LPath->setBuddy(f.TXpath);
    auto* path = Row({f.LPath}, 0, false);
    path->addWidget(f.TXpath, 1);
    v->addLayout(path);
    f.Dir1 = Make<QTreeWidget>(card, QStringLiteral("Dir1"));
    f.Dir1->setHeaderHidden(true);
    f.Dir1->setColumnCount(1);
    f.Dir1->setMinimumSize(190, 150);
    f.Dir1->setUniformRowHeights(true);
    f.File1 = Make<QListWidget>(card, QStringLiteral("File1"));
    f.File1->setMinimumSize(170, 150);
    auto* lists = new QHBoxLayout;
    lists->addWidget(f.Dir1, 3);
    lists->addWidget(f.File1, 2);
    v->addLayout(lists, 1);
    f.LFilt = MakeLabel(card, QStringLiteral("LFilt"));
    f.TXfile = MakeField(card, QStringLiteral("TXfile"));
    f.LFilt->setBuddy(f.TXfile);
    f.LNrFiles = MakeLabel(card, QStringLiteral("LNrFiles"));
    f.LNrFiles->setMinimumWidth(f.LNrFiles->fontMetrics().horizontalAdvance(QStringLiteral(" 32767 Fichiers ")));
    auto* filter = Row({f.LFilt}, 0, false);
    filter->addWidget(f.TXfile, 1);
    filter->addWidget(f.LNrFiles);
    v->addLayout(filter);
    f.BtComm[0] = MakeButton(card, QStringLiteral("BtComm0"));
    f.BtComm[1] = MakeButton(card, QStringLiteral("BtComm1"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : f.BtComm) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    QObject::connect(f.BtComm[0], &QPushButton::clicked, f.Window, [&f] { AcceptPicker(f); });
    QObject::connect(f.BtComm[1], &QPushButton::clicked, f.Window, [&f] { CancelPicker(f); });
    QObject::connect(f.File1, &QListWidget::itemDoubleClicked, f.Window, [&f] { AcceptPicker(f); });
    QObject::connect(f.TXfile, &QLineEdit::editingFinished, f.Window, [&f] { ApplyPickerFilter(f); });
    QObject::connect(f.Drive1, &QComboBox::activated, f.Window, [&f](int i) { ChangeDrive(f, i); });
    QObject::connect(f.Dir1, &QTreeWidget::itemExpanded, f.Window, FillFolderItem);
    QObject::connect(f.Dir1, &QTreeWidget::currentItemChanged, f.Window, [&f](QTreeWidgetItem* item) {
        if (item && (item->flags() & Qt::ItemIsEnabled)) ChangeFolder(f, item->data(0, kPathRole).toString());
    });
}

QList<DriveEntry> ListDrives(int language) {
    QList<DriveEntry> drives;
    drives.append({QStringLiteral("/"), DriveWord(0, language)});
    const QString home = WithSlash(QDir::homePath());
    if (home != QLatin1String("/")) drives.append({home, DriveWord(1, language)});
    // Removable media and other file systems mounted for the user.
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady()) continue;
        const QString root = WithSlash(v.rootPath());
        if (!root.startsWith(QLatin1String("/media/")) && !root.startsWith(QLatin1String("/run/media/")) &&
            !root.startsWith(QLatin1String("/mnt/")))
            continue;
        bool known = false;
        for (const DriveEntry& d : drives) known = known || d.Root == root;
        if (known) continue;
        QString name = v.displayName();
        if (name.isEmpty() || name == v.rootPath()) name = QDir(root).dirName();
        drives.append({root, name});
    }
    return drives;
}

int DriveOfFolder(const QList<DriveEntry>& drives, const QString& folder) {
    const QString target = WithSlash(folder);
    int best = 0, bestLength = -1;
    for (int i = 0; i < drives.size(); ++i)
        if (target.startsWith(drives[i].Root) && drives[i].Root.size() > bestLength) {
            best = i;
            bestLength = int(drives[i].Root.size());
        }
    return best;
}

QString TypedPath(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return {};
    if (t == QLatin1String("~") || t.startsWith(QLatin1String("~/"))) t = QDir::homePath() + t.mid(1);
    if (!QDir::isAbsolutePath(t)) t = CurrentFolder() + t;
    const bool slash = t.endsWith(QLatin1Char('/'));
    t = QDir::cleanPath(t);
    return slash && t != QLatin1String("/") ? t + QLatin1Char('/') : t;
}

bool ReadSecondField(const QString& text, const QString& filter, QString& folder, QString& newFilter) {
    const QString path = TypedPath(text);
    newFilter = filter;
    if (IsFolder(ResolvePath(path))) {
        folder = WithSlash(ResolvePath(path));
        return true;
    }
    // "folder/pattern": a file part with wildcards is the filter.
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const QString tail = path.mid(cut + 1);
    if (cut >= 0 && (tail.contains(QLatin1Char('*')) || tail.contains(QLatin1Char('?')))) {
        folder = WithSlash(ResolvePath(path.left(cut + 1)));
        newFilter = tail;
        return IsFolder(folder);
    }
    folder = WithSlash(path);
    return false;
}

QLineEdit* TakeTypedFolders(SetupForm& f, QString& missing) {
    struct Pair { QLineEdit* field; QString* path; QString* filter; };
    for (const Pair& p : {Pair{f.TActBG[2], &f.BgPath[2], &f.BgFilter[2]}, Pair{f.TActAC[2], &f.AcPath[2], &f.AcFilter[2]}}) {
        const QString text = p.field->text();
        // What the field showed stays as it is, even a folder missing for the moment; an
        // emptied field drops the second folder.
        if (text == *p.path + *p.filter) continue;
        if (text.trimmed().isEmpty()) {
            p.path->clear();
            continue;
        }
        QString folder, filter;
        if (!ReadSecondField(text, *p.filter, folder, filter)) {
            missing = folder;
            return p.field;
        }
        *p.path = folder;
        *p.filter = filter;
        p.field->setText(folder + filter);
    }
    BuildCockpitList(f.BgPath[1], f.BgPath[2]);
    return nullptr;
}

void ClickDefine(SetupForm& f, int16_t kind, int16_t index) {
    if (f.PickerOpen || index < 1 || index > 2) return;
    f.PickerIndex = index;
    if (kind == 1) OpenFile(f, 1, f.BgPath[index], f.BgFilter[index], f.BgFile[index]);
    else OpenFile(f, 2, f.AcPath[index], f.AcFilter[index], f.AcFile[index]);
}

void OpenFile(SetupForm& f, int16_t kind, const QString& folder, const QString& pattern, const QString& file) {
    SetButtonsEnabled(f, false);
    f.PickerOpen = true;
    f.PickerKind = kind;
    f.TXfile->clear();
    f.LFold->setText(PickerTitle(kind, f.PickerIndex, Settings.Language));
    f.PCard[5]->setAccessibleName(f.LFold->text());

    // The tree is read afresh at every opening: folders made or removed since show as they
    // are now.
    {
        const QSignalBlocker quiet(f.Dir1);
        f.Dir1->clear();
    }
    f.Dir1Root.clear();
    f.Dir1Path.clear();
    FillDriveList(f);
    // The folder in use; without one (or when it is gone) the folder last taken, of either
    // kind; else the current folder.
    QString start = ResolvePath(folder);
    if (folder.isEmpty() || !IsFolder(start)) start = !f.LastFolder.isEmpty() && IsFolder(f.LastFolder) ? f.LastFolder : CurrentFolder();
    SelectDrive(f, DriveIndexOf(f, start));
    ShowFolderInTree(f, start);
    f.File1Pattern = pattern;
    RefreshFileList(f);
    // The file in use is chosen, so that accepting without a new choice keeps it.
    for (int i = 0; i < f.File1->count() && !file.isEmpty(); ++i)
        if (f.File1->item(i)->text().compare(file, Qt::CaseInsensitive) == 0) {
            f.File1->setCurrentRow(i);
            break;
        }
    f.LNrFiles->setText(FilesCountText(f, FilesWord(Settings.Language)));
    f.BtComm[0]->setEnabled(!f.Dir1Path.isEmpty());
    f.TXfile->setText(pattern);
    f.TXpath->setText(f.Dir1Path);
    MarkPathField(f, true);
    // The picker covers the card; only its own controls take the focus while it is open.
    f.PCard[5]->show();
    f.PCard[5]->raise();
    f.PCard[f.CurrentTab]->hide();
    f.Dir1->setFocus(Qt::OtherFocusReason);
}

void EnterTypedFolder(SetupForm& f) {
    if (!f.PickerOpen) return;
    const QString typed = TypedPath(f.TXpath->text());
    if (typed.isEmpty()) return;
    const QString target = WithSlash(ResolvePath(typed));
    if (!f.Dir1Path.isEmpty() && target == f.Dir1Path) {
        AcceptPicker(f);
        return;
    }
    const bool found = IsFolder(target) && CanBrowse(target);
    if (found) {
        SelectDrive(f, DriveIndexOf(f, target));
        // A folder the tree does not list (a hidden one) is still chosen, its files shown.
        if (!ShowFolderInTree(f, target)) ChangeFolder(f, target);
        f.TXpath->setText(f.Dir1Path);
    }
    MarkPathField(f, found && f.Dir1Path == target);
}

void RefreshFileList(SetupForm& f) {
    QString selected;
    if (!f.File1->selectedItems().isEmpty()) selected = f.File1->selectedItems().first()->text();
    f.File1->clear();
    if (!f.Dir1Path.isEmpty()) f.File1->addItems(ListFolder(f.Dir1Path, f.File1Pattern));
    for (int i = 0; i < f.File1->count() && !selected.isEmpty(); ++i)
        if (f.File1->item(i)->text() == selected) f.File1->setCurrentRow(i);
}

void ApplyPickerFilter(SetupForm& f) {
    if (!f.PickerOpen) return;
    QString t = f.TXfile->text();
    if (t.trimmed().isEmpty() || t.trimmed() == QLatin1String("*")) {
        t = f.PickerKind == 1 ? kDefaultBackgroundFilter : kDefaultAircraftFilter;
        f.TXfile->setText(t);
    }
    f.File1Pattern = t;
    RefreshFileList(f);
    f.LNrFiles->setText(FilesCountText(f, FilesWord(Settings.Language)));
}

void ChangeDrive(SetupForm& f, int driveIndex) {
    if (driveIndex < 0 || driveIndex >= f.DriveRoots.size()) return;
    ShowDriveTree(f, f.DriveRoots[driveIndex]);
    f.Dir1Path.clear();
    if (f.Dir1->topLevelItemCount() > 0) f.Dir1->setCurrentItem(f.Dir1->topLevelItem(0));
    if (f.Dir1Path != f.DriveRoots[driveIndex]) ChangeFolder(f, f.DriveRoots[driveIndex]);
}

// The files listed follow the chosen folder, and OK takes only a folder that was chosen.
void ChangeFolder(SetupForm& f, const QString& folder) {
    f.Dir1Path = folder.isEmpty() ? QString() : WithSlash(folder);
    if (f.TXpath) {
        f.TXpath->setText(f.Dir1Path);
        MarkPathField(f, true);
    }
    RefreshFileList(f);
    f.LNrFiles->setText(FilesCountText(f, FilesWord(Settings.Language)));
    f.BtComm[0]->setEnabled(!f.Dir1Path.isEmpty());
}

void AcceptPicker(SetupForm& f) {
    // Only a folder the user has chosen in the tree is taken.
    if (!f.PickerOpen || f.Dir1Path.isEmpty()) return;
    const QString folder = WithSlash(f.Dir1Path);
    // A folder removed while the picker showed it is not taken: the tree is read again.
    if (!IsFolder(folder)) {
        ShowSetupMessage(f, NoSuchFolderText(Settings.Language, folder));
        const QString root = f.Dir1Root;
        {
            const QSignalBlocker quiet(f.Dir1);
            f.Dir1->clear();
        }
        f.Dir1Root.clear();
        SelectDrive(f, DriveIndexOf(f, root));
        return;
    }
    f.LastFolder = folder;
    QString file;
    if (!f.File1->selectedItems().isEmpty()) file = f.File1->selectedItems().first()->text();
    else if (f.File1->count() > 0) file = f.File1->item(0)->text();
    const QString filter = f.TXfile->text();
    const int i = f.PickerIndex;
    if (f.PickerKind == 1) {
        f.BgPath[i] = folder;
        f.BgFilter[i] = filter;
        f.BgFile[i] = file;
        BuildCockpitList(f.BgPath[1], f.BgPath[2]);
        UpdateCockpits(f);
        f.BgFileCount = 0;
        UpdateMaps(f);
    } else {
        f.AcPath[i] = folder;
        f.AcFilter[i] = filter;
        f.AcFile[i] = file;
        f.AcFileCount = 0;
    }
    UpdateLanguage(f, 0);
    ClosePicker(f);
}

void CancelPicker(SetupForm& f) {
    if (f.PickerOpen) ClosePicker(f);
}

void RecountPictures(SetupForm& f, int index) {
    if (index != 1 && index != 2) return;
    BeginBusy(f);
    if (index == 1) f.BgFileCount = CountPictures(f.BgPath[1], f.BgFilter[1], f.BgPath[2], f.BgFilter[2], true);
    else f.AcFileCount = CountPictures(f.AcPath[1], f.AcFilter[1], f.AcPath[2], f.AcFilter[2], false);
    UpdateLanguage(f, 0);
    EndBusy(f);
}

void UpdateMaps(SetupForm& f) {
    // Copies of the folder texts: a folder that is missing for the moment (an unplugged
    // drive, a folder not filled yet) must stay chosen.
    QString folder1 = f.BgPath[1], folder2 = f.BgPath[2];
    QStringList entries;
    std::vector<int16_t> counters;
    const int16_t n = BuildFileList(folder1, kMapFilePattern, folder2, kMapFilePattern, entries, counters);
    for (int i = 1; i <= n && i < entries.size(); ++i)
        if (entries[i].contains(QLatin1String("EUROMAP"))) return;
    SetCheckValue(f.CHEMap[0], 2);
    SetCheckValue(f.CHEMap[1], 2);
}

void UpdateCockpits(SetupForm& f) {
    const QString first = f.CBCockpit->count() > 0 ? f.CBCockpit->itemText(0) : QStringLiteral(" Random");
    f.CBCockpit->clear();
    f.CBCockpit->addItem(first);
    // Shown by file name; the entry itself, marker letter included, is what is stored.
    for (int i = 1; i <= MediaLists.CockpitCount && i < MediaLists.CockpitList.size(); ++i)
        f.CBCockpit->addItem(ShownEntryName(MediaLists.CockpitList[i]), MediaLists.CockpitList[i]);
    f.CBCockpit->setCurrentIndex(0);
    const QString wanted = Settings.Cockpit.trimmed();
    for (int i = 1; i < f.CBCockpit->count(); ++i)
        if (f.CBCockpit->itemData(i).toString().trimmed() == wanted) {
            f.CBCockpit->setCurrentIndex(i);
            break;
        }
    f.CBCockpit->setEnabled(MediaLists.CockpitCount != 0);
}
