// SPDX-License-Identifier: MIT
// frmSetup: the options dialog. Five drawn tabs PTab(0..4) over the cards PCard(0..4)
// (About, General, Aircraft, Background, World time), the folder and file picker PCard(5),
// and the two wide buttons BTCancel and BTcontinue under the cards.
//
// The dialog is built of Qt widgets; every control carries the object name of its role
// ("HSreduc", "TX1", "PTab3", "RBbackmode3" ...), an element of a control array its index
// after the name. Its working values (the folders, files and filters being edited, the
// picture counts) live in the form record beside the widget pointers.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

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
