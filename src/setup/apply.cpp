// SPDX-License-Identifier: MIT
// Continue: the dialog's controls and working values into Settings, the restart rules, and
// the options stored.
#include "setup/apply.h"

#include "core/numbers.h"
#include "settings/run_mode.h"
#include "settings/settings.h"
#include "setup/controls.h"
#include "setup/dialog_tools.h"
#include "setup/picker.h"
#include "setup/setup_form.h"
#include "worldtime/locations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The state of a map box as a setting; a greyed box (no Europe map to be had) leaves it.
void TakeMapBox(const QCheckBox* box, bool& field) {
    const int16_t v = CheckValue(box);
    if (v != 2) field = v != 0;
}

}  // namespace

bool ApplySetupDialog(SetupForm& f, QString* reason) {
    // 1. The cockpit; the first entry, "all in turn" in the dialog's language, is stored as
    // "Random".
    QString cockpit = f.CBCockpit->currentData().toString().trimmed();
    if (f.CBCockpit->currentIndex() <= 0) cockpit = QStringLiteral("Random");
    if (cockpit != Settings.Cockpit) {
        ShowRestartPending = true;
        Settings.Cockpit = cockpit;
    }
    // 2. The title font; while none of the loaded fonts is chosen the font in use stays.
    if (f.CBFonts->currentIndex() >= 0) Settings.TitleFont = f.CBFonts->currentText();
    // 3 to 7.
    if (f.RBlivery[1]->isChecked()) Settings.Livery = 1;
    else if (f.RBlivery[2]->isChecked()) Settings.Livery = 2;
    for (int i = 0; i < 3; ++i)
        if (f.RBAssociate[i]->isChecked()) Settings.Associate = int16_t(i);
    for (int i = 0; i < 3; ++i)
        if (f.RBlang[i]->isChecked()) Settings.Language = int16_t(i + 1);
    for (int i : {0, 1, 3})
        if (f.RBbackmode[i]->isChecked()) Settings.BackMode = int16_t(i);
    Settings.PlaySound = f.RBSound[0]->isChecked();
    // 8. A second folder typed or emptied (checked before: it exists).
    QString missing;
    TakeTypedFolders(f, missing);
    // 9 to 11: compared before 12 to 14 change the fields.
    if (f.AcFilter[1] != Settings.AircraftFilter || f.AcFilter[2] != Settings.SecondAcFilter ||
        f.BgFilter[1] != Settings.BackImageFilter || f.BgFilter[2] != Settings.SecondBgFilter)
        ShowRestartPending = true;
    if (f.BgPath[1] != Settings.BackFolder || Settings.BackFolder + f.BgFile[1] != Settings.BackImage ||
        f.BgPath[2] != Settings.SecondBgPath)
        ShowRestartPending = true;
    if (f.AcPath[1] != Settings.AircraftFolder || Settings.AircraftFolder + f.AcFile[1] != Settings.Aircraft ||
        f.AcPath[2] != Settings.SecondAcPath)
        ShowRestartPending = true;
    // 12 to 14.
    Settings.AircraftFilter = f.AcFilter[1];
    Settings.SecondAcFilter = f.AcFilter[2];
    Settings.BackImageFilter = f.BgFilter[1];
    Settings.SecondBgFilter = f.BgFilter[2];
    Settings.BackFolder = f.BgPath[1];
    Settings.BackImage = Settings.BackFolder + f.BgFile[1];
    Settings.SecondBgPath = f.BgPath[2];
    Settings.AircraftFolder = f.AcPath[1];
    Settings.Aircraft = Settings.AircraftFolder + f.AcFile[1];
    Settings.SecondAcPath = f.AcPath[2];
    // 15, 16. The reduction field is held to its range as when it loses the focus.
    Settings.Speed = int16_t(f.HSreduc->value());
    LimitSpeedReduce(f);
    const float reduce = ReadSingle(f.TSpeedReduce->text());
    if (reduce != Settings.SpeedReduce) ShowRestartPending = true;
    Settings.SpeedReduce = reduce;
    // 17 to 20.
    if (f.CSBName->currentIndex() >= 0) Settings.ShowBackName = int16_t(f.CSBName->currentIndex());
    TakeMapBox(f.CHEMap[0], Settings.ShowEMap);
    TakeMapBox(f.CHEMap[1], Settings.EMapDayNight);
    Settings.StretchToFit = CheckValue(f.CHStretch) != 0;
    // Sub-folders change what the lists hold: they are built again at the next start.
    if ((CheckValue(f.CHSubfolders) != 0) != Settings.IncludeSubfolders) ShowRestartPending = true;
    Settings.IncludeSubfolders = CheckValue(f.CHSubfolders) != 0;
    Settings.SmoothPictures = CheckValue(f.CHSmooth) != 0;
    if (f.CBProportions->currentIndex() >= 0) Settings.KeepProportions = int16_t(f.CBProportions->currentIndex());
    Settings.ScaleAircraft = CheckValue(f.CHScaleAc) != 0;
    Settings.UseTimer = CheckValue(f.ChTimer);
    // 21 to 24: the reference location, slot 0.
    LocationRecord& reference = LocationTable[0];
    reference.Latitude = ReadSingle(f.TX[1]->text());
    reference.Longitude = ReadSingle(f.TX[2]->text());
    SetName(reference, f.CBName->currentText());
    reference.StandardOffset = ReadSingle(f.TX[3]->text());
    reference.DaylightOffset = ReadSingle(f.TX[4]->text());
    SetDaylightWindow(reference, f.TX[5]->text(), f.TX[6]->text());
    // 25.
    const int16_t wt = int16_t(f.HSFreq->value()), cp = int16_t(f.HSCp->value());
    if (wt != Settings.WTFrequency || cp != Settings.CPFrequency) ShowRestartPending = true;
    Settings.WTFrequency = wt;
    Settings.CPFrequency = cp;
    // 26.
    return SaveSettings(reason);
}
