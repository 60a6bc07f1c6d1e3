#include "settings/settings.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "platform/files.h"
#include "platform/host_window.h"
#include "platform/store.h"
#include "settings/location_store.h"
#include "settings/run_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

SettingsRecord Settings;
bool SettingsSaved = true;

namespace {

const QString kLanguageLetters = QStringLiteral("EDF");
const QString kDefaultBackFilter = QStringLiteral("*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif");
const QString kBackgroundsSubFolder = QStringLiteral("backgrounds/");
const QString kAircraftSubFolder = QStringLiteral("aircraft/");

QString WithClosingSlash(const QString& folder) {
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString FolderPart(const QString& path) {
    QString folder, base, extension;
    SplitPath(path, folder, base, extension);
    return folder;
}

QString Stored(const char* key, const QString& defaultText) {
    return GetOption(QString::fromLatin1(key), defaultText);
}
int16_t StoredWhole(const char* key, const char* defaultText) {
    return RoundToInt16(ReadNumber(Stored(key, QString::fromLatin1(defaultText))));
}
// Only these two texts are true; the words "True" and "False" are the defaults, and saving
// writes "-1" or "0".
bool StoredBoolean(const char* key, bool defaultValue) {
    QString text = Stored(key, defaultValue ? QStringLiteral("True") : QStringLiteral("False"));
    return text == QStringLiteral("True") || text == QStringLiteral("-1");
}

// The first reason a write of the save under way failed.
QString SaveFailure;

void Save(const char* key, const QString& text) {
    QString reason;
    if (!SaveOption(QString::fromLatin1(key), text, &reason) && SaveFailure.isEmpty()) SaveFailure = reason;
}
void SaveWhole(const char* key, int64_t v) { Save(key, IntegerText(v)); }
void SaveBoolean(const char* key, bool v) { Save(key, v ? QStringLiteral("-1") : QStringLiteral("0")); }

// The language is the position of the stored text inside "EDF"; an empty text is found at
// the first position, anything not found is English.
int16_t LanguageFromText(const QString& text) {
    qsizetype at = kLanguageLetters.indexOf(text);
    return at < 0 ? 1 : int16_t(at + 1);
}

QString LanguageLetter(int16_t language) {
    return (language >= 1 && language <= 3) ? kLanguageLetters.mid(language - 1, 1) : kLanguageLetters.left(1);
}

// Our private folder inside TMP when it names a folder that exists (and holds something),
// else inside the system temporary folder. Empty when no private folder can be had: then
// packed pictures are not expanded, and everything else works as ever.
QString ChooseTempFolder() {
    QString tmp = EnvironmentText("TMP");
    QString folder = !tmp.isEmpty() && FolderExists(WithClosingSlash(tmp)) ? PrivateTempFolder(tmp) : WindowsFolder();
    return folder.isEmpty() ? QString() : WithClosingSlash(folder);
}

// What "BackImage" / "Aircraft" is while the user has chosen no folder: the sample pack's
// sub-folder when a pack is found, else the current folder. Worked out at every load, so a
// pack that moves or is installed later is still found.
QString DefaultMediaFolder(const QString& sampleSubFolder) {
    QString pack = SampleContentFolder();
    if (!pack.isEmpty()) return pack + sampleSubFolder;
    return WithClosingSlash(CurrentFolder());
}

// A media key stored empty (or absent) means "no folder chosen".
QString StoredMediaPath(const char* key, const QString& sampleSubFolder) {
    QString text = Stored(key, QString());
    return text.isEmpty() ? DefaultMediaFolder(sampleSubFolder) : text;
}
// The default folder is stored as the empty text, never as the folder it is today.
void SaveMediaPath(const char* key, const QString& path, const QString& sampleSubFolder) {
    Save(key, path == DefaultMediaFolder(sampleSubFolder) ? QString() : path);
}

int16_t StoredWholeIn(const char* key, const char* defaultText, int16_t lowest, int16_t highest) {
    return std::clamp(StoredWhole(key, defaultText), lowest, highest);
}

float LimitedSpeedReduce(const QString& text) {
    float v = ReadSingle(text);
    return std::clamp(v, 0.01f, 10000.0f);
}

}  // namespace

QString GetOption(const QString& key, const QString& defaultText) {
    QString runText;
    if (ReadRunOption(key, runText)) return runText;
    return GetSetting(QString::fromLatin1(kSettingsApplication), QString::fromLatin1(kSettingsSection), key,
                      defaultText);
}

bool SaveOption(const QString& key, const QString& text, QString* reason) {
    if (HasRunOption(key)) return true;  // set for this run only: the stored option stays
    return SaveSetting(QString::fromLatin1(kSettingsApplication), QString::fromLatin1(kSettingsSection), key, text,
                       reason);
}

QString SampleContentFolder() {
    QString named = EnvironmentText("VO_SAMPLES");
    if (!named.isEmpty()) {
        if (!named.startsWith(u'/')) named = WithClosingSlash(CurrentFolder()) + named;
        if (FolderExists(named)) return WithClosingSlash(named);
    }
    // An installed program finds the pack beside it (prefix/bin and prefix/share), also when
    // the prefix was chosen at install time or the tree was moved; then where the build put it.
    const QString programFolder = ProgramFolder();
    const qsizetype cut = programFolder.lastIndexOf(u'/');
    if (cut > 0) {
        QString beside = programFolder.left(cut) + QStringLiteral("/share/vesper-orvane/samples/");
        if (FolderExists(beside)) return beside;
    }
    QString installed = QStringLiteral(VO_INSTALL_DATADIR "/samples/");
    if (FolderExists(installed)) return installed;
    return QString();
}

void LoadSettings() {
    SettingsRecord& s = Settings;
    s.TempFolder = ChooseTempFolder();
    BeginSettingsBatch(QString::fromLatin1(kSettingsApplication));
    s.StoreProblem = SettingsStoreProblem(QString::fromLatin1(kSettingsApplication));
    s.FromStore = s.StoreProblem.isEmpty();

    s.Language = LanguageFromText(Stored("Language", QStringLiteral("E")));
    // 2 is no mode: it and anything above are the random background, as the default.
    s.BackMode = StoredWholeIn("BackMode", "3", 0, 3);
    if (s.BackMode == 2) s.BackMode = 3;
    s.BackImage = StoredMediaPath("BackImage", kBackgroundsSubFolder);
    s.BackFolder = FolderPart(s.BackImage);
    s.BackImageFilter = Stored("BackImageFilter", kDefaultBackFilter);
    if (s.BackImageFilter.isEmpty()) s.BackImageFilter = kDefaultBackFilter;
    s.SecondBgPath = Stored("2ndBGPath", QString());
    s.SecondBgFilter = Stored("2ndBGFilter", kDefaultBackFilter);
    if (s.SecondBgFilter.isEmpty()) s.SecondBgFilter = kDefaultBackFilter;
    s.ShowBackName = std::min<int16_t>(RoundToInt16(std::fabs(ReadNumber(Stored("ShowBackName", QStringLiteral("5"))))), 5);
    s.Cockpit = Stored("Cockpit", QStringLiteral("Random"));
    s.CPFrequency = StoredWhole("CPFrequency", "6");
    if (s.CPFrequency == 0) s.CPFrequency = 21;
    s.CPFrequency = std::clamp<int16_t>(s.CPFrequency, 1, 21);
    s.StretchToFit = StoredBoolean("StretchToFit", true);
    s.IncludeSubfolders = StoredBoolean("IncludeSubfolders", true);
    s.KeepProportions = StoredWholeIn("KeepProportions", "1", 0, 2);
    s.SmoothPictures = StoredBoolean("SmoothPictures", true);
    s.ScaleAircraft = StoredBoolean("ScaleAircraft", false);
    s.ScaleAircraftOn = s.ScaleAircraft;
    s.Livery = StoredWholeIn("Livery", "2", 1, 2);
    s.Aircraft = StoredMediaPath("Aircraft", kAircraftSubFolder);
    s.AircraftFolder = FolderPart(s.Aircraft);
    s.AircraftFilter = Stored("AircraftFilter", QStringLiteral("*.ax*"));  // empty stays empty
    s.SecondAcPath = Stored("2ndAcPath", QString());
    s.SecondAcFilter = Stored("2ndAcFilter", QStringLiteral("*.ax*"));
    s.Speed = StoredWholeIn("Speed", "20", 0, 50);
    s.SpeedReduce = LimitedSpeedReduce(Stored("SpeedReduce", QStringLiteral("1")));
    s.UseTimer = StoredWholeIn("UseTimer", "2", 0, 2);
    s.Associate = StoredWholeIn("Associate", "0", 0, 2);
    s.PlaySound = StoredBoolean("PlaySound", false);
    s.SoundOn = s.PlaySound;
    s.TitleFont = Stored("TitleFont", QStringLiteral("Arial"));
    LoadStoredReferenceLocation();
    s.WTFrequency = StoredWholeIn("WTFrequency", "3", 1, 11);
    s.ShowEMap = StoredBoolean("ShowEMap", true);
    s.EMapDayNight = StoredBoolean("EMapDayNight", true);
    s.EveryScreen = StoredBoolean("EveryScreen", true);
    EndSettingsBatch();
    LoadLocationFile();
    ResetClockLocation();
}

bool SaveSettings(QString* reason) {
    const SettingsRecord& s = Settings;
    const QString file = SettingsStoreFile(QString::fromLatin1(kSettingsApplication));
    const auto failed = [&file, reason](const QString& why) {
        std::fprintf(stderr, "vesper-orvane: the options are not stored in %s: %s\n", qPrintable(file),
                     qPrintable(why));
        if (reason) *reason = why;
        return false;
    };
    // A record that was not read from the store holds defaults, not the user's options.
    if (!s.FromStore)
        return failed(s.StoreProblem.isEmpty() ? QStringLiteral("the options were never read from it")
                                               : QStringLiteral("it is not written over, as it could not be read: %1")
                                                     .arg(s.StoreProblem));
    SaveFailure.clear();
    BeginSettingsBatch(QString::fromLatin1(kSettingsApplication));
    Save("Language", LanguageLetter(s.Language));
    SaveWhole("BackMode", s.BackMode);
    SaveMediaPath("BackImage", s.BackImage, kBackgroundsSubFolder);
    Save("BackImageFilter", s.BackImageFilter);
    Save("2ndBGPath", s.SecondBgPath);
    Save("2ndBGFilter", s.SecondBgFilter);
    SaveWhole("ShowBackName", s.ShowBackName);
    Save("Cockpit", s.Cockpit);
    SaveWhole("CPFrequency", s.CPFrequency);
    SaveBoolean("StretchToFit", s.StretchToFit);
    SaveBoolean("IncludeSubfolders", s.IncludeSubfolders);
    SaveWhole("KeepProportions", s.KeepProportions);
    SaveBoolean("SmoothPictures", s.SmoothPictures);
    Save("TitleFont", s.TitleFont);
    SaveBoolean("ScaleAircraft", s.ScaleAircraft);
    SaveWhole("Livery", s.Livery);
    SaveMediaPath("Aircraft", s.Aircraft, kAircraftSubFolder);
    Save("AircraftFilter", s.AircraftFilter);
    Save("2ndAcPath", s.SecondAcPath);
    Save("2ndAcFilter", s.SecondAcFilter);
    SaveWhole("Speed", s.Speed);
    Save("SpeedReduce", ShortestRealText(s.SpeedReduce));
    SaveWhole("UseTimer", s.UseTimer);
    SaveWhole("Associate", s.Associate);
    SaveBoolean("PlaySound", s.PlaySound);
    SaveReferenceLocation();
    SaveWhole("WTFrequency", s.WTFrequency);
    SaveBoolean("ShowEMap", s.ShowEMap);
    SaveBoolean("EMapDayNight", s.EMapDayNight);
    SaveBoolean("EveryScreen", s.EveryScreen);
    QString why;
    if (!EndSettingsBatch(&why) && SaveFailure.isEmpty()) SaveFailure = why;
    if (!SaveFailure.isEmpty()) return failed(SaveFailure);
    SettingsSaved = true;
    return true;
}
