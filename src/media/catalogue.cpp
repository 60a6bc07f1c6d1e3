// SPDX-License-Identifier: MIT
#include "media/catalogue.h"

#include "core/paths.h"
#include "media/packed.h"
#include "media/shuffle.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>

MediaListsRecord MediaLists;

namespace {

// The folder when it can be listed, else the empty text (an empty text stands for "none"
// and is never looked up).
QString UsableFolder(const QString& folder) {
    return !folder.isEmpty() && FolderExists(folder) ? folder : QString();
}

QStringList ListUsable(const QString& folder, const QString& pattern) {
    return folder.isEmpty() ? QStringList() : ListFolder(folder, pattern);
}

QStringList EmptyList() { return QStringList(3); }  // slots 0..2, so entry 1 reads as ""

}  // namespace

QString NormaliseMediaName(const QString& name) {
    QString upper = name.toUpper();
    // Only the region code is upper-cased; it may grow ("ß" gives "SS"), so it is cut from
    // the name itself, not from the upper-cased text.
    if (upper.contains(QLatin1String(".JPG"))) return name.left(2).toUpper() + name.mid(2);
    if (upper.contains(QLatin1String(".JCP"))) return name;
    return upper;
}

namespace {

// The shuffle and the markers of BuildFileList, on the two folders' listings. With exact
// the names stay as listed (background pictures, which may lie in sub-folders and differ
// only in letter case); otherwise each is normalised.
int16_t PlaceListings(QStringList main, QStringList second, bool exact, QStringList& entries,
                      std::vector<int16_t>& counters) {
    // 16-bit counts: the main folder's files come first, the rest are dropped.
    if (main.size() > kMaxListEntries) main.resize(kMaxListEntries);
    if (second.size() > kMaxListEntries - main.size()) second.resize(kMaxListEntries - main.size());
    const int p = int(main.size()), n = p + int(second.size());
    if (n == 0) return 0;
    if (!ProcessPendingEvents()) return 0;
    const auto listed = [exact](const QString& file) { return exact ? file : NormaliseMediaName(file); };

    // Each file takes the slot its draw of the permutation gives; a second-folder file
    // whose name the main folder already holds is skipped and leaves a hole.
    QStringList placed(n + 1);
    std::vector<char> markers(size_t(n) + 1, 0);
    const std::vector<int32_t> order = RandomPermutation(n, 0);
    QSet<QString> mainNames;
    mainNames.reserve(p);
    for (int i = 1; i <= p; ++i) {
        QString name = listed(main[i - 1]);
        mainNames.insert(name);
        placed[order[i]] = std::move(name);
        markers[order[i]] = 'A';
    }
    int k = p;
    for (const QString& file : second) {
        QString name = listed(file);
        if (!ProcessPendingEvents()) return 0;  // entries are still the empty list
        if (mainNames.contains(name)) continue;
        ++k;
        placed[order[k]] = std::move(name);
        markers[order[k]] = 'B';
    }

    // Compaction: the holes go, every entry gets its marker.
    QStringList result;
    result.reserve(k + 1);
    result.append(QString());
    for (int j = 1; j <= n; ++j)
        if (!placed[j].isEmpty()) result.append(placed[j] + QLatin1Char(markers[j]));
    entries = std::move(result);
    const int m = int(entries.size()) - 1;
    counters.assign(size_t(m) + 1, 0);
    return int16_t(m);
}

// One reading of a background folder serves the whole show start: the logo, the
// backgrounds, skies, cockpits and maps all take their files from it. The logo's choice
// reads the main folder itself anew (only that: the first frame does not wait for a
// library's sub-folders) and keeps the reading, which the building of the lists completes
// and then drops with every other, so the next start reads the folders again; a reading
// older than a minute is never used.
struct FolderListing {
    QString folder, patterns;
    bool subfolders = false;
    qint64 takenMs = 0;
    FolderTreeReading reading;
};
FolderListing KeptListings[2];

QString BackgroundPatterns(const QString& filter) {
    return filter + u';' + kSkyPattern + u';' + kCockpitPattern + u';' + kMapPattern + u';' + kLogoPattern;
}

// The kept reading of a background folder (slot 0 the main one, 1 the second) under every
// pattern the background pair is listed with, sub-folders included when the settings say
// so; begun anew (the folder itself read) unless one of the same folder is kept, or when
// fresh is set.
FolderTreeReading& BackgroundFolderReading(int slot, const QString& folder, const QString& filter, bool fresh) {
    FolderListing& kept = KeptListings[slot];
    const QString patterns = BackgroundPatterns(filter);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!fresh && kept.folder == folder && kept.patterns == patterns && kept.subfolders == Settings.IncludeSubfolders &&
        now - kept.takenMs < 60'000 && now >= kept.takenMs)
        return kept.reading;
    kept.folder = folder;
    kept.patterns = patterns;
    kept.subfolders = Settings.IncludeSubfolders;
    kept.takenMs = now;
    ReadFolderTop(kept.reading, folder, patterns, Settings.IncludeSubfolders, kMaxListEntries);
    return kept.reading;
}

// The files of the whole tree of a background folder.
const QStringList& BackgroundFolderFiles(int slot, const QString& folder, const QString& filter) {
    FolderTreeReading& reading = BackgroundFolderReading(slot, folder, filter, false);
    ReadFolderRest(reading);
    return reading.files;
}

void DropKeptListings() {
    for (FolderListing& kept : KeptListings) kept = FolderListing();
}

// The files of a listing whose names match pattern; with topOnly only those directly in
// the folder (the show's own skies, cockpits and maps are never looked for further down).
QStringList Matching(const QStringList& files, const QString& pattern, bool topOnly) {
    QStringList out;
    for (const QString& file : files) {
        const qsizetype slash = file.lastIndexOf(u'/');
        if (topOnly && slash >= 0) continue;
        if (WildcardMatch(slash < 0 ? file : file.mid(slash + 1), pattern)) out.append(file);
    }
    return out;
}

int16_t BuildFromBackgroundFolders(const QString& mainFolder, const QString& mainFilter, const QString& mainPattern,
                                   const QString& secondFolder, const QString& secondFilter,
                                   const QString& secondPattern, bool pictures, QStringList& entries,
                                   std::vector<int16_t>& counters) {
    entries = EmptyList();
    const QStringList& second = BackgroundFolderFiles(1, secondFolder, secondFilter);
    const QStringList& main = BackgroundFolderFiles(0, mainFolder, mainFilter);
    return PlaceListings(Matching(main, mainPattern, !pictures), Matching(second, secondPattern, !pictures),
                         pictures, entries, counters);
}

}  // namespace

int16_t BuildFileList(QString& mainFolder, const QString& mainPattern, QString& secondFolder,
                      const QString& secondPattern, QStringList& entries,
                      std::vector<int16_t>& counters) {
    entries = EmptyList();
    secondFolder = UsableFolder(secondFolder);
    QStringList second = ListUsable(secondFolder, secondPattern);
    mainFolder = UsableFolder(mainFolder);
    QStringList main = ListUsable(mainFolder, mainPattern);
    return PlaceListings(std::move(main), std::move(second), false, entries, counters);
}

int16_t BuildBackgroundList(QString& mainFolder, const QString& mainFilter, QString& secondFolder,
                            const QString& secondFilter, QStringList& entries, std::vector<int16_t>& counters) {
    secondFolder = UsableFolder(secondFolder);
    mainFolder = UsableFolder(mainFolder);
    return BuildFromBackgroundFolders(mainFolder, mainFilter, mainFilter, secondFolder, secondFilter, secondFilter,
                                      true, entries, counters);
}

int16_t CountFiles(const QString& folder1, const QString& folder2, const QString& pattern) {
    qsizetype total = ListUsable(folder1, pattern).size() + ListUsable(folder2, pattern).size();
    return int16_t(std::min<qsizetype>(total, kMaxListEntries));
}

namespace {

// Settings.Cockpit becomes "Random" when the cockpit list holds no entry of its name.
void KeepListedCockpit() {
    const QString wanted = Settings.Cockpit.trimmed();
    for (int i = 1; i <= MediaLists.CockpitCount; ++i)
        if (MediaLists.CockpitList[i] == wanted) return;
    Settings.Cockpit = QStringLiteral("Random");
}

}  // namespace

void BuildCockpitList(const QString& folder1, const QString& folder2) {
    QString f1 = UsableFolder(folder1), f2 = UsableFolder(folder2);
    std::vector<int16_t> scratch;
    MediaLists.CockpitCount = BuildFileList(f1, kCockpitPattern, f2, kCockpitPattern,
                                            MediaLists.CockpitList, scratch);
    // An abandoned build says nothing about the folders: the choice must not be lost.
    if (!CycleCurrent()) return;
    KeepListedCockpit();
}

bool BuildMediaLists() {
    QString acMain = UsableFolder(Settings.AircraftFolder);
    QString acSecond = UsableFolder(Settings.SecondAcPath);
    QString bgMain = UsableFolder(Settings.BackFolder);
    QString bgSecond = UsableFolder(Settings.SecondBgPath);
    MediaListsRecord& L = MediaLists;
    std::vector<int16_t> scratch;

    const QString& bgFilter = Settings.BackImageFilter;
    const QString& bgFilter2 = Settings.SecondBgFilter;
    // Every list of the background pair comes from one reading of each folder.
    const auto fromBackgroundFolders = [&](const QString& pattern, QStringList& list, std::vector<int16_t>& counts) {
        return BuildFromBackgroundFolders(bgMain, bgFilter, pattern, bgSecond, bgFilter2, pattern, false, list, counts);
    };
    L.BackgroundCount = BuildBackgroundList(bgMain, bgFilter, bgSecond, bgFilter2, L.BackgroundList, L.BackgroundShown);
    if (!CycleCurrent()) return DropKeptListings(), false;
    L.SkyCount = fromBackgroundFolders(kSkyPattern, L.SkyList, scratch);
    if (!CycleCurrent()) return DropKeptListings(), false;
    if (L.SkyCount > 0) {  // without skies the cockpit list keeps what it held
        L.CockpitCount = fromBackgroundFolders(kCockpitPattern, L.CockpitList, scratch);
        if (!CycleCurrent()) return DropKeptListings(), false;
        KeepListedCockpit();
    }
    L.AircraftCount = BuildFileList(acMain, Settings.AircraftFilter, acSecond,
                                    Settings.SecondAcFilter, L.AircraftList, L.AircraftShown);
    if (!CycleCurrent()) return false;
    L.SoundCount = BuildFileList(acMain, kSoundPattern, acSecond, kSoundPattern, L.SoundList, scratch);
    if (!CycleCurrent()) return false;
    L.MapCount = fromBackgroundFolders(kMapPattern, L.MapList, scratch);
    DropKeptListings();
    if (!CycleCurrent()) return false;

    L.CockpitInterval = Settings.CPFrequency;
    if (L.SkyCount == 0 || L.CockpitCount == 0 || Settings.CPFrequency == 21) L.CockpitInterval = 9999;
    return true;
}

void PickRandomLogo() {
    const QString folder = UsableFolder(Settings.BackFolder);
    const QStringList logos =
        Matching(BackgroundFolderReading(0, folder, Settings.BackImageFilter, true).files, kLogoPattern, true);
    if (logos.isEmpty()) return;
    const auto last = std::min<qsizetype>(logos.size(), kMaxListEntries) - 1;
    const int16_t pick = RandomInRange(0, int16_t(last));
    QString path;
    LoadMediaPicture(folder, logos[pick], tile, path);
}
