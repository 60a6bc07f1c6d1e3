// SPDX-License-Identifier: MIT
#include "scene/choosers.h"

#include "core/paths.h"
#include "media/catalogue.h"
#include "settings/settings.h"

#include <algorithm>

namespace {

// Blanks (only blanks) removed at both ends.
QString TrimBlanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == QLatin1Char(' ')) ++first;
    while (last > first && text[last - 1] == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

// The consecutive three-character pieces of the code text; a text whose length is not a
// multiple of three gets one blank, so a two-character region code makes its group, and
// a last piece may be shorter.
QStringList CodeGroups(const QString& codes) {
    QString t = TrimBlanks(codes);
    // Trimming also strips the blank of a trailing region code, so it is put back: "ABCEU" gives
    // "ABC" and "EU ".
    if (t.size() % 3 != 0) t += QLatin1Char(' ');
    QStringList groups;
    for (qsizetype i = 0; i < t.size(); i += 3) groups << t.mid(i, 3);
    return groups;
}

// The file name of a background entry (without its folders), its first two characters
// upper-cased.
QString BackgroundCodeName(const QString& entry) {
    const QString name = entry.mid(entry.lastIndexOf(u'/') + 1);
    return name.left(2).toUpper() + name.mid(2);
}

}  // namespace

void ChooseByAssociation(int16_t mode, QString& codes, int16_t& chosen, int16_t count,
                         const QStringList& list, std::vector<int16_t>& shown) {
    const qsizetype n = std::min({qsizetype(count), list.size() - 1, qsizetype(shown.size()) - 1});
    if (n < 1) return;
    const QStringList groups = CodeGroups(codes);

    std::vector<bool> candidate(size_t(n) + 1, false);
    bool any = false;
    for (qsizetype i = 1; i <= n; ++i) {
        // A background may lie in a sub-folder and keeps its name's letter case: its codes
        // are read from the file name, the region code upper-cased as the data writes it.
        const QString e = mode == 1 ? list[i] : BackgroundCodeName(list[i]);
        const QString key1 = mode == 1 ? e.left(3) : e.left(2) + QLatin1Char(' ');
        const QString key2 = mode == 1 ? e.mid(3, 3) : e.mid(2, 3);
        if (groups.contains(key1) || groups.contains(key2)) candidate[size_t(i)] = any = true;
    }

    qsizetype best = 0;
    for (qsizetype i = 1; i <= n; ++i)
        if ((!any || candidate[size_t(i)]) && (best == 0 || shown[size_t(i)] < shown[size_t(best)]))
            best = i;
    chosen = int16_t(best);
    if (mode == 2) ++shown[size_t(best)];
    codes = list[best];
}

void ChooseAircraftIndex(int16_t associateMode, QString& codes, int16_t& index) {
    MediaListsRecord& lists = MediaLists;
    if (Settings.Livery == 1) {
        // Stays 1 when no entry contains the name.
        index = 1;
        QString folder, name, extension;
        SplitPath(Settings.Aircraft, folder, name, extension);
        name = name.toUpper();
        const qsizetype n = std::min(qsizetype(lists.AircraftCount), lists.AircraftList.size() - 1);
        for (qsizetype i = 1; i <= n; ++i)
            if (lists.AircraftList[i].contains(name)) {
                index = int16_t(i);
                break;
            }
        return;
    }
    if (associateMode == 1) {
        ChooseByAssociation(1, codes, index, lists.AircraftCount, lists.AircraftList,
                            lists.AircraftShown);
        return;
    }
    // With 5 aircraft, 4 leads to 5 and 5 to 1; an empty list also gives 1.
    const int next = index + 1;
    index = next > lists.AircraftCount ? int16_t(1) : int16_t(next);
}
