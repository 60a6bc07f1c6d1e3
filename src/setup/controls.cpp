// Single controls of the Aircraft, General and World-time cards: the speed bar's readout,
// the additional speed reduction, the speed calibration, the title-font chooser and the
// location chooser.
#include "core/numbers.h"
#include "effects/pacing.h"
#include "platform/system.h"
#include "settings/settings.h"
#include "setup/setup_form.h"
#include "worldtime/locations.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QDateTime>

#include <algorithm>
#include <chrono>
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

int64_t CountCalibrationPasses() {
    int64_t k = 0;
    for (int round = 0; round < kCalibrationRounds; ++round) {
        const double start = RoundHalfEven(TimeOfDaySeconds());
        do {
            ++k;
            TangentSink = std::tan(double(k));
            if (!PaceWork(1, kCalibrationPassMicroseconds)) return k;
        } while (SecondsSince(start) < kCalibrationRoundSeconds);
    }
    return k;
}

void CalibrateSpeed(SetupForm& f) {
    if (f.Busy > 0) return;
    BeginBusy(f);
    PaceRestart();
    const int64_t k = CountCalibrationPasses();
    Settings.Speed = RoundToInt16(double(k) / 2000.0);
    EndBusy(f);
    f.HSreduc->setValue(std::clamp<int>(Settings.Speed, 0, 50));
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

void ShowLocation(SetupForm& f, int item) {
    if (item < 0 || item >= kLocationSlots) return;
    const LocationRecord& r = LocationTable[item];
    f.TX[1]->setText(BlankSignedText(r.Latitude, true));
    f.TX[2]->setText(BlankSignedText(r.Longitude, true));
    f.TX[3]->setText(BlankSignedText(r.StandardOffset, true));
    f.TX[4]->setText(BlankSignedText(r.DaylightOffset, true));
    f.TX[5]->setText(r.DaylightFrom);
    f.TX[6]->setText(r.DaylightTo);
}
