// The options record against a real INI store in a private XDG_CONFIG_HOME.
#include "common/fixtures.h"
#include "media/paths.h"
#include "platform/files.h"
#include "platform/store.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
    ~EnvGuard() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }
    void Set(const QString& v) const { qputenv(name_, v.toLocal8Bit()); }
    void Unset() const { qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

using Stored = std::initializer_list<std::pair<const char*, QString>>;

// A fresh store holding exactly `stored`, and a fresh record loaded from it.
const SettingsRecord& LoadFrom(Stored stored) {
    UseFreshSettingsFolder();
    for (const auto& [key, text] : stored) SaveOption(QString::fromLatin1(key), text);
    Settings = SettingsRecord{};
    LoadSettings();
    return Settings;
}

QString Opt(const char* key) { return GetOption(QString::fromLatin1(key), QStringLiteral("<absent>")); }

QString SystemTemp() { return QDir::tempPath() + QStringLiteral("/vesper-orvane-%1/").arg(uint(getuid())); }

void ExpectSameRecord(const SettingsRecord& a, const SettingsRecord& b) {
    EXPECT_EQ(a.Language, b.Language);
    EXPECT_EQ(a.BackMode, b.BackMode);
    EXPECT_EQ(a.BackImage, b.BackImage);
    EXPECT_EQ(a.BackImageFilter, b.BackImageFilter);
    EXPECT_EQ(a.SecondBgPath, b.SecondBgPath);
    EXPECT_EQ(a.SecondBgFilter, b.SecondBgFilter);
    EXPECT_EQ(a.ShowBackName, b.ShowBackName);
    EXPECT_EQ(a.Cockpit, b.Cockpit);
    EXPECT_EQ(a.CPFrequency, b.CPFrequency);
    EXPECT_EQ(a.StretchToFit, b.StretchToFit);
    EXPECT_EQ(a.ScaleAircraft, b.ScaleAircraft);
    EXPECT_EQ(a.Livery, b.Livery);
    EXPECT_EQ(a.Aircraft, b.Aircraft);
    EXPECT_EQ(a.AircraftFilter, b.AircraftFilter);
    EXPECT_EQ(a.SecondAcPath, b.SecondAcPath);
    EXPECT_EQ(a.SecondAcFilter, b.SecondAcFilter);
    EXPECT_EQ(a.Speed, b.Speed);
    EXPECT_EQ(a.SpeedReduce, b.SpeedReduce);
    EXPECT_EQ(a.UseTimer, b.UseTimer);
    EXPECT_EQ(a.Associate, b.Associate);
    EXPECT_EQ(a.PlaySound, b.PlaySound);
    EXPECT_EQ(a.TitleFont, b.TitleFont);
    EXPECT_EQ(a.WTFrequency, b.WTFrequency);
    EXPECT_EQ(a.ShowEMap, b.ShowEMap);
    EXPECT_EQ(a.EMapDayNight, b.EMapDayNight);
    EXPECT_EQ(a.EveryScreen, b.EveryScreen);
    EXPECT_EQ(a.BackFolder, b.BackFolder);
    EXPECT_EQ(a.AircraftFolder, b.AircraftFolder);
    EXPECT_EQ(a.TempFolder, b.TempFolder);
    EXPECT_EQ(a.ScaleAircraftOn, b.ScaleAircraftOn);
    EXPECT_EQ(a.SoundOn, b.SoundOn);
}

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        tmp_.Unset();
        samples_.Unset();
        Settings = SettingsRecord{};
    }
    EnvGuard tmp_{"TMP"};
    EnvGuard tmpdir_{"TMPDIR"};
    EnvGuard samples_{"VO_SAMPLES"};
};

}  // namespace

TEST_F(SettingsStore, EmptyStoreGivesExactlyTheDefaults) {
    const SettingsRecord& s = LoadFrom({});
    SettingsRecord want;
    QString pack = SampleContentFolder();  // an installed pack, if this machine has one
    want.BackImage = want.BackFolder = pack.isEmpty() ? CurrentFolder() : pack + "backgrounds/";
    want.Aircraft = want.AircraftFolder = pack.isEmpty() ? CurrentFolder() : pack + "aircraft/";
    want.TempFolder = SystemTemp();
    ExpectSameRecord(s, want);
    EXPECT_EQ(s.Language, 1);
    EXPECT_EQ(s.WTFrequency, 3);
    EXPECT_EQ(s.SpeedReduce, 1.0f);
    EXPECT_TRUE(s.StretchToFit);
    EXPECT_TRUE(s.BackImage.endsWith(u'/'));
    // Loading writes nothing.
    EXPECT_FALSE(QFileInfo::exists(SettingsStoreFile(kSettingsApplication)));
}

TEST_F(SettingsStore, StoredTextsAreConvertedAndLimited) {
    struct Row {
        const char* key;
        QString text;
        std::function<void(const SettingsRecord&)> check;
    };
    const Row rows[] = {
        {"Language", "D", [](auto& s) { EXPECT_EQ(s.Language, 2); }},
        {"Language", "F", [](auto& s) { EXPECT_EQ(s.Language, 3); }},
        {"Language", "X", [](auto& s) { EXPECT_EQ(s.Language, 1); }},
        {"Language", "d", [](auto& s) { EXPECT_EQ(s.Language, 1); }},  // case-sensitive
        {"Language", "", [](auto& s) { EXPECT_EQ(s.Language, 1); }},
        {"Language", "DF", [](auto& s) { EXPECT_EQ(s.Language, 2); }},  // found as a substring
        {"ShowBackName", "-3", [](auto& s) { EXPECT_EQ(s.ShowBackName, 3); }},
        {"CPFrequency", "0", [](auto& s) { EXPECT_EQ(s.CPFrequency, 21); }},
        {"CPFrequency", "broken", [](auto& s) { EXPECT_EQ(s.CPFrequency, 21); }},
        {"CPFrequency", "9", [](auto& s) { EXPECT_EQ(s.CPFrequency, 9); }},
        {"WTFrequency", "0", [](auto& s) { EXPECT_EQ(s.WTFrequency, 1); }},
        {"WTFrequency", "25", [](auto& s) { EXPECT_EQ(s.WTFrequency, 11); }},
        {"WTFrequency", "-4", [](auto& s) { EXPECT_EQ(s.WTFrequency, 1); }},
        {"WTFrequency", "broken", [](auto& s) { EXPECT_EQ(s.WTFrequency, 1); }},
        {"WTFrequency", "7", [](auto& s) { EXPECT_EQ(s.WTFrequency, 7); }},
        {"SpeedReduce", "0", [](auto& s) { EXPECT_EQ(s.SpeedReduce, 0.01f); }},
        {"SpeedReduce", "20000", [](auto& s) { EXPECT_EQ(s.SpeedReduce, 10000.0f); }},
        {"SpeedReduce", "broken", [](auto& s) { EXPECT_EQ(s.SpeedReduce, 0.01f); }},
        {"SpeedReduce", "0.5", [](auto& s) { EXPECT_EQ(s.SpeedReduce, 0.5f); }},
        {"SpeedReduce", "2,5", [](auto& s) { EXPECT_EQ(s.SpeedReduce, 2.0f); }},  // "." only
        {"SpeedReduce", "1e9", [](auto& s) { EXPECT_EQ(s.SpeedReduce, 1.0f); }},  // no exponent
        {"StretchToFit", "True", [](auto& s) { EXPECT_TRUE(s.StretchToFit); }},
        {"StretchToFit", "-1", [](auto& s) { EXPECT_TRUE(s.StretchToFit); }},
        {"StretchToFit", "true", [](auto& s) { EXPECT_FALSE(s.StretchToFit); }},
        {"StretchToFit", "0", [](auto& s) { EXPECT_FALSE(s.StretchToFit); }},
        {"StretchToFit", "yes", [](auto& s) { EXPECT_FALSE(s.StretchToFit); }},
        {"StretchToFit", "1", [](auto& s) { EXPECT_FALSE(s.StretchToFit); }},
        {"StretchToFit", " -1", [](auto& s) { EXPECT_FALSE(s.StretchToFit); }},
        {"ScaleAircraft", "-1", [](auto& s) { EXPECT_TRUE(s.ScaleAircraft && s.ScaleAircraftOn); }},
        {"PlaySound", "True", [](auto& s) { EXPECT_TRUE(s.PlaySound && s.SoundOn); }},
        {"ShowEMap", "", [](auto& s) { EXPECT_FALSE(s.ShowEMap); }},
        {"EMapDayNight", "False", [](auto& s) { EXPECT_FALSE(s.EMapDayNight); }},
        {"EveryScreen", "0", [](auto& s) { EXPECT_FALSE(s.EveryScreen); }},
        {"BackImageFilter", "", [](auto& s) { EXPECT_EQ(s.BackImageFilter, "*.bm*;*.jpg"); }},
        {"2ndBGFilter", "", [](auto& s) { EXPECT_EQ(s.SecondBgFilter, "*.bm*;*.jpg"); }},
        {"AircraftFilter", "", [](auto& s) { EXPECT_EQ(s.AircraftFilter, ""); }},
        {"2ndAcFilter", "", [](auto& s) { EXPECT_EQ(s.SecondAcFilter, ""); }},
        {"2ndBGPath", "/more/bg/", [](auto& s) { EXPECT_EQ(s.SecondBgPath, "/more/bg/"); }},
        {"2ndAcPath", "/more/ac/", [](auto& s) { EXPECT_EQ(s.SecondAcPath, "/more/ac/"); }},
        {"BackImage", "/pics/Field.jpg",
         [](auto& s) { EXPECT_EQ(s.BackImage, "/pics/Field.jpg"); EXPECT_EQ(s.BackFolder, "/pics/"); }},
        {"BackImage", "/pics/", [](auto& s) { EXPECT_EQ(s.BackFolder, "/pics/"); }},
        {"Aircraft", "/planes/VX1.axb",
         [](auto& s) { EXPECT_EQ(s.Aircraft, "/planes/VX1.axb"); EXPECT_EQ(s.AircraftFolder, "/planes/"); }},
        {"Aircraft", "", [](auto& s) { EXPECT_EQ(s.AircraftFolder, ""); }},
        {"Speed", " 3 5 ", [](auto& s) { EXPECT_EQ(s.Speed, 35); }},
        {"Speed", "99999", [](auto& s) { EXPECT_EQ(s.Speed, 32767); }},  // saturates
        {"Speed", "-7", [](auto& s) { EXPECT_EQ(s.Speed, -7); }},        // no limits
        {"BackMode", "2.5", [](auto& s) { EXPECT_EQ(s.BackMode, 2); }},  // half to even
        {"Livery", "1.5", [](auto& s) { EXPECT_EQ(s.Livery, 2); }},
        {"UseTimer", "1", [](auto& s) { EXPECT_EQ(s.UseTimer, 1); }},
        {"Associate", "x", [](auto& s) { EXPECT_EQ(s.Associate, 0); }},
        {"Cockpit", "", [](auto& s) { EXPECT_EQ(s.Cockpit, ""); }},
        {"TitleFont", "Courier New", [](auto& s) { EXPECT_EQ(s.TitleFont, "Courier New"); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " = \"" + r.text.toStdString() + "\"");
        r.check(LoadFrom({{r.key, r.text}}));
    }
}

TEST_F(SettingsStore, TempFolderFromTmpOnlyWhenItExists) {
    TempFolder full, empty;
    WriteFixture(full.file("x"), "x");
    struct Row { const char* what; bool set; QString tmp; QString want; };
    const Row rows[] = {
        {"unset", false, {}, SystemTemp()},
        {"empty text", true, "", SystemTemp()},
        {"missing folder", true, full.file("missing"), SystemTemp()},
        {"empty folder", true, empty.path(), SystemTemp()},  // an empty folder counts as missing
        {"existing folder", true, full.path(), full.folder()},
        {"closing slash kept single", true, full.folder(), full.folder()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.set) tmp_.Set(r.tmp);
        else tmp_.Unset();
        EXPECT_EQ(LoadFrom({}).TempFolder, r.want);
    }
}

TEST_F(SettingsStore, TemporaryFolderIsPrivateAndAForeignOneIsRefused) {
    TempFolder t;
    tmpdir_.Set(t.path());
    const QString own = t.path() + QStringLiteral("/vesper-orvane-%1").arg(uint(getuid()));
    EXPECT_EQ(WindowsFolder(), own);
    EXPECT_EQ(QFileInfo(own).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    QDir(own).removeRecursively();
    QFile::link(t.path(), own);  // a link planted under our name is never followed
    EXPECT_TRUE(WindowsFolder().isEmpty());
}

TEST_F(SettingsStore, WithoutATemporaryFolderNothingIsLoaded) {
    TempFolder t;
    tmpdir_.Set(t.file("gone"));
    ASSERT_TRUE(WindowsFolder().isEmpty());
    // The first load keeps the defaults the record is made with, not zeros.
    const SettingsRecord& s = LoadFrom({{"Speed", "30"}, {"WTFrequency", "5"}});
    EXPECT_EQ(s.Speed, 20);
    EXPECT_EQ(s.WTFrequency, 3);
    EXPECT_EQ(s.CPFrequency, 6);
    EXPECT_EQ(s.SpeedReduce, 1.0f);
    EXPECT_EQ(s.TempFolder, "");
    // A later load leaves what is in force.
    Settings.Speed = 7;
    LoadSettings();
    EXPECT_EQ(Settings.Speed, 7);
}

TEST_F(SettingsStore, SaveWritesExactTextsAndLoadsBack) {
    UseFreshSettingsFolder();
    SettingsRecord& s = Settings;
    s.Language = 3;
    s.BackMode = 1;
    s.BackImage = "/pics/Field.jpg";
    s.BackImageFilter = "*.jpg";
    s.SecondBgPath = "/more/";
    s.SecondBgFilter = "*.gif";
    s.ShowBackName = 4;
    s.Cockpit = "Deck, \"Nord\" @1;2.jpg";  // commas, quotes, "@" and ";" survive the INI file
    s.CPFrequency = 21;
    s.StretchToFit = false;
    s.ScaleAircraft = true;
    s.ScaleAircraftOn = false;  // the working copies are not what is stored
    s.Livery = 1;
    s.Aircraft = "/planes/VX1.axb";
    s.AircraftFilter = "";
    s.SecondAcPath = "/p2/";
    s.SecondAcFilter = "*.ax?";
    s.Speed = -5;
    s.SpeedReduce = 0.5f;
    s.UseTimer = 1;
    s.Associate = 2;
    s.PlaySound = true;
    s.SoundOn = false;
    s.TitleFont = "Times New Roman";
    s.WTFrequency = 11;
    s.ShowEMap = false;
    s.EMapDayNight = true;
    s.EveryScreen = false;
    SettingsSaved = false;
    SaveSettings();
    EXPECT_TRUE(SettingsSaved);

    const std::pair<const char*, const char*> texts[] = {
        {"Language", "F"}, {"BackMode", "1"}, {"BackImage", "/pics/Field.jpg"},
        {"BackImageFilter", "*.jpg"}, {"2ndBGPath", "/more/"}, {"2ndBGFilter", "*.gif"},
        {"ShowBackName", "4"}, {"CPFrequency", "21"}, {"StretchToFit", "0"},
        {"ScaleAircraft", "-1"}, {"Livery", "1"}, {"Aircraft", "/planes/VX1.axb"},
        {"AircraftFilter", ""}, {"2ndAcPath", "/p2/"}, {"2ndAcFilter", "*.ax?"},
        {"Speed", "-5"}, {"SpeedReduce", "0.5"}, {"UseTimer", "1"}, {"Associate", "2"},
        {"PlaySound", "-1"}, {"TitleFont", "Times New Roman"}, {"WTFrequency", "11"},
        {"ShowEMap", "0"}, {"EMapDayNight", "-1"}, {"EveryScreen", "0"},
    };
    for (auto [key, text] : texts) EXPECT_EQ(Opt(key), QString::fromLatin1(text)) << key;
    EXPECT_EQ(Opt("Cockpit"), s.Cockpit);

    SettingsRecord saved = s;
    saved.BackFolder = "/pics/";
    saved.AircraftFolder = "/planes/";
    saved.TempFolder = SystemTemp();
    saved.ScaleAircraftOn = true;  // loading sets the working copies from the stored fields
    saved.SoundOn = true;
    Settings = SettingsRecord{};
    LoadSettings();
    ExpectSameRecord(Settings, saved);

    // Limits written back in their settings form.
    Settings.SpeedReduce = 0.01f;
    Settings.Language = 1;
    SaveSettings();
    EXPECT_EQ(Opt("SpeedReduce"), "0.01");
    EXPECT_EQ(Opt("Language"), "E");
}

TEST_F(SettingsStore, StoreFileFollowsXdgConfigHome) {
    UseFreshSettingsFolder();
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStoreFile(kSettingsApplication), home + "/vesper-orvane/VesperOrvane32.ini");
    SaveOption("Speed", "12");
    QFile f(SettingsStoreFile(kSettingsApplication));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("[Options]")) << ini.constData();
    EXPECT_TRUE(ini.contains("Speed=12")) << ini.constData();
    EXPECT_EQ(QFile::permissions(home + "/vesper-orvane") & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Another application name is another file; a new folder is an empty store at once.
    EXPECT_EQ(GetSetting("Desktop", "ScreenSaver", "ScreenSaveUsePassword", "none"), "none");
    UseFreshSettingsFolder();
    EXPECT_EQ(Opt("Speed"), "<absent>");
    // A hand-edited unquoted list comes back as its text.
    WriteFixture(SettingsStoreFile(kSettingsApplication), "[Options]\nWTimeLoc=43.37, 1.22\n");
    EXPECT_EQ(Opt("WTimeLoc"), "43.37,1.22");
}

TEST_F(SettingsStore, SamplePackIsTheDefaultMediaFolder) {
    TempFolder pack;
    WriteFixture(pack.file("backgrounds/Field.jpg"), "x");
    WriteFixture(pack.file("aircraft/VX1.axb"), "x");
    samples_.Set(pack.path());
    EXPECT_EQ(SampleContentFolder(), pack.folder());
    const SettingsRecord& s = LoadFrom({});
    EXPECT_EQ(s.BackImage, pack.folder() + "backgrounds/");
    EXPECT_EQ(s.BackFolder, pack.folder() + "backgrounds/");
    EXPECT_EQ(s.Aircraft, pack.folder() + "aircraft/");
    EXPECT_EQ(s.AircraftFolder, pack.folder() + "aircraft/");
    // A stored folder is always kept.
    const SettingsRecord& kept = LoadFrom({{"BackImage", "/mine/"}, {"Aircraft", ""}});
    EXPECT_EQ(kept.BackFolder, "/mine/");
    EXPECT_EQ(kept.Aircraft, "");
    // A pack that is not there is not used.
    samples_.Set(pack.file("missing"));
    EXPECT_NE(SampleContentFolder(), pack.file("missing/"));
}
