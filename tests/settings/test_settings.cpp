// SPDX-License-Identifier: MIT
// The options record against a real INI store in a private XDG_CONFIG_HOME.
#include "common/fixtures.h"
#include "core/paths.h"
#include "platform/files.h"
#include "platform/store.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <set>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/inotify.h>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class EnvGuard {
public:
    // The `had_` flag is kept apart from the text because qgetenv() returns an empty array both
    // for an unset variable and for one set to nothing. With it the destructor can tell whether to
    // write the old text back or to remove the name.
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
    ~EnvGuard() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }
    void Set(const QString& v) const { qputenv(name_, v.toLocal8Bit()); }
    void Unset() const { qunsetenv(name_); }

private:
    // The pointer is kept, not the text, so the name must outlive the guard. String literals, as
    // the fixture passes, do.
    const char* name_;
    bool had_;
    QByteArray old_;
};

using Stored = std::initializer_list<std::pair<const char*, QString>>;

// A fresh store holding exactly `stored`, and a fresh record loaded from it.
const SettingsRecord& LoadFrom(Stored stored) {
    // The result is a reference to the global Settings, not a copy, so a later call changes what
    // an earlier reference shows. The record is reset before loading so that a field which loading
    // skipped would show its default and not the value of the previous table row.
    UseFreshSettingsFolder();
    for (const auto& [key, text] : stored) SaveOption(QString::fromLatin1(key), text);
    Settings = SettingsRecord{};
    LoadSettings();
    return Settings;
}

// A file that cannot be opened gives the same empty array as a file without content.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fallback text tells a key that is missing from one stored with an empty text, which several
// tests need to keep apart.
QString Opt(const char* key) { return GetOption(QString::fromLatin1(key), QStringLiteral("<absent>")); }

// QDir::tempPath() follows TMPDIR, so the answer changes while a test has that variable set. With
// TMPDIR unset and user id 1000 it is "/tmp/vesper-orvane-1000/".
QString SystemTemp() { return QDir::tempPath() + QStringLiteral("/vesper-orvane-%1/").arg(uint(getuid())); }

// Fields are compared one by one with EXPECT, so one run reports every field that differs. A field
// added to the record has to be added here too, or the tests relying on this comparison will not
// notice it.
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
    // These two are working copies which loading sets from ScaleAircraft and PlaySound, so an
    // expected record has to carry them as they stand after a load.
    EXPECT_EQ(a.ScaleAircraftOn, b.ScaleAircraftOn);
    EXPECT_EQ(a.SoundOn, b.SoundOn);
}

class SettingsStore : public ::testing::Test {
protected:
    // TMP and VO_SAMPLES would move the default folders, so whatever the machine has set is
    // cleared first. TMPDIR is left as it is, since SystemTemp() follows it as well.
    void SetUp() override {
        tmp_.Unset();
        samples_.Unset();
        Settings = SettingsRecord{};
    }
    // As members, the guards record the environment before SetUp() clears it and restore it when
    // the fixture is destroyed, even after a failed ASSERT has left the test body early.
    // GoogleTest builds a new fixture object for each test.
    EnvGuard tmp_{"TMP"};
    EnvGuard tmpdir_{"TMPDIR"};
    EnvGuard samples_{"VO_SAMPLES"};
};

}  // namespace

TEST_F(SettingsStore, EmptyStoreGivesExactlyTheDefaults) {
    const SettingsRecord& s = LoadFrom({});
    SettingsRecord want;
    QString pack = SampleContentFolder();  // an installed pack, if this machine has one
    // Without a pack the picture and its folder both start as the current folder. With one, each
    // kind of media gets its own subfolder of the pack.
    want.BackImage = want.BackFolder = pack.isEmpty() ? CurrentFolder() : pack + "backgrounds/";
    want.Aircraft = want.AircraftFolder = pack.isEmpty() ? CurrentFolder() : pack + "aircraft/";
    want.TempFolder = SystemTemp();
    ExpectSameRecord(s, want);
    // The wanted record comes from the same default constructor as the loaded one, so the
    // comparison above cannot notice a changed default. These literal values pin some of them.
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
        {"BackImageFilter", "", [](auto& s) { EXPECT_EQ(s.BackImageFilter, "*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif"); }},
        {"2ndBGFilter", "", [](auto& s) { EXPECT_EQ(s.SecondBgFilter, "*.bm*;*.jpg;*.jpeg;*.png;*.webp;*.tif;*.tiff;*.heic;*.heif"); }},
        {"AircraftFilter", "", [](auto& s) { EXPECT_EQ(s.AircraftFilter, ""); }},
        {"2ndAcFilter", "", [](auto& s) { EXPECT_EQ(s.SecondAcFilter, ""); }},
        {"2ndBGPath", "/more/bg/", [](auto& s) { EXPECT_EQ(s.SecondBgPath, "/more/bg/"); }},
        {"2ndAcPath", "/more/ac/", [](auto& s) { EXPECT_EQ(s.SecondAcPath, "/more/ac/"); }},
        {"BackImage", "/pics/Field.jpg",
         [](auto& s) { EXPECT_EQ(s.BackImage, "/pics/Field.jpg"); EXPECT_EQ(s.BackFolder, "/pics/"); }},
        {"BackImage", "/pics/", [](auto& s) { EXPECT_EQ(s.BackFolder, "/pics/"); }},
        {"Aircraft", "/planes/VX1.axb",
         [](auto& s) { EXPECT_EQ(s.Aircraft, "/planes/VX1.axb"); EXPECT_EQ(s.AircraftFolder, "/planes/"); }},
        {"Speed", " 3 5 ", [](auto& s) { EXPECT_EQ(s.Speed, 35); }},
        // Numbers are held to what the show runs with, however they were edited.
        {"Speed", "32767", [](auto& s) { EXPECT_EQ(s.Speed, 50); }},
        {"Speed", "99999999999", [](auto& s) { EXPECT_EQ(s.Speed, 50); }},  // beyond 32 bits
        {"Speed", "-7", [](auto& s) { EXPECT_EQ(s.Speed, 0); }},
        {"Speed", "50", [](auto& s) { EXPECT_EQ(s.Speed, 50); }},
        {"CPFrequency", "-3", [](auto& s) { EXPECT_EQ(s.CPFrequency, 1); }},
        {"CPFrequency", "400", [](auto& s) { EXPECT_EQ(s.CPFrequency, 21); }},
        {"ShowBackName", "32767", [](auto& s) { EXPECT_EQ(s.ShowBackName, 5); }},
        {"BackMode", "2.5", [](auto& s) { EXPECT_EQ(s.BackMode, 3); }},  // half to even: 2, no mode
        {"BackMode", "2", [](auto& s) { EXPECT_EQ(s.BackMode, 3); }},
        {"BackMode", "-4", [](auto& s) { EXPECT_EQ(s.BackMode, 0); }},
        {"BackMode", "9", [](auto& s) { EXPECT_EQ(s.BackMode, 3); }},
        {"Livery", "1.5", [](auto& s) { EXPECT_EQ(s.Livery, 2); }},
        {"Livery", "7", [](auto& s) { EXPECT_EQ(s.Livery, 2); }},
        {"Livery", "0", [](auto& s) { EXPECT_EQ(s.Livery, 1); }},
        {"UseTimer", "1", [](auto& s) { EXPECT_EQ(s.UseTimer, 1); }},
        {"UseTimer", "-1", [](auto& s) { EXPECT_EQ(s.UseTimer, 0); }},
        {"UseTimer", "3", [](auto& s) { EXPECT_EQ(s.UseTimer, 2); }},
        {"Associate", "x", [](auto& s) { EXPECT_EQ(s.Associate, 0); }},
        {"Associate", "5", [](auto& s) { EXPECT_EQ(s.Associate, 2); }},
        {"Associate", "-1", [](auto& s) { EXPECT_EQ(s.Associate, 0); }},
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
    // The file is what makes this folder count as existing, because an empty folder is treated as
    // missing.
    WriteFixture(full.file("x"), "x");
    // Inside TMP the copies get a private folder of their own: TMP may be shared (/tmp).
    const QString inFull = full.folder() + QStringLiteral("vesper-orvane-%1/").arg(uint(getuid()));
    struct Row { const char* what; bool set; QString tmp; QString want; };
    // "unset" and "empty text" are separate cases: one has no TMP at all, the other a TMP with
    // nothing in it. The last two rows name the same folder without and with its closing slash and
    // expect one result, so a doubled slash would show.
    const Row rows[] = {
        {"unset", false, {}, SystemTemp()},
        {"empty text", true, "", SystemTemp()},
        {"missing folder", true, full.file("missing"), SystemTemp()},
        {"empty folder", true, empty.path(), SystemTemp()},  // an empty folder counts as missing
        {"existing folder", true, full.path(), inFull},
        {"closing slash kept single", true, full.folder(), inFull},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row has to set or clear TMP itself, otherwise the value of the row before would
        // still apply.
        if (r.set) tmp_.Set(r.tmp);
        else tmp_.Unset();
        // TMP is changed before this call because the temporary folder is worked out during the
        // load.
        EXPECT_EQ(LoadFrom({}).TempFolder, r.want);
    }
}

// What another local user can leave under our folder's name in a shared temporary folder:
// each is refused, a fresh private folder serves instead, and the options still load.
TEST_F(SettingsStore, ARefusedTemporaryFolderIsNeverUsedAndTheOptionsStillLoad) {
    struct Row {
        const char* what;
        std::function<bool(const QString& own, const QString& base)> plant;  // false: cannot here
    };
    // The link points at the shared folder itself, so anything written through it would land there
    // and be found by the listing at the end of the loop.
    const Row rows[] = {
        {"a link", [](const QString& own, const QString& base) { return QFile::link(base, own); }},
        {"a file", [](const QString& own, const QString&) { return !WriteFixture(own, "x").isEmpty(); }},
        {"a folder open to others",
         [](const QString& own, const QString&) {
             // The mode given to mkdir is cut down by the umask, so chmod sets the full 0777
             // explicitly.
             return QDir().mkpath(own) && ::chmod(QFile::encodeName(own).constData(), 0777) == 0;
         }},
        {"another user's folder",  // made as root and given away, as another user's mkdir
         [](const QString& own, const QString&) {
             // The mode is made private first, which leaves the owner as the one thing wrong with
             // the folder. Giving a folder away needs root's rights, so for an ordinary user chown
             // fails and the row is skipped.
             return QDir().mkpath(own) && ::chmod(QFile::encodeName(own).constData(), 0700) == 0 &&
                    ::chown(QFile::encodeName(own).constData(), 4242, 4242) == 0;
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // TMPDIR still names the previous row's shared folder here. It is cleared before the new
        // one is made, so that nothing which follows TMPDIR puts the new folder inside the old.
        tmpdir_.Unset();
        TempFolder shared;
        tmpdir_.Set(shared.path());
        const QString own = shared.path() + QStringLiteral("/vesper-orvane-%1").arg(uint(getuid()));
        // This is the control for the row: the name is accepted while nothing is planted, so a
        // refusal further down must come from the plant.
        EXPECT_EQ(WindowsFolder(), own);  // a free name becomes our private folder
        EXPECT_EQ(QFileInfo(own).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
        // The name has to be free again, since a link cannot be made over an existing folder.
        QDir(own).removeRecursively();
        if (!r.plant(own, shared.path())) {
            std::printf("skipped: %s cannot be made by this user\n", r.what);
            continue;
        }
        // isFile() follows links, so the link to a folder counts as no file. Only the planted
        // plain file has bytes worth comparing later.
        const QByteArray planted = QFileInfo(own).isFile() ? FileBytes(own) : QByteArray();

        // The stored values differ from the defaults (Speed 20, WTFrequency 3), so finding them
        // proves that the store was read despite the refused folder.
        const SettingsRecord& s = LoadFrom({{"Speed", "30"}, {"WTFrequency", "5"}, {"BackImage", "/pics/"}});
        EXPECT_EQ(s.Speed, 30);
        EXPECT_EQ(s.WTFrequency, 5);
        EXPECT_EQ(s.BackFolder, "/pics/");
        // A fresh folder of ours, never the planted name, and the same one all run long.
        const QString fresh = s.TempFolder;
        ASSERT_FALSE(fresh.isEmpty());
        EXPECT_FALSE(fresh.startsWith(own + u'/')) << fresh.toStdString();
        EXPECT_NE(fresh, own + u'/');
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(fresh).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // Owner and mode are both checked, because a folder with mode 0700 is still no use if it
        // belongs to somebody else.
        EXPECT_EQ(st.st_uid, getuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(WindowsFolder() + u'/', fresh);
        // Nothing was written through the planted name.
        if (!planted.isEmpty()) {
            EXPECT_EQ(FileBytes(own), planted);
        }
        // The planted file is the one entry expected. For a link or a folder the list must be
        // empty, which also shows that nothing went through the link into the shared folder.
        EXPECT_EQ(ListFolder(shared.path() + "/", "*").size(), QFileInfo(own).isFile() ? 1 : 0);
    }
}

TEST_F(SettingsStore, AMissingTemporaryFolderStillLoadsTheOptions) {
    TempFolder t;
    // The path lies inside an existing folder but is itself not created, so TMPDIR names something
    // that is not there.
    tmpdir_.Set(t.file("gone"));
    const SettingsRecord& s = LoadFrom({{"Speed", "30"}, {"WTFrequency", "5"}});
    EXPECT_EQ(s.Speed, 30);
    EXPECT_EQ(s.WTFrequency, 5);
    EXPECT_TRUE(s.TempFolder.endsWith(u'/'));
    // The test demands a folder that exists but leaves open where it is.
    EXPECT_TRUE(IsFolder(s.TempFolder));
}

// A store that exists but cannot be read gives a record of defaults, which must never be
// written over the user's options.
TEST_F(SettingsStore, ARecordNotLoadedFromTheStoreIsNeverSavedOverIt) {
    // 33 is not the default speed, so the final check can tell the stored options from a record of
    // defaults.
    LoadFrom({{"Speed", "33"}, {"BackImage", "/pics/"}});
    const QString file = SettingsStoreFile(kSettingsApplication);
    const QByteArray before = FileBytes(file);
    // A load has just succeeded, yet assigning a new record must be enough to stop the next save.
    // Otherwise the defaults would replace the stored 33.
    Settings = SettingsRecord{};  // never loaded
    SaveSettings();
    EXPECT_EQ(FileBytes(file), before);

    if (getuid() != 0) {  // root reads every file whatever its mode
        // The file can now be written but not read, so a save that looked no further than write
        // access would go through and lose the options.
        QFile::setPermissions(file, QFile::WriteOwner);
        LoadSettings();
        // 20 is the default, which confirms that the load really failed to read the stored 33.
        EXPECT_EQ(Settings.Speed, 20);
        SaveSettings();
        // Reading has to be allowed again before the comparison, because FileBytes() gives an
        // empty array for a file it cannot open.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(FileBytes(file), before);
    }
    // Once the file is readable a plain load brings the options back, so the earlier refusals have
    // left no lasting mark.
    LoadSettings();
    EXPECT_EQ(Settings.Speed, 33);
}

TEST_F(SettingsStore, SaveWritesExactTextsAndLoadsBack) {
    UseFreshSettingsFolder();
    // The load is needed even though the store is empty: a record that was not loaded is not
    // saved.
    LoadSettings();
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
    s.Speed = 7;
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
    // Cleared first, so that the true expected below must have been set by this save.
    SettingsSaved = false;
    SaveSettings();
    EXPECT_TRUE(SettingsSaved);

    // The stored forms differ from the fields. Language 3 becomes "F", true becomes "-1", false
    // becomes "0", and fractions use a point whatever the locale might prefer.
    const std::pair<const char*, const char*> texts[] = {
        {"Language", "F"}, {"BackMode", "1"}, {"BackImage", "/pics/Field.jpg"},
        {"BackImageFilter", "*.jpg"}, {"2ndBGPath", "/more/"}, {"2ndBGFilter", "*.gif"},
        {"ShowBackName", "4"}, {"CPFrequency", "21"}, {"StretchToFit", "0"},
        {"ScaleAircraft", "-1"}, {"Livery", "1"}, {"Aircraft", "/planes/VX1.axb"},
        {"AircraftFilter", ""}, {"2ndAcPath", "/p2/"}, {"2ndAcFilter", "*.ax?"},
        {"Speed", "7"}, {"SpeedReduce", "0.5"}, {"UseTimer", "1"}, {"Associate", "2"},
        {"PlaySound", "-1"}, {"TitleFont", "Times New Roman"}, {"WTFrequency", "11"},
        {"ShowEMap", "0"}, {"EMapDayNight", "-1"}, {"EveryScreen", "0"},
    };
    // An empty text must really be stored: AircraftFilter has to come back as "", and a key that
    // was left out would give "<absent>".
    for (auto [key, text] : texts) EXPECT_EQ(Opt(key), QString::fromLatin1(text)) << key;
    EXPECT_EQ(Opt("Cockpit"), s.Cockpit);

    // This has to be a copy, because `s` refers to Settings, which is reset below before loading.
    SettingsRecord saved = s;
    // The folders are not set by hand above. Loading derives them from the picture paths, cutting
    // after the last slash: "/pics/Field.jpg" gives "/pics/".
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
    // 0.01f has no exact binary form, so the text must be rounded to its short form and not show
    // digits such as 0.0099999998.
    EXPECT_EQ(Opt("SpeedReduce"), "0.01");
    EXPECT_EQ(Opt("Language"), "E");
}

TEST_F(SettingsStore, StoreFileFollowsXdgConfigHome) {
    UseFreshSettingsFolder();
    // Read after the fresh folder has been set up, since that is what points XDG_CONFIG_HOME at a
    // private place.
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStoreFile(kSettingsApplication), home + "/vesper-orvane/VesperOrvane32.ini");
    SaveOption("Speed", "12");
    // The raw file is read here, not GetOption(), so that the section and key names on disk are
    // checked and not just a round trip.
    QFile f(SettingsStoreFile(kSettingsApplication));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray ini = f.readAll();
    EXPECT_TRUE(ini.contains("[Options]")) << ini.constData();
    EXPECT_TRUE(ini.contains("Speed=12")) << ini.constData();
    // The folder did not exist before, so this checks the mode it was given when SaveOption()
    // created it.
    EXPECT_EQ(QFile::permissions(home + "/vesper-orvane") & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Another application name is another file; a new folder is an empty store at once.
    EXPECT_EQ(GetSetting("Desktop", "ScreenSaver", "ScreenSaveUsePassword", "none"), "none");
    UseFreshSettingsFolder();
    EXPECT_EQ(Opt("Speed"), "<absent>");
    // A hand-edited unquoted list comes back as its text.
    WriteFixture(SettingsStoreFile(kSettingsApplication), "[Options]\nWTimeLoc=43.37, 1.22\n");
    // The blank after the comma is not kept, so "43.37, 1.22" returns as "43.37,1.22".
    EXPECT_EQ(Opt("WTimeLoc"), "43.37,1.22");
}

TEST_F(SettingsStore, SamplePackIsTheDefaultMediaFolder) {
    TempFolder pack;
    WriteFixture(pack.file("backgrounds/Field.jpg"), "x");
    WriteFixture(pack.file("aircraft/VX1.axb"), "x");
    samples_.Set(pack.path());
    // VO_SAMPLES was given without a closing slash, but the answer carries one, which lets callers
    // append "backgrounds/" directly.
    EXPECT_EQ(SampleContentFolder(), pack.folder());
    const SettingsRecord& s = LoadFrom({});
    // These checks must come before the next LoadFrom(), because `s` and `kept` refer to the same
    // global record.
    EXPECT_EQ(s.BackImage, pack.folder() + "backgrounds/");
    EXPECT_EQ(s.BackFolder, pack.folder() + "backgrounds/");
    EXPECT_EQ(s.Aircraft, pack.folder() + "aircraft/");
    EXPECT_EQ(s.AircraftFolder, pack.folder() + "aircraft/");
    // A stored folder is always kept; an empty one is no choice.
    const SettingsRecord& kept = LoadFrom({{"BackImage", "/mine/"}, {"Aircraft", ""}});
    EXPECT_EQ(kept.BackFolder, "/mine/");
    EXPECT_EQ(kept.Aircraft, pack.folder() + "aircraft/");
    // A pack that is not there is not used.
    samples_.Set(pack.file("missing"));
    // The result is not required to be empty, since a pack installed on the machine may be found
    // in place of the missing one.
    EXPECT_NE(SampleContentFolder(), pack.file("missing/"));
}

// While no folder is chosen the store keeps none: the pack is found again at every start,
// wherever it is by then. A chosen folder is stored as ever.
TEST_F(SettingsStore, TheSamplePackIsNeverStoredAsAChosenFolder) {
    // Two packs with the same layout play the part of one pack that has moved between two starts.
    TempFolder pack, moved;
    for (const TempFolder* p : {&pack, &moved}) {
        WriteFixture(p->file("backgrounds/Field.jpg"), "x");
        WriteFixture(p->file("aircraft/VX1.axb"), "x");
    }
    samples_.Set(pack.path());
    LoadFrom({});
    Settings.Speed = 21;  // an arrow key during the show
    SaveSettings();
    // The key is present but empty, and an empty text is read as no choice, so the next load looks
    // for the pack again.
    EXPECT_EQ(Opt("BackImage"), "");
    EXPECT_EQ(Opt("Aircraft"), "");
    EXPECT_EQ(Opt("Speed"), "21");
    samples_.Set(moved.path());
    // Settings still holds the first pack's paths here, so the load has to replace them and not
    // just fill in empty fields.
    LoadSettings();
    EXPECT_EQ(Settings.BackFolder, moved.folder() + "backgrounds/");
    EXPECT_EQ(Settings.AircraftFolder, moved.folder() + "aircraft/");

    Settings.BackImage = "/mine/Field.jpg";
    Settings.Aircraft = moved.folder() + "aircraft/VX1.axb";  // a picture inside the pack is a choice
    SaveSettings();
    EXPECT_EQ(Opt("BackImage"), "/mine/Field.jpg");
    EXPECT_EQ(Opt("Aircraft"), moved.folder() + "aircraft/VX1.axb");
}

namespace {

// Counts the times the store file is written in place or renamed into place, as the file
// system reports them.
class StoreWrites {
public:
    explicit StoreWrites(const QString& file) : name_(QFileInfo(file).fileName().toLocal8Bit()) {
        // Non-blocking mode lets Count() stop when no events are left. A blocking read would wait
        // forever after the last one.
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // The folder is watched and not the file, because a rename puts a different file under the
        // name and a watch on the old one would miss it. Only what happens after this call is
        // seen, so the object must be made after the test's own preparations.
        if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(QFileInfo(file).path()).constData(),
                                        IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~StoreWrites() {
        if (fd_ >= 0) close(fd_);
    }
    bool Watching() const { return fd_ >= 0; }
    int Count() {
        // One read can return several events of different lengths. The alignment allows the bytes
        // to be viewed as inotify_event.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event about the watched folder itself carries no name and has length 0. Other
                // names, such as a temporary file before its rename, are passed over.
                if (e->len > 0 && name_ == e->name) {
                    // Opening for writing alone is no write: a closing counts only after
                    // a change.
                    if (e->mask & IN_MODIFY) modified_ = true;
                    // Writing in place gives, for example, modify, modify, close and counts once.
                    // A temporary file renamed onto the store also counts once, through the move
                    // alone.
                    if (e->mask & IN_MOVED_TO || (e->mask & IN_CLOSE_WRITE && modified_)) ++count_;
                    if (e->mask & IN_CLOSE_WRITE) modified_ = false;
                }
                // `len` includes the padding after the name, so adding it to the fixed part lands
                // on the next event.
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return count_;
    }

private:
    QByteArray name_;
    int fd_ = -1;
    int count_ = 0;
    // Kept between calls, so a change read by one Count() is still matched with a closing that
    // arrives by the next.
    bool modified_ = false;
};

}  // namespace

TEST_F(SettingsStore, ASaveWritesTheStoreOnceWhateverItHolds) {
    LoadFrom({{"Speed", "3"}});
    // A hand-edited huge value: every key rewriting the file made a save take a minute.
    SaveOption("Cockpit", QString(5'000'000, u'x'));
    // The record must take in the huge Cockpit first, or the save would put the old short text
    // back and test nothing.
    LoadSettings();
    // Watching starts after the preparing writes, so these are not counted.
    StoreWrites writes(SettingsStoreFile(kSettingsApplication));
    ASSERT_TRUE(writes.Watching());
    Settings.Speed = 4;
    SaveSettings();
    EXPECT_EQ(writes.Count(), 1);
    EXPECT_EQ(Opt("Speed"), "4");
    // The full length shows that the single write did not drop or shorten the large value.
    EXPECT_EQ(Opt("Cockpit").size(), 5'000'000);
}

// The password hash lives beside the options: whoever made the folder and the files, a
// write leaves them to their owner alone.
TEST_F(SettingsStore, EveryWriteLeavesTheStorePrivate) {
    UseFreshSettingsFolder();
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/vesper-orvane";
    struct Row { const char* what; std::function<void()> write; QString file; };
    // The rows cover both ways of writing, the whole record and a single key in another file. The
    // first loads before it saves, as an unloaded record would not be written at all.
    const Row rows[] = {
        {"the options", [] { LoadSettings(); SaveSettings(); }, SettingsStoreFile(kSettingsApplication)},
        {"one key", [] { SaveSetting("Desktop", "ScreenSaver", "ScreenSaveUsePassword", "1"); },
         SettingsStoreFile("Desktop")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The folder exists from the second row on, and the first write has made it private. Its
        // mode is therefore opened up again in every row.
        QDir().mkpath(folder);
        WriteFixture(r.file, "[Options]\nSpeed=9\n");
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        ::chmod(QFile::encodeName(r.file).constData(), 0644);
        r.write();
        struct stat st;
        // ASSERT is used because `st` holds nothing meaningful when stat() fails.
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ASSERT_EQ(::stat(QFile::encodeName(r.file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
}

namespace {

mode_t ModeOf(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace

// A folder or file the user made read-only stays so: the save fails, says why, and the
// store is left byte for byte and mode for mode.
TEST_F(SettingsStore, AReadOnlyStoreIsNotChmoddedBackAndTheSaveSaysItFailed) {
    struct Row { const char* what; bool folder; mode_t mode; const char* said; };
    for (const Row& r : {Row{"file 0400", false, 0400, "read-only"}, Row{"folder 0500", true, 0500, "read-only"}}) {
        SCOPED_TRACE(r.what);
        LoadFrom({{"Speed", "33"}});
        const QString file = SettingsStoreFile(kSettingsApplication);
        const QString folder = QFileInfo(file).path();
        const QString target = r.folder ? folder : file;
        ::chmod(QFile::encodeName(target).constData(), r.mode);
        const QByteArray before = FileBytes(file);
        Settings.Speed = 4;
        QString reason;
        // The show's own save at its end says it failed, in one line on stderr.
        TempFolder errors;
        const QString said = errors.folder() + "stderr";
        std::fflush(stderr);
        const int saved = ::dup(2);
        const int into = ::open(QFile::encodeName(said).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(into, 2);
        const bool stored = SaveSettings(&reason);
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(into);
        ::close(saved);
        EXPECT_FALSE(stored);
        EXPECT_TRUE(reason.contains(r.said)) << reason.toStdString();
        const QByteArray line = FileBytes(said);
        EXPECT_EQ(line.count('\n'), 1) << line.toStdString();
        EXPECT_TRUE(line.contains(QFile::encodeName(file))) << line.toStdString();
        EXPECT_FALSE(SaveOption("Speed", "5"));
        EXPECT_EQ(ModeOf(target), r.mode);
        EXPECT_EQ(FileBytes(file), before);
        ::chmod(QFile::encodeName(target).constData(), r.folder ? 0700 : 0600);
    }
}

// An options folder that is a link, belongs to someone else or that others can write to is
// never read, written or chmodded: the options are the defaults and a save fails.
TEST_F(SettingsStore, AForeignOrOpenOptionsFolderOrALinkInItsPlaceIsRefusedAndLeftAlone) {
    TempFolder elsewhere;
    const QString aside = elsewhere.folder() + "home";
    struct Row { const char* what; std::function<void(const QString&)> make; };
    const Row rows[] = {
        {"world-writable", [](const QString& f) { ::chmod(QFile::encodeName(f).constData(), 0777); }},
        {"group-writable", [](const QString& f) { ::chmod(QFile::encodeName(f).constData(), 0770); }},
        {"another user's", [](const QString& f) {
             if (::chown(QFile::encodeName(f).constData(), 65534, 65534) != 0) GTEST_SKIP() << "cannot chown";
         }},
        {"a link", [&aside](const QString& f) {
             QDir().mkpath(aside);
             ::chmod(QFile::encodeName(aside).constData(), 0755);
             WriteFixture(aside + "/VesperOrvane32.ini", "[Options]\nSpeed=33\n");
             QDir(f).removeRecursively();
             ASSERT_EQ(::symlink(QFile::encodeName(aside).constData(), QFile::encodeName(f).constData()), 0);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        LoadFrom({{"Speed", "33"}});
        const QString file = SettingsStoreFile(kSettingsApplication);
        const QString folder = QFileInfo(file).path();
        r.make(folder);
        struct stat was;
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &was), 0);
        const QByteArray before = FileBytes(file);
        Settings = SettingsRecord{};
        LoadSettings();
        EXPECT_EQ(Settings.Speed, 20);
        EXPECT_FALSE(Settings.FromStore);
        EXPECT_FALSE(Settings.StoreProblem.isEmpty());
        EXPECT_EQ(Opt("Speed"), "<absent>");
        Settings.Speed = 4;
        EXPECT_FALSE(SaveSettings());
        EXPECT_FALSE(SaveOption("Speed", "5"));
        EXPECT_FALSE(SaveSetting("Desktop", "ScreenSaver", "ScreenSaveUsePassword", "0"));
        struct stat now;
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &now), 0);
        EXPECT_EQ(now.st_mode, was.st_mode);
        EXPECT_EQ(now.st_uid, was.st_uid);
        EXPECT_EQ(FileBytes(file), before);
        EXPECT_FALSE(QFile::exists(folder + "/Desktop.ini"));
        if (QFileInfo(aside).isDir()) {
            EXPECT_EQ(ModeOf(aside), 0755u);
        }
    }
}

// A value that is not UTF-8 in the file (Windows-1252 from an older tool) goes back byte for
// byte while nobody changes it; a changed value is written as it now is.
TEST_F(SettingsStore, AnUntouchedValueInAnotherEncodingIsWrittenBackByteForByte) {
    UseFreshSettingsFolder();
    const QString file = SettingsStoreFile(kSettingsApplication);
    QDir().mkpath(QFileInfo(file).path());
    WriteFixture(file, "[Options]\nCockpit=Flugh\xe4" "fen\nTitleFont=Fl\xfc" "gel\nSpeed=9\n");
    LoadSettings();
    Settings.Speed = 12;
    Settings.TitleFont = QStringLiteral("Serif");
    ASSERT_TRUE(SaveSettings());
    const QByteArray after = FileBytes(file);
    EXPECT_TRUE(after.contains("\nCockpit=Flugh\xe4" "fen\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("\nTitleFont=Serif\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("\nSpeed=12\n"));
    // A second save of the same record keeps the bytes again.
    LoadSettings();
    ASSERT_TRUE(SaveSettings());
    EXPECT_TRUE(FileBytes(file).contains("\nCockpit=Flugh\xe4" "fen\n"));
}

// The README's table of stored options lists exactly the keys of the settings table, and the
// default of every number as the table has it.
TEST(SettingsTable, TheReadmeTableNamesEveryKeyWithTheDefaultsOfItsNumbers) {
    QFile readme(QStringLiteral(VO_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype start = text.indexOf("\n## Stored options\n");
    ASSERT_GE(start, 0);
    const qsizetype end = text.indexOf("\n## ", start + 1);
    const QStringList lines = text.mid(start, end - start).split('\n');
    std::map<QString, QString> readmeDefaults;  // key -> its default cell's text for that key
    static const QRegularExpression ticked(QStringLiteral("`([^`]*)`"));
    for (const QString& line : lines) {
        if (!line.startsWith("| `")) continue;
        const QStringList cells = line.split('|');
        ASSERT_GE(cells.size(), 4) << line.toStdString();
        QStringList keys, defaults;
        for (auto it = ticked.globalMatch(cells[1]); it.hasNext();) keys << it.next().captured(1);
        for (auto it = ticked.globalMatch(cells[2]); it.hasNext();) defaults << it.next().captured(1);
        for (qsizetype i = 0; i < keys.size(); ++i)
            readmeDefaults[keys[i]] = defaults.size() == keys.size() ? defaults[i] : defaults.value(0, cells[2].trimmed());
    }
    std::set<QString> tableKeys;
    for (const SettingKey& k : SettingsKeys()) {
        const QString name = QString::fromLatin1(k.Name);
        tableKeys.insert(name);
        ASSERT_TRUE(readmeDefaults.count(name)) << k.Name << " is missing from the README's table";
        if (k.Kind == SettingKind::Whole || k.Kind == SettingKind::Real || k.Kind == SettingKind::Letter) {
            EXPECT_EQ(readmeDefaults[name], QString::fromLatin1(k.Default)) << k.Name;
        }
    }
    for (const auto& [name, value] : readmeDefaults)
        EXPECT_TRUE(tableKeys.count(name)) << name.toStdString() << " is in the README but not in the table";
}

// Every key of the table loads into its field, held to its range, and saves back.
TEST_F(SettingsStore, EveryNumberOfTheTableIsHeldToItsRangeAtBothEnds) {
    for (const SettingKey& k : SettingsKeys()) {
        if (k.Kind != SettingKind::Whole && k.Kind != SettingKind::Real) continue;
        SCOPED_TRACE(k.Name);
        for (const char* text : {"-99999", "99999"}) {
            const SettingsRecord& s = LoadFrom({{k.Name, QString::fromLatin1(text)}});
            // A real field holds its range as single-precision numbers.
            const double v = k.Whole ? double(s.*k.Whole) : double(s.*k.Real);
            const double low = k.Whole ? k.Low : double(float(k.Low)), high = k.Whole ? k.High : double(float(k.High));
            EXPECT_GE(v, low) << text;
            EXPECT_LE(v, high) << text;
        }
    }
}
