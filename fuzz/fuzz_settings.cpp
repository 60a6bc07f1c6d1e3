// Every key of the section "Options" with arbitrary text, through LoadSettings. The first
// byte picks the form: even, the rest are the values of the keys in order, one per line;
// odd, the rest is the store file itself, as a hand-edited file may be. The limits the
// loader applies hold afterwards, and a save and a fresh load give the same record back.
#include "support.h"

#include "platform/store.h"
#include "settings/location_store.h"
#include "settings/settings.h"
#include "worldtime/locations.h"

#include <QFile>
#include <QSettings>

namespace {

const char* const kKeys[] = {"Language",     "BackMode",    "BackImage",    "BackImageFilter",
                             "2ndBGPath",    "2ndBGFilter", "ShowBackName", "Cockpit",
                             "CPFrequency",  "StretchToFit", "ScaleAircraft", "Livery",
                             "Aircraft",     "AircraftFilter", "2ndAcPath", "2ndAcFilter",
                             "Speed",        "SpeedReduce", "UseTimer",     "Associate",
                             "PlaySound",    "TitleFont",   "WTimeName",    "WTimeLoc",
                             "WTimeDat",     "WTFrequency", "ShowEMap",     "EMapDayNight",
                             "EveryScreen"};

bool SameRecord(const SettingsRecord& a, const SettingsRecord& b) {
    return a.Language == b.Language && a.BackMode == b.BackMode && a.BackImage == b.BackImage &&
           a.BackImageFilter == b.BackImageFilter && a.SecondBgPath == b.SecondBgPath &&
           a.SecondBgFilter == b.SecondBgFilter && a.ShowBackName == b.ShowBackName &&
           a.Cockpit == b.Cockpit && a.CPFrequency == b.CPFrequency &&
           a.StretchToFit == b.StretchToFit && a.ScaleAircraft == b.ScaleAircraft &&
           a.Livery == b.Livery && a.Aircraft == b.Aircraft && a.AircraftFilter == b.AircraftFilter &&
           a.SecondAcPath == b.SecondAcPath && a.SecondAcFilter == b.SecondAcFilter &&
           a.Speed == b.Speed && a.SpeedReduce == b.SpeedReduce && a.UseTimer == b.UseTimer &&
           a.Associate == b.Associate && a.PlaySound == b.PlaySound && a.TitleFont == b.TitleFont &&
           a.WTFrequency == b.WTFrequency && a.ShowEMap == b.ShowEMap &&
           a.EMapDayNight == b.EMapDayNight && a.EveryScreen == b.EveryScreen && a.BackFolder == b.BackFolder &&
           a.AircraftFolder == b.AircraftFolder && a.TempFolder == b.TempFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    static const bool ready = [] {
        SetDefaultReferenceLocation();
        LoadBuiltInLocations();
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const QString file = SettingsStoreFile(QString::fromLatin1(kSettingsApplication));
    QFile::remove(file);
    if (data[0] & 1) {
        FuzzWrite(QStringLiteral("store.ini"), data + 1, size - 1);
        QFile::remove(file);
        QFile::copy(FuzzFolder() + QStringLiteral("store.ini"), file);
    } else {
        const QStringList values = FuzzTexts(data + 1, size - 1, '\n');
        QSettings store(file, QSettings::IniFormat);
        store.beginGroup(QString::fromLatin1(kSettingsSection));
        for (qsizetype i = 0; i < values.size() && i < qsizetype(std::size(kKeys)); ++i)
            store.setValue(QString::fromLatin1(kKeys[i]), values[i]);
        store.endGroup();
        store.sync();
    }

    Settings = SettingsRecord();
    LoadSettings();
    const SettingsRecord& s = Settings;
    FuzzCheck(s.Language >= 1 && s.Language <= 3, "the language is 1..3");
    FuzzCheck(s.WTFrequency >= 1 && s.WTFrequency <= 11, "the world-time frequency is 1..11");
    FuzzCheck(s.CPFrequency != 0, "a cockpit frequency of 0 means never");
    FuzzCheck(s.SpeedReduce >= 0.01f && s.SpeedReduce <= 10000.0f, "the speed reduction is limited");
    FuzzCheck(s.ShowBackName >= 0, "the title mode is not negative");
    FuzzCheck(s.Livery >= 1 && s.Livery <= 2, "the livery mode is 1..2");
    FuzzCheck(s.Associate >= 0 && s.Associate <= 2, "the association is 0..2");
    FuzzCheck(s.UseTimer >= 0 && s.UseTimer <= 2, "the timer state is 0..2");
    FuzzCheck(s.BackMode == 0 || s.BackMode == 1 || s.BackMode == 3, "the background mode is 0, 1 or 3");
    FuzzCheck(!s.BackImageFilter.isEmpty() && !s.SecondBgFilter.isEmpty(), "background filters are never empty");
    FuzzCheck(s.TempFolder.endsWith(QLatin1Char('/')), "the temporary folder ends with /");
    FuzzCheck(s.BackFolder.isEmpty() || s.BackFolder.endsWith(QLatin1Char('/')), "folders end with /");
    FuzzCheck(LocationTable[0].Name.size() == kNameWidth, "the reference name keeps its width");

    const SettingsRecord loaded = Settings;
    SaveSettings();
    Settings = SettingsRecord();
    LoadSettings();
    FuzzCheck(SameRecord(loaded, Settings), "a saved record loads back the same");
    return 0;
}
