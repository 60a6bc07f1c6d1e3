// frmSetup: the options dialog. Five drawn tabs PTab(0..4) over the cards PCard(0..4)
// (About, General, Aircraft, Background, World time), the folder and file picker PCard(5),
// and the two wide buttons BTCancel and BTcontinue under the cards.
//
// The dialog is built of Qt widgets; every control carries the object name of its role
// ("HSreduc", "TX1", "PTab3", "RBbackmode3" ...), an element of a control array its index
// after the name. Its working values (the folders, files and filters being edited, the
// picture counts) live in the form record beside the widget pointers.
#pragma once
#include "platform/surface.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QObject;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;
class QTreeWidget;
class QWidget;

struct SetupForm {
    QDialog* Window = nullptr;  // frmSetup itself

    // ---- Dialog state ----
    QString TabCaptions[5];
    int16_t CurrentTab = 0;
    bool PickerOpen = false;    // tab clicks are ignored while the picker card is up
    int16_t PickerKind = 1;     // 1 backgrounds, 2 aircraft
    int16_t PickerIndex = 1;    // 1 main folder, 2 second folder
    // Index 1 main, 2 second source; index 0 is not used.
    QString BgPath[3], BgFile[3], BgFilter[3];
    QString AcPath[3], AcFile[3], AcFilter[3];
    int16_t BgFileCount = 0;    // 0: not counted
    int16_t AcFileCount = 0;
    bool FontsLoaded = false;
    bool Closed = false;        // a button has unloaded the dialog
    int Busy = 0;               // > 0 while a long operation runs: input is held back

    // ---- Frame ----
    QLabel* PTab[5] = {};
    QWidget* PCard[6] = {};
    QLabel* CardFrame[6] = {};  // the drawn 3-D frame behind each card's controls
    QPushButton* BTCancel = nullptr;
    QPushButton* BTcontinue = nullptr;

    // ---- Card 0: About ----
    QLabel* PAbout = nullptr;   // white picture with the emblem
    QLabel* PBack = nullptr;    // the rising picture inside PAbout
    QLabel* AboutIcon = nullptr;
    QRadioButton* RBlang[3] = {};
    QLabel* LAbout[4] = {};
    QTimer* Timer1 = nullptr;   // 5 ms, raises PBack while the About card is in front
    int PBackTop = 0;           // PBack.Top in pixels of PAbout

    // ---- Card 1: General ----
    QLabel* Label2 = nullptr;
    QRadioButton* RBAssociate[3] = {};
    QLabel* LSound = nullptr;
    QRadioButton* RBSound[2] = {};
    QLabel* LBName = nullptr;
    QComboBox* CSBName = nullptr;
    QPushButton* BtFonts = nullptr;
    QLabel* LFonts = nullptr;          // names the font list, for the eye and for a screen reader
    QComboBox* CBFonts = nullptr;

    // ---- Card 2: Aircraft ----
    QLineEdit* TActAC[3] = {};      // 1 (read only) and 2
    QPushButton* BTpaircraft[3] = {};
    QLabel* Label4 = nullptr;
    QRadioButton* RBlivery[3] = {}; // 1 specific, 2 random change
    QLineEdit* TACSpec = nullptr;
    QLabel* LNrImages[3] = {};      // 1 on the Background card, 2 on the Aircraft card
    QCheckBox* CHScaleAc = nullptr;
    QLabel* Label1 = nullptr;       // "Speed:  Slow"; a click calibrates the speed
    QScrollBar* HSreduc = nullptr;  // 50 at the left .. 0 at the right
    QLabel* Label5 = nullptr;
    QLabel* LActSpeed = nullptr;
    QLineEdit* TSpeedReduce = nullptr;
    QLabel* LSpeedReduce = nullptr;
    QCheckBox* ChTimer = nullptr;

    // ---- Card 3: Background ----
    QLineEdit* TActBG[3] = {};
    QPushButton* BTimage[3] = {};
    QLabel* Label3 = nullptr;
    QRadioButton* RBbackmode[4] = {};  // 0 logo only, 1 specific image, 3 random change
    QLineEdit* TBgSpec = nullptr;
    QLabel* LCp0 = nullptr;
    QLabel* LCp1 = nullptr;
    QScrollBar* HSCp = nullptr;        // 21 (never) at the left .. 1 (always) at the right
    QLabel* LCp2 = nullptr;
    QComboBox* CBCockpit = nullptr;
    QCheckBox* CHStretch = nullptr;
    QCheckBox* CHSubfolders = nullptr;   // Settings.IncludeSubfolders
    QCheckBox* CHSmooth = nullptr;       // Settings.SmoothPictures
    QLabel* LProportions = nullptr;
    QComboBox* CBProportions = nullptr;  // Settings.KeepProportions 0..2

    // ---- Card 4: World time ----
    QLabel* Lab[10] = {};
    QComboBox* CBName = nullptr;       // the location list; its text names slot 0
    QLineEdit* TX[7] = {};             // 1 latitude .. 6 to-date
    QLabel* Lfreq1 = nullptr;
    QScrollBar* HSFreq = nullptr;      // 11 (never) at the left .. 1 (always) at the right
    QLabel* LFreq2 = nullptr;
    QCheckBox* CHEMap[2] = {};
    QString AcceptedPlace;             // the place Enter took in CBName, while it stands

    // ---- Card 5: the picker ----
    QLabel* LDrive = nullptr;
    QComboBox* Drive1 = nullptr;
    QTreeWidget* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QLineEdit* TXfile = nullptr;
    QLabel* LPath = nullptr;
    QLineEdit* TXpath = nullptr;       // a folder typed or pasted ("~" is home); Enter goes there
    QLabel* LFilt = nullptr;
    QLabel* LFold = nullptr;
    QLabel* LNrFiles = nullptr;
    QPushButton* BtComm[2] = {};       // 0 OK, 1 Cancel
    QString Dir1Path;                  // the folder Dir1 shows, with its closing "/"
    QString Dir1Root;                  // the root of the drive Dir1 shows
    QString File1Pattern;
    QStringList DriveRoots;            // Drive1's entries, each with its closing "/"
    QString LastFolder;                // the folder last taken by the picker, of either kind

    // What the running show had before the dialog rebuilt the cockpit list from its own
    // folder texts; put back when the dialog closes.
    QStringList SavedCockpitList;
    int16_t SavedCockpitCount = 0;
    QString SavedCockpit;

    QObject* Input = nullptr;          // clicks on the drawn tabs and the clickable labels
    QButtonGroup* FocusGroup = nullptr; // the option group of the control in focus, if any
};

// The dialog while it is loaded, else null.
extern SetupForm* frmSetup;

// ---- Frame and cards ----
// Builds, lays out and fills the dialog (hidden), centred on owner (the screen when null),
// above every window when topmost.
SetupForm* LoadSetupForm(QWidget* owner, bool topmost);
// Destroys the loaded dialog.
void FreeSetupForm();
void DrawTab(SetupForm& f, int index);
void DrawCard(SetupForm& f, int index);
void ClickTab(SetupForm& f, int index);
void AboutTimerTick(SetupForm& f);
void ClickContinue(SetupForm& f);
void ClickCancel(SetupForm& f);
// The check-box state as the options store it: 0 clear, 1 checked, 2 greyed.
int16_t CheckValue(const QCheckBox* box);
void SetCheckValue(QCheckBox* box, int value);
// Holds input back from the dialog (and shows the hourglass) while long work runs.
void BeginBusy(SetupForm& f);
void EndBusy(SetupForm& f);

// ---- Languages ----
void ClickLanguage(SetupForm& f, int index);
// Refreshes the folder texts and counts; with withCaptions non-zero also every caption.
void UpdateLanguage(SetupForm& f, int16_t withCaptions);
// The captions of one language (1..3), without the refresh part.
void SetCaptions(SetupForm& f, int language);
// LFold's title of the picker: "Select 1. Background Path/Image" and its translations.
QString PickerTitle(int16_t kind, int16_t index, int language);
QString FilesWord(int language);  // " Files", " Dateien", " Fichiers"
// The names of the drive list's root file system (0) and home folder (1).
QString DriveWord(int which, int language);
// The tool tip of a folder the picker cannot look into.
QString NoAccessWord(int language);
// The messages when the options cannot be stored, or could not be read when the dialog
// opened: each names the file and the reason.
QString SaveFailedText(int language, const QString& file, const QString& reason);
QString ReadFailedText(int language, const QString& file, const QString& reason);
// Why the text of location field TX(index) is refused.
QString InvalidFieldText(int index, int language);
QString NoSuchFolderText(int language, const QString& folder);
QString CalibrationText(int language);
QString CancelWord(int language);

// ---- Picker ----
void OpenFile(SetupForm& f, int16_t kind, const QString& folder, const QString& pattern,
              const QString& file);
void ClickDefine(SetupForm& f, int16_t kind, int16_t index);  // BTimage(i) / BTpaircraft(i)
// A typed path as a full one: "~" is the home folder, a relative path lies in the current
// folder; a closing "/" is kept. Empty for an empty text.
QString TypedPath(const QString& text);
// The folder (with its closing "/") and filter a typed "2nd" field names: a folder, or a
// folder followed by a pattern with wildcards (the new filter; else `filter` stays). False
// when that folder does not exist; `folder` then names it.
bool ReadSecondField(const QString& text, const QString& filter, QString& folder, QString& newFilter);
// Takes what was typed into the "2nd" fields into the working folders and filters. The
// field whose folder does not exist is returned (nothing of it taken, `missing` names it).
QLineEdit* TakeTypedFolders(SetupForm& f, QString& missing);
void ApplyPickerFilter(SetupForm& f);
// Enter in TXpath: the folder typed is shown in the tree and chosen; a folder that does not
// exist marks the field. Enter again on the folder shown takes it, as OK does.
void EnterTypedFolder(SetupForm& f);
void AcceptPicker(SetupForm& f);
void CancelPicker(SetupForm& f);
void ChangeDrive(SetupForm& f, int driveIndex);
void ChangeFolder(SetupForm& f, const QString& folder);
void RefreshFileList(SetupForm& f);
void RecountPictures(SetupForm& f, int index);
void UpdateMaps(SetupForm& f);
void UpdateCockpits(SetupForm& f);
// Drive1's entries: the root file system, the home folder and mounted removable media.
struct DriveEntry {
    QString Root;   // with its closing "/"
    QString Label;
};
QList<DriveEntry> ListDrives(int language = 1);
// The entry whose root is the longest one that folder lies in (0 when none).
int DriveOfFolder(const QList<DriveEntry>& drives, const QString& folder);

// ---- Speed, font and location controls ----
void UpdateSpeedReadout(SetupForm& f);
void LimitSpeedReduce(SetupForm& f);
void CalibrateSpeed(SetupForm& f);
// The calibration's measuring loop; returns the number of passes it made. goOn, when given,
// is asked with the round under way at the start of each round and every few passes; when
// it says no the loop stops and returns -1.
int64_t CountCalibrationPasses(const std::function<bool(int)>& goOn = {});
// Test switch: the clock of the day the calibration reads, in seconds (null: the real one).
extern double (*CalibrationTimeOfDay)();
void LoadFontList(SetupForm& f);
void ChooseFont(SetupForm& f, int item);
void ShowLocation(SetupForm& f, int item);
// Enter in CBName: a listed place typed by its name is chosen (its fields shown), any other
// name is kept for the reference location with the fields as they are. False when the place
// standing there was already taken by the Enter before.
bool AcceptTypedPlace(SetupForm& f);
// Whether the text of TX(index) is one the show can use: latitude -90..90, longitude
// -180..180, each a plain number; the dates "dd.mm" of a day the month has, or empty.
bool LocationFieldValid(int index, const QString& text);
// Tints TX(index) and says why while its text is not valid.
void MarkLocationField(SetupForm& f, int index);
// The first location field whose text is not valid (each marked on the way), else null.
QLineEdit* FirstInvalidLocationField(SetupForm& f);

// ---- Continue ----
// Copies the controls into Settings, sets ShowRestartPending when a value that needs a new
// show start changed, and stores the options. False when they could not be stored, with
// the reason in `reason`.
bool ApplySetupDialog(SetupForm& f, QString* reason = nullptr);
// A message over the dialog (object name "SetupMessage"), in the dialog's language, that
// does not stop the dialog's own event loop.
void ShowSetupMessage(SetupForm& f, const QString& text);
