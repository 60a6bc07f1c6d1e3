// SPDX-License-Identifier: MIT
#include "settings/settings.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "platform/application.h"
#include "platform/files.h"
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

// A whole number as the key says: its sign dropped or not, 0 meaning what it means, held to
// its range.
int16_t LoadedWhole(const SettingKey& k) {
    const double read = ReadNumber(Stored(k.Name, QString::fromLatin1(k.Default)));
    int16_t v = RoundToInt16(k.DropSign ? std::fabs(read) : read);
    if (v == 0 && k.ZeroIs != 0) v = k.ZeroIs;
    return std::clamp<int16_t>(v, int16_t(k.Low), int16_t(k.High));
}

void LoadKey(SettingsRecord& s, const SettingKey& k) {
    const QString fallback = QString::fromLatin1(k.Default);
    switch (k.Kind) {
        case SettingKind::Letter: s.*k.Whole = LanguageFromText(Stored(k.Name, fallback)); break;
        case SettingKind::Whole: s.*k.Whole = LoadedWhole(k); break;
        case SettingKind::Boolean: s.*k.Flag = StoredBoolean(k.Name, fallback == QLatin1String("True")); break;
        case SettingKind::Real:
            s.*k.Real = std::clamp(ReadSingle(Stored(k.Name, fallback)), float(k.Low), float(k.High));
            break;
        case SettingKind::Text: s.*k.Text = Stored(k.Name, fallback); break;
        case SettingKind::Filter: {
            const QString text = Stored(k.Name, fallback);
            s.*k.Text = text.isEmpty() ? fallback : text;
            break;
        }
        case SettingKind::MediaPath: s.*k.Text = StoredMediaPath(k.Name, fallback); break;
        case SettingKind::Location: break;  // the three keys are read together
    }
}

void SaveKey(const SettingsRecord& s, const SettingKey& k) {
    switch (k.Kind) {
        case SettingKind::Letter: Save(k.Name, LanguageLetter(s.*k.Whole)); break;
        case SettingKind::Whole: SaveWhole(k.Name, s.*k.Whole); break;
        case SettingKind::Boolean: SaveBoolean(k.Name, s.*k.Flag); break;
        case SettingKind::Real: Save(k.Name, ShortestRealText(s.*k.Real)); break;
        case SettingKind::Text:
        case SettingKind::Filter: Save(k.Name, s.*k.Text); break;
        case SettingKind::MediaPath: SaveMediaPath(k.Name, s.*k.Text, QString::fromLatin1(k.Default)); break;
        case SettingKind::Location: break;  // the three keys are written together
    }
}

using K = SettingKind;
using R = SettingsRecord;
constexpr const char* kBackFilter = "*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif";
const SettingKey kKeys[] = {
    {"Language", K::Letter, "E", &R::Language},
    {"BackMode", K::Whole, "3", &R::BackMode, nullptr, nullptr, nullptr, 0, 3},
    {"BackImage", K::MediaPath, "backgrounds/", nullptr, nullptr, &R::BackImage},
    {"BackImageFilter", K::Filter, kBackFilter, nullptr, nullptr, &R::BackImageFilter},
    {"2ndBGFilter", K::Filter, kBackFilter, nullptr, nullptr, &R::SecondBgFilter},
    {"2ndBGPath", K::Text, "", nullptr, nullptr, &R::SecondBgPath},
    {"2ndAcPath", K::Text, "", nullptr, nullptr, &R::SecondAcPath},
    {"ShowBackName", K::Whole, "5", &R::ShowBackName, nullptr, nullptr, nullptr, 0, 5, true},
    {"Cockpit", K::Text, "Random", nullptr, nullptr, &R::Cockpit},
    {"CPFrequency", K::Whole, "6", &R::CPFrequency, nullptr, nullptr, nullptr, 1, 21, false, 21},
    {"StretchToFit", K::Boolean, "True", nullptr, &R::StretchToFit},
    {"IncludeSubfolders", K::Boolean, "True", nullptr, &R::IncludeSubfolders},
    {"KeepProportions", K::Whole, "1", &R::KeepProportions, nullptr, nullptr, nullptr, 0, 2},
    {"SmoothPictures", K::Boolean, "True", nullptr, &R::SmoothPictures},
    {"ScaleAircraft", K::Boolean, "False", nullptr, &R::ScaleAircraft},
    {"Livery", K::Whole, "2", &R::Livery, nullptr, nullptr, nullptr, 1, 2},
    {"Aircraft", K::MediaPath, "aircraft/", nullptr, nullptr, &R::Aircraft},
    {"AircraftFilter", K::Text, "*.ax*", nullptr, nullptr, &R::AircraftFilter},
    {"2ndAcFilter", K::Text, "*.ax*", nullptr, nullptr, &R::SecondAcFilter},
    {"Speed", K::Whole, "20", &R::Speed, nullptr, nullptr, nullptr, 0, 50},
    {"SpeedReduce", K::Real, "1", nullptr, nullptr, nullptr, &R::SpeedReduce, 0.01, 10000},
    {"UseTimer", K::Whole, "2", &R::UseTimer, nullptr, nullptr, nullptr, 0, 2},
    {"Associate", K::Whole, "0", &R::Associate, nullptr, nullptr, nullptr, 0, 2},
    {"PlaySound", K::Boolean, "False", nullptr, &R::PlaySound},
    {"TitleFont", K::Text, "Arial", nullptr, nullptr, &R::TitleFont},
    {"WTimeName", K::Location, ""},
    {"WTimeLoc", K::Location, ""},
    {"WTimeDat", K::Location, ""},
    {"WTFrequency", K::Whole, "3", &R::WTFrequency, nullptr, nullptr, nullptr, 1, 11},
    {"ShowEMap", K::Boolean, "True", nullptr, &R::ShowEMap},
    {"EMapDayNight", K::Boolean, "True", nullptr, &R::EMapDayNight},
    {"EveryScreen", K::Boolean, "True", nullptr, &R::EveryScreen},
};

}  // namespace

std::span<const SettingKey> SettingsKeys() { return kKeys; }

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

    for (const SettingKey& k : kKeys) LoadKey(s, k);
    // 2 is no mode: it is the random background, as the default.
    if (s.BackMode == 2) s.BackMode = 3;
    s.BackFolder = FolderPart(s.BackImage);
    s.AircraftFolder = FolderPart(s.Aircraft);
    s.ScaleAircraftOn = s.ScaleAircraft;
    s.SoundOn = s.PlaySound;
    LoadStoredReferenceLocation();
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
    for (const SettingKey& k : kKeys) SaveKey(s, k);
    SaveReferenceLocation();
    QString why;
    if (!EndSettingsBatch(&why) && SaveFailure.isEmpty()) SaveFailure = why;
    if (!SaveFailure.isEmpty()) return failed(SaveFailure);
    SettingsSaved = true;
    return true;
}
