// SPDX-License-Identifier: MIT
// Single controls of the Aircraft, General and World-time cards: the speed bar's readout,
// the additional speed reduction, the speed calibration, the title-font chooser and the
// location chooser.
#include "setup/controls.h"

#include "core/numbers.h"
#include "effects/pacing.h"
#include "platform/system.h"
#include "settings/settings.h"
#include "setup/dialog_tools.h"
#include "setup/language.h"
#include "setup/setup_form.h"
#include "worldtime/locations.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QCoreApplication>
#include <QDateTime>
#include <QProgressDialog>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cmath>

double (*CalibrationTimeOfDay)() = nullptr;

namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

constexpr int kCalibrationRounds = 10;
constexpr double kCalibrationRoundSeconds = 0.5;
// One pass of the measuring loop (a tangent and a look at the clock) took about this long
// on the machines the default speed of 20 was set on: some 40000 passes in the ten rounds,
// which last 9 to 10 seconds. The pacing of the transitions gives every pass this cost, so a
// faster processor measures the same and keeps the speed near 20; only a slower one counts
// fewer passes and gets a faster setting.
constexpr double kCalibrationPassMicroseconds = 237.5;

volatile double TangentSink = 0;

// Seconds since local midnight, to the microsecond. A clock of whole milliseconds would often
// end a round on exactly x.500 s; half of those round down to x, so the next round would end
// at once and the ten rounds collapse into one or two.
double ClockOfTheDay() {
    using namespace std::chrono;
    const double epoch = duration<double>(system_clock::now().time_since_epoch()).count();
    const double local = epoch + QDateTime::currentDateTime().offsetFromUtc();
    return std::fmod(local, double(kSecondsPerDay));
}

double TimeOfDaySeconds() { return CalibrationTimeOfDay ? CalibrationTimeOfDay() : ClockOfTheDay(); }

// Seconds since `start` on the clock of the day, across midnight as well.
double SecondsSince(double start) {
    double elapsed = TimeOfDaySeconds() - start;
    if (elapsed < -kSecondsPerDay / 2.0) elapsed += kSecondsPerDay;
    return elapsed;
}

}  // namespace

void UpdateSpeedReadout(SetupForm& f) {
    f.LActSpeed->setText(BlankSignedText(float(50 - f.HSreduc->value())) + QLatin1Char('/'));
}

void LimitSpeedReduce(SetupForm& f) {
    const double value = ReadNumber(f.TSpeedReduce->text());
    if (value < 0.01) f.TSpeedReduce->setText(QStringLiteral("0.01"));
    else if (value > 10000) f.TSpeedReduce->setText(QStringLiteral("10000"));
}

int64_t CountCalibrationPasses(const std::function<bool(int)>& goOn) {
    // About every 60 ms of passes the caller may show the round and stop the measuring.
    constexpr int64_t kPassesBetweenLooks = 256;
    int64_t k = 0;
    for (int round = 0; round < kCalibrationRounds; ++round) {
        if (goOn && !goOn(round)) return -1;
        const double start = RoundHalfEven(TimeOfDaySeconds());
        do {
            ++k;
            TangentSink = std::tan(double(k));
            if (!PaceWork(1, kCalibrationPassMicroseconds)) return k;
            if (goOn && k % kPassesBetweenLooks == 0 && !goOn(round)) return -1;
        } while (SecondsSince(start) < kCalibrationRoundSeconds);
    }
    return k;
}

void CalibrateSpeed(SetupForm& f) {
    if (f.Busy > 0) return;
    BeginBusy(f);
    // The rounds show as they pass; Escape or the button stops them, the speed stays.
    QProgressDialog progress(CalibrationText(Settings.Language), CancelWord(Settings.Language), 0, kCalibrationRounds,
                             f.Window);
    progress.setObjectName(QStringLiteral("Calibration"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setValue(0);
    progress.show();
    PaceRestart();
    const int64_t k = CountCalibrationPasses([&progress](int round) {
        if (progress.value() != round) progress.setValue(round);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.hide();
    if (k >= 0) Settings.Speed = RoundToInt16(double(k) / 2000.0);
    EndBusy(f);
    if (k >= 0) f.HSreduc->setValue(std::clamp<int>(Settings.Speed, 0, 50));
}

void LoadFontList(SetupForm& f) {
    if (f.FontsLoaded) return;
    BeginBusy(f);
    f.CBFonts->clear();
    f.CBFonts->addItems(SystemFontFamilies());
    // A title font the screen does not offer stays in force (and shows as the list's text)
    // until another one is chosen.
    f.CBFonts->setCurrentIndex(-1);
    f.CBFonts->setPlaceholderText(Settings.TitleFont);
    for (int i = 0; i < f.CBFonts->count(); ++i)
        if (f.CBFonts->itemText(i) == Settings.TitleFont) f.CBFonts->setCurrentIndex(i);
    EndBusy(f);
    f.BtFonts->setEnabled(false);
    f.CBFonts->setEnabled(true);
    f.FontsLoaded = true;
}

void ChooseFont(SetupForm& f, int item) {
    if (item < 0 || item >= f.CBFonts->count()) return;
    const QString family = ResolveFontFamily(f.CBFonts->itemText(item));
    if (family.isEmpty()) return;
    QFont font = f.LBName->font();
    font.setFamily(family);
    f.LBName->setFont(font);
}

namespace {

// A number as the fields show it ("-12.5", " .5", "+3"), with nothing else around it.
bool IsPlainNumber(const QString& text, double& value) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(text).hasMatch()) return false;
    value = ReadNumber(text);
    return true;
}

// "dd.mm", a day the month has (29.02 included), or nothing at all: no daylight saving. A
// year after it ("26.10.2024") is allowed and left out, as the stored day has no year.
bool IsDayOfYear(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    static const QRegularExpression date(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})(\\.\\d{2,4})?$"));
    const QRegularExpressionMatch m = date.match(t);
    if (!m.hasMatch()) return false;
    const int day = m.captured(1).toInt(), month = m.captured(2).toInt();
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

}  // namespace

bool LocationFieldValid(int index, const QString& text) {
    double v = 0;
    switch (index) {
        case 1: return IsPlainNumber(text, v) && v >= -90 && v <= 90;
        case 2: return IsPlainNumber(text, v) && v >= -180 && v <= 180;
        case 5:
        case 6: return IsDayOfYear(text);
        default: return true;
    }
}

void MarkLocationField(SetupForm& f, int index) {
    QLineEdit* field = f.TX[index];
    const bool valid = LocationFieldValid(index, field->text());
    if (field->property("invalid").toBool() == !valid) return;
    field->setProperty("invalid", !valid);
    // A tinted field, and words for those who cannot see the tint.
    QPalette p = field->parentWidget()->palette();
    if (!valid) p.setColor(QPalette::Base, QColor(255, 210, 210));
    field->setPalette(p);
    field->setAccessibleDescription(valid ? QString() : InvalidFieldText(index, Settings.Language));
    field->setToolTip(valid ? QString() : InvalidFieldText(index, Settings.Language));
}

QLineEdit* FirstInvalidLocationField(SetupForm& f) {
    for (int i = 1; i <= 6; ++i) {
        MarkLocationField(f, i);
        if (!LocationFieldValid(i, f.TX[i]->text())) return f.TX[i];
    }
    return nullptr;
}

bool AcceptTypedPlace(SetupForm& f) {
    const QString typed = f.CBName->currentText();
    if (!f.AcceptedPlace.isNull() && typed == f.AcceptedPlace) return false;
    // Names are kept padded to their width: compared without the blanks, in any letter case.
    int listed = -1;
    for (int i = 0; i < f.CBName->count() && listed < 0 && !typed.trimmed().isEmpty(); ++i)
        if (f.CBName->itemText(i).trimmed().compare(typed.trimmed(), Qt::CaseInsensitive) == 0) listed = i;
    if (listed >= 0) {
        f.CBName->setCurrentIndex(listed);
        ShowLocation(f, listed);
    }
    f.AcceptedPlace = f.CBName->currentText();
    f.CBName->lineEdit()->selectAll();
    return true;
}

void ShowLocation(SetupForm& f, int item) {
    if (item < 0 || item >= kLocationSlots) return;
    const LocationRecord& r = LocationTable[item];
    f.TX[1]->setText(BlankSignedText(r.Latitude, true));
    f.TX[2]->setText(BlankSignedText(r.Longitude, true));
    f.TX[3]->setText(BlankSignedText(r.StandardOffset, true));
    f.TX[4]->setText(BlankSignedText(r.DaylightOffset, true));
    f.TX[5]->setText(r.DaylightFrom);
    f.TX[6]->setText(r.DaylightTo);
    for (int i = 1; i <= 6; ++i) MarkLocationField(f, i);
}
