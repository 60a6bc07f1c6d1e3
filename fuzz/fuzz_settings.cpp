// SPDX-License-Identifier: MIT
// Every key of the section "Options" (the settings table) with arbitrary text, through
// LoadSettings. The first byte picks the form: even, the rest are the values of the keys in
// the table's order, one per line;
// odd, the rest is the store file itself, as a hand-edited file may be. The limits the
// loader applies hold afterwards; a save and a fresh load give the same record back, and a
// save that is refused (a store that cannot be parsed is never written over) leaves the
// store as it was.
// The store is the memory store: an odd input is parsed once, from a file, by the rules of
// a store file; everything after that runs in memory.
#include "support.h"

#include "platform/store.h"
#include "settings/location_store.h"
#include "settings/settings.h"
#include "worldtime/locations.h"

#include <QFile>

namespace {

// Every field of the settings table alike, and the fields worked out from them.
bool SameRecord(const SettingsRecord& a, const SettingsRecord& b) {
    for (const SettingKey& k : SettingsKeys()) {
        if (k.Whole && a.*k.Whole != b.*k.Whole) return false;
        if (k.Flag && a.*k.Flag != b.*k.Flag) return false;
        if (k.Text && a.*k.Text != b.*k.Text) return false;
        if (k.Real && a.*k.Real != b.*k.Real) return false;
    }
    return a.BackFolder == b.BackFolder && a.AircraftFolder == b.AircraftFolder && a.TempFolder == b.TempFolder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSetUp();
    static const bool ready = [] {
        // The loader asks for the system's time zone and the sample pack at every load; both
        // are named, so that a load looks up neither on the disk.
        qputenv("TZ", "Europe/Paris");
        // The pack's backgrounds folder exists, so the default folder needs no search of its
        // spelling for the location file.
        FuzzWrite(QStringLiteral("pack/backgrounds/README"), QByteArray("a sample pack of nothing\n"));
        qputenv("VO_SAMPLES", (FuzzFolder() + QStringLiteral("pack")).toLocal8Bit());
        SetDefaultReferenceLocation();
        LoadBuiltInLocations();
        MemoryStore.On = true;
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const QString application = QString::fromLatin1(kSettingsApplication);
    if (data[0] & 1) {
        // A new name for every input: Qt keeps the parse of a file it has read while the
        // file's size and time look the same.
        static uint64_t count = 0;
        const QString file = FuzzWrite(QStringLiteral("store-%1.ini").arg(++count), data + 1, size - 1);
        FillMemoryStore(application, file);
        QFile::remove(file);
    } else {
        MemoryStore.Texts.clear();
        MemoryStore.Problem.clear();
        const QStringList values = FuzzTexts(data + 1, size - 1, '\n');
        const auto keys = SettingsKeys();
        for (qsizetype i = 0; i < values.size() && i < qsizetype(keys.size()); ++i)
            SaveSetting(application, QString::fromLatin1(kSettingsSection), QString::fromLatin1(keys[size_t(i)].Name),
                        values[i]);
    }

    Settings = SettingsRecord();
    LoadSettings();
    const SettingsRecord& s = Settings;
    FuzzCheck(s.Language >= 1 && s.Language <= 3, "the language is 1..3");
    FuzzCheck(s.WTFrequency >= 1 && s.WTFrequency <= 11, "the world-time frequency is 1..11");
    FuzzCheck(s.CPFrequency != 0, "a cockpit frequency of 0 means never");
    FuzzCheck(s.SpeedReduce >= 0.01f && s.SpeedReduce <= 10000.0f, "the speed reduction is limited");
    FuzzCheck(s.ShowBackName >= 0, "the title mode is not negative");
    for (const SettingKey& k : SettingsKeys())
        if (k.Whole && k.Kind == SettingKind::Whole)
            FuzzCheck(s.*k.Whole >= k.Low && s.*k.Whole <= k.High, "every number is held to its range");
    FuzzCheck(s.BackMode == 0 || s.BackMode == 1 || s.BackMode == 3, "the background mode is 0, 1 or 3");
    FuzzCheck(!s.BackImageFilter.isEmpty() && !s.SecondBgFilter.isEmpty(), "background filters are never empty");
    FuzzCheck(s.TempFolder.endsWith(QLatin1Char('/')), "the temporary folder ends with /");
    FuzzCheck(s.BackFolder.isEmpty() || s.BackFolder.endsWith(QLatin1Char('/')), "folders end with /");
    FuzzCheck(LocationTable[0].Name.size() == kNameWidth, "the reference name keeps its width");
    FuzzCheck(s.FromStore == MemoryStore.Problem.isEmpty(), "a record is read from the store unless it is unusable");

    const SettingsRecord loaded = Settings;
    const MemoryStoreRecord before = MemoryStore;
    if (!SaveSettings()) {
        FuzzCheck(!loaded.FromStore, "only a record not read from the store is refused");
        FuzzCheck(MemoryStore.Texts == before.Texts, "a refused save leaves the store as it was");
        return 0;
    }
    Settings = SettingsRecord();
    LoadSettings();
    FuzzCheck(SameRecord(loaded, Settings), "a saved record loads back the same");
    return 0;
}
