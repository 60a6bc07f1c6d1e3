#include "media/catalogue.h"

#include "core/paths.h"
#include "media/packed.h"
#include "media/shuffle.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/show_surfaces.h"
#include "settings/settings.h"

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

int16_t BuildFileList(QString& mainFolder, const QString& mainPattern, QString& secondFolder,
                      const QString& secondPattern, QStringList& entries,
                      std::vector<int16_t>& counters) {
    entries = EmptyList();
    secondFolder = UsableFolder(secondFolder);
    QStringList second = ListUsable(secondFolder, secondPattern);
    mainFolder = UsableFolder(mainFolder);
    QStringList main = ListUsable(mainFolder, mainPattern);

    // 16-bit counts: the main folder's files come first, the rest are dropped.
    if (main.size() > kMaxListEntries) main.resize(kMaxListEntries);
    if (second.size() > kMaxListEntries - main.size()) second.resize(kMaxListEntries - main.size());
    const int p = int(main.size()), n = p + int(second.size());
    if (n == 0) return 0;
    if (!ProcessPendingEvents()) return 0;

    // Each file takes the slot its draw of the permutation gives; a second-folder file
    // whose name the main folder already holds is skipped and leaves a hole.
    QStringList placed(n + 1);
    std::vector<char> markers(size_t(n) + 1, 0);
    const std::vector<int32_t> order = RandomPermutation(n, 0);
    QSet<QString> mainNames;
    mainNames.reserve(p);
    for (int i = 1; i <= p; ++i) {
        QString name = NormaliseMediaName(main[i - 1]);
        mainNames.insert(name);
        placed[order[i]] = std::move(name);
        markers[order[i]] = 'A';
    }
    int k = p;
    for (const QString& file : second) {
        QString name = NormaliseMediaName(file);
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

int16_t CountFiles(const QString& folder1, const QString& folder2, const QString& pattern) {
    qsizetype total = ListUsable(folder1, pattern).size() + ListUsable(folder2, pattern).size();
    return int16_t(std::min<qsizetype>(total, kMaxListEntries));
}

void BuildCockpitList(const QString& folder1, const QString& folder2) {
    QString f1 = UsableFolder(folder1), f2 = UsableFolder(folder2);
    std::vector<int16_t> scratch;
    MediaLists.CockpitCount = BuildFileList(f1, kCockpitPattern, f2, kCockpitPattern,
                                            MediaLists.CockpitList, scratch);
    // An abandoned build says nothing about the folders: the choice must not be lost.
    if (!CycleCurrent()) return;
    const QString wanted = Settings.Cockpit.trimmed();
    for (int i = 1; i <= MediaLists.CockpitCount; ++i)
        if (MediaLists.CockpitList[i] == wanted) return;
    Settings.Cockpit = QStringLiteral("Random");
}

bool BuildMediaLists() {
    QString acMain = UsableFolder(Settings.AircraftFolder);
    QString acSecond = UsableFolder(Settings.SecondAcPath);
    QString bgMain = UsableFolder(Settings.BackFolder);
    QString bgSecond = UsableFolder(Settings.SecondBgPath);
    MediaListsRecord& L = MediaLists;
    std::vector<int16_t> scratch;

    L.BackgroundCount = BuildFileList(bgMain, Settings.BackImageFilter, bgSecond,
                                      Settings.SecondBgFilter, L.BackgroundList, L.BackgroundShown);
    if (!CycleCurrent()) return false;
    L.SkyCount = BuildFileList(bgMain, kSkyPattern, bgSecond, kSkyPattern, L.SkyList, scratch);
    if (!CycleCurrent()) return false;
    if (L.SkyCount > 0) {  // without skies the cockpit list keeps what it held
        BuildCockpitList(bgMain, bgSecond);
        if (!CycleCurrent()) return false;
    }
    L.AircraftCount = BuildFileList(acMain, Settings.AircraftFilter, acSecond,
                                    Settings.SecondAcFilter, L.AircraftList, L.AircraftShown);
    if (!CycleCurrent()) return false;
    L.SoundCount = BuildFileList(acMain, kSoundPattern, acSecond, kSoundPattern, L.SoundList, scratch);
    if (!CycleCurrent()) return false;
    L.MapCount = BuildFileList(bgMain, kMapPattern, bgSecond, kMapPattern, L.MapList, scratch);
    if (!CycleCurrent()) return false;

    L.CockpitInterval = Settings.CPFrequency;
    if (L.SkyCount == 0 || L.CockpitCount == 0 || Settings.CPFrequency == 21) L.CockpitInterval = 9999;
    return true;
}

void PickRandomLogo() {
    const QString folder = Settings.BackFolder;
    QStringList logos = ListUsable(folder, kLogoPattern);
    if (logos.isEmpty()) return;
    const auto last = std::min<qsizetype>(logos.size(), kMaxListEntries) - 1;
    const int16_t pick = RandomInRange(0, int16_t(last));
    QString path;
    LoadMediaPicture(folder, logos[pick], tile, path);
}
